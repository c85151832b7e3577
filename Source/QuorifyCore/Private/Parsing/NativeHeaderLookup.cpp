// The native ancestor whose body declares a given member, read from the models of the native classes.

#include "Parsing/NativeHeaderLookup.h"

#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Parsing/NativeClassModel.h"

#include <memory>
#include <vector>

namespace Quorify
{
std::optional<NativeClassInfo> NativeHeaderLookup::FindNativeParentHeader(const IQCW_UClass& Class,
                                                                          const QRFY_FString& FunctionName,
                                                                          EMemberUse Use)
{
    // The classes above the nearest native one are Blueprints' classes, which have no model.
    for (std::shared_ptr<IQCW_UClass> SuperClass = NearestNativeSuper(Class); SuperClass;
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

std::shared_ptr<IQCW_UClass> NativeHeaderLookup::NearestNativeSuper(const IQCW_UClass& Class)
{
    // Up the chain to a class whose answer is known, or to a native super class; each class on the way has the same
    // answer. The chain is as long as the project makes it: no recursion.
    std::vector<std::shared_ptr<const IQCW_UObject>> Path;
    std::shared_ptr<IQCW_UClass> Found;
    std::shared_ptr<IQCW_UClass> Held;
    for (const IQCW_UClass* At = &Class;;)
    {
        std::shared_ptr<const IQCW_UObject> Key = static_cast<const IQCW_UObject&>(*At).AsSharedConst();
        if (const auto Known = NativeSupers.find(Key); Known != NativeSupers.end())
        {
            Found = Known->second.Class;
            break;
        }
        Path.push_back(std::move(Key));
        Held = At->GetSuperClass();
        if (!Held || Held->IsNative())
        {
            Found = Held;
            break;
        }
        At = Held.get();
    }
    for (const std::shared_ptr<const IQCW_UObject>& Each : Path)
    {
        NativeSupers.emplace(Each, FNearest{Found});
    }
    return Found;
}

std::optional<NativeClassInfo> NativeHeaderLookup::FindNativeMacro(const IQCW_UClass& Class, const QRFY_FString& Name)
{
    const std::shared_ptr<IQCW_UClass> Nearest = NearestNativeSuper(Class);
    FNearest& Known = NativeSupers.find(static_cast<const IQCW_UObject&>(Class).AsSharedConst())->second;
    if (!Known.bModelFound)
    {
        Known.bModelFound = true;
        Known.Model = Nearest ? Classes.ModelOf(*Nearest) : nullptr;
    }
    const NativeClassModel* Model = Known.Model;
    if (Model == nullptr || !Model->DefinesMacro(Name.GetData()))
    {
        return std::nullopt;
    }
    return NativeClassInfo{Model->CppName, QRFY_FString(Model->HeaderPath), -1};
}

bool NativeHeaderLookup::IsDeclaredInNativeParent(const IQCW_UClass& Class, const QRFY_FString& FunctionName)
{
    return FindNativeParentHeader(Class, FunctionName).has_value();
}
} // namespace Quorify
