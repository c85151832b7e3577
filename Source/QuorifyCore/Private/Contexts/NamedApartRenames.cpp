// Recording the members whose C++ names the identifier generator numbered apart.

#include "Contexts/NamedApartRenames.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/CppNames.h"
#include "Results.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Quorify
{
namespace
{
constexpr const wchar_t* Numbered = L"_DUPLICATE_";
constexpr std::size_t NumberedLength = std::wstring_view(Numbered).size();

std::size_t NumbersIn(const std::wstring& Name)
{
    std::size_t Count = 0;
    for (std::size_t At = Name.find(Numbered); At != std::wstring::npos; At = Name.find(Numbered, At + NumberedLength))
    {
        ++Count;
    }
    return Count;
}

// Records the member of HostName when the generator numbered its C++ name apart from what the name gives (for a
// parameter, only from a name the engine declares), unless the fill recorded that member already.
class FNamedApart
{
public:
    FNamedApart(const std::wstring& InOwner, ConversionContextManager& InManager, std::size_t InFirstOfFill)
        : Owner(InOwner), Manager(InManager), FirstOfFill(InFirstOfFill)
    {
    }

    void Member(const QRFY_FString& HostName, const QRFY_FString& CppName) const
    {
        const QRFY_FString Base = FilterCppIdentifierChars(HostName);
        if (CppName != Base && NumbersIn(CppName.GetData()) > NumbersIn(Base.GetData()))
        {
            Record(Base, CppName);
        }
    }
    void Parameter(const QRFY_FString& HostName, const QRFY_FString& CppName) const
    {
        const QRFY_FString Base = FilterCppIdentifierChars(HostName);
        if (IsEngineDeclaredName(Base.GetData()) &&
            CppName.StartsWith(Base + QRFY_FString(Numbered), ESearchCase::CaseSensitive))
        {
            Record(Base, CppName);
        }
    }
    // A field's name as the generator saw it: a user-defined struct's member without its GUID.
    static QRFY_FString HostNameOf(const FieldConversionContext& Field)
    {
        QRFY_FString HostName = Field.PropertyName;
        ContextHelpers::ChopGuidInline(HostName);
        return HostName;
    }
    void Functions(const QRFY_TArray<FunctionConversionContext>& Functions) const
    {
        for (const FunctionConversionContext& Function : Functions)
        {
            Member(QRFY_FString(Function.OriginalName), Function.TypeName);
            for (const FunctionParameterConversionContext& Each : Function.Parameters)
            {
                Parameter(HostNameOf(Each), Each.QuorifiedName);
            }
        }
    }

private:
    void Record(const QRFY_FString& Base, const QRFY_FString& CppName) const
    {
        const std::vector<FRenameRecord>& Listed = Manager.Renames;
        if (std::any_of(Listed.begin() + static_cast<std::ptrdiff_t>(std::min(FirstOfFill, Listed.size())),
                        Listed.end(), [&](const FRenameRecord& Each) {
                            return Each.NewName == CppName.GetData() && Each.OwnerTypeName == Owner;
                        }))
        {
            return;
        }
        FRenameRecord Rename;
        Rename.PreviousName = Base.GetData();
        Rename.NewName = CppName.GetData();
        Rename.OwnerTypeName = Owner;
        Manager.AddRename(Rename);
    }

    const std::wstring Owner;
    ConversionContextManager& Manager;
    const std::size_t FirstOfFill;
};
} // namespace

void RecordMembersNamedApart(const BlueprintConversionContext& Context, ConversionContextManager& Manager,
                             std::size_t FirstOfFill)
{
    const FNamedApart NamedApart(Context.TypeName.GetData(), Manager, FirstOfFill);
    for (const FieldConversionContext& Variable : Context.Variables)
    {
        NamedApart.Member(FNamedApart::HostNameOf(Variable), Variable.QuorifiedName);
    }
    for (const ComponentConversionContext& Component : Context.Components)
    {
        NamedApart.Member(Component.OriginalName, Component.VariableName);
    }
    NamedApart.Functions(Context.Functions);
}

void RecordMembersNamedApart(const InterfaceConversionContext& Context, ConversionContextManager& Manager,
                             std::size_t FirstOfFill)
{
    FNamedApart(Context.TypeName, Manager, FirstOfFill).Functions(Context.Functions);
}

void RecordMembersNamedApart(const StructConversionContext& Context, ConversionContextManager& Manager,
                             std::size_t FirstOfFill)
{
    const FNamedApart NamedApart(Context.TypeName, Manager, FirstOfFill);
    for (const FieldConversionContext& Field : Context.Fields)
    {
        NamedApart.Member(FNamedApart::HostNameOf(Field), Field.QuorifiedName);
    }
}
} // namespace Quorify
