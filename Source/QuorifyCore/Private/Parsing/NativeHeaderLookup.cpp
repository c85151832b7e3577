// The native ancestor whose body declares a given member, read from the models of the native classes.

#include "Parsing/NativeHeaderLookup.h"

#include "Host/QCW_Objects.h"
#include "Parsing/NativeClassModel.h"

#include <memory>

namespace Quorify
{
std::optional<NativeClassInfo> NativeHeaderLookup::FindNativeParentHeader(const IQCW_UClass& Class,
                                                                          const QRFY_FString& FunctionName,
                                                                          EMemberUse Use)
{
    for (std::shared_ptr<IQCW_UClass> SuperClass = Class.GetSuperClass(); SuperClass;
         SuperClass = SuperClass->GetSuperClass())
    {
        const NativeClassModel* Model = Classes.ModelOf(*SuperClass);
        if (Model == nullptr || !Model->HasHeader())
        {
            continue;
        }
        const int32_t Position = Model->Members().Find(FunctionName, Use);
        if (Position < 0)
        {
            continue;
        }
        return NativeClassInfo{Model->CppName, QRFY_FString(Model->HeaderPath),
                               Model->Header().LineAt(static_cast<std::size_t>(Position))};
    }
    return std::nullopt;
}

bool NativeHeaderLookup::IsDeclaredInNativeParent(const IQCW_UClass& Class, const QRFY_FString& FunctionName)
{
    return FindNativeParentHeader(Class, FunctionName).has_value();
}
} // namespace Quorify
