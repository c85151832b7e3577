// Filling an enum's conversion context: its converted name, its enumerators with display texts and tooltips, and flags.

#include "Contexts/EnumConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/CppText.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Objects.h"

#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Text of the last entry: the enum's implicit maximum.
const wchar_t* const MaxEntryText = L"MAX";

// The host gives "Enum::Entry" for enumerators in a namespace; keep what follows the last ':'.
std::wstring ShortEnumeratorName(std::wstring Name)
{
    const std::size_t LastColon = Name.rfind(L':');
    if (LastColon != std::wstring::npos)
    {
        Name.erase(0, LastColon + 1);
    }
    return Name;
}

// Display texts and tooltips are written into C++ string literals as they are: they are kept the way metadata values
// are, line feeds removed and the rest escaped, so that no text of the asset can end the literal.
std::wstring AsLiteralText(std::wstring Text)
{
    return CppText::MetadataValue(QRFY_FString(std::move(Text)), CppText::EMetadataLineBreaks::DropLineFeeds).GetData();
}
} // namespace

EnumConversionContext::EnumConversionContext() = default;
EnumConversionContext::~EnumConversionContext() = default;

void EnumConversionContext::FillFromEnum(const IQCW_UUserDefinedEnum& InEnum)
{
    MetaSpecifiers =
        ContextHelpers::GetMetaDataSpecifiers(std::shared_ptr<const IQCW_UObject>(InEnum.GetMetaDataSource()));
    const std::shared_ptr<IQCW_UMetaData> MetaData = InEnum.GetPackage()->GetMetaData();
    const std::shared_ptr<const IQCW_UUserDefinedEnum> Self = InEnum.AsShared();

    TypeName = Manager->GetQuorifiedTypeName(Self).GetData();
    if (TypeName.empty())
    {
        ReportAndThrow<EnumConversionContextException>(L"Received empty Quorified type name for Enum class, %s",
                                                       InEnum.GetName().c_str());
    }

    // Enumerators are not registered: two enums may share enumerator names. Within the enum each is unique; the
    // enumerators renamed for that are recorded with the other renames.
    std::vector<std::pair<QRFY_FString, QRFY_FString>> Renamed;
    const QRFY_TArray<QRFY_FString> CppNames = ContextHelpers::GetEnumeratorIdentifiers(InEnum, &Renamed);
    for (const auto& [PreviousName, NewName] : Renamed)
    {
        FRenameRecord Rename;
        Rename.PreviousName = PreviousName.GetData();
        Rename.NewName = NewName.GetData();
        Rename.OwnerTypeName = TypeName;
        Manager->AddRename(Rename);
    }
    const int32_t Count = InEnum.NumEnums();
    for (int32_t Index = 0; Index < Count; ++Index)
    {
        const bool bIsMaximum = Index == Count - 1;
        EnumValueInfo Info;
        const std::wstring DisplayText = bIsMaximum ? MaxEntryText : InEnum.GetAuthoredNameStringByIndex(Index);
        Info.EnumDisplayText = AsLiteralText(DisplayText);
        Info.QuorifiedEnumName = CppNames[Index].GetData();
        Info.EnumName = ShortEnumeratorName(InEnum.GetNameByIndex(Index));
        Info.Value = InEnum.GetValueByIndex(Index);
        Info.EnumToolTip = AsLiteralText(MetaData->GetValue(Self, Info.EnumName + L".ToolTip"));
        Values.Add(Info);
    }

    EnumFlag = InEnum.QueryEnumFlag(true);
    ToolTip = MetaData->GetValue(Self, L"ToolTip");
    Enum = std::const_pointer_cast<IQCW_UUserDefinedEnum>(Self);
}
} // namespace Quorify
