// Emitting an enum: its UENUM line and metadata, and its enumerators with display names and tooltips.

#include "CodeGen/CodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
namespace
{
// Entries the UENUM line does not take: its own BlueprintType, a tooltip that is written as a comment, and the
// metadata of single enumerators (keyed by the enumerator's short name).
bool IsLeftOutOfEnumMetadata(const QRFY_FString& Entry, const CodeBuilder::EnumArgs& Args, bool ToolTipsAsComments)
{
    if (Entry.StartsWith(L"BlueprintType", ESearchCase::IgnoreCase) ||
        (ToolTipsAsComments && Entry.StartsWith(L"Tooltip", ESearchCase::IgnoreCase)))
    {
        return true;
    }
    return Args.Values.ContainsByPredicate([&Entry](const EnumValueInfo& Value) {
        return Entry.StartsWith(Value.EnumName.c_str(), ESearchCase::IgnoreCase);
    });
}
} // namespace

void CodeBuilder::Enum(const EnumArgs& Args)
{
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    const QRFY_FString& Indentation = Settings->GetIndentation();
    const bool ToolTipsAsComments = Settings->GetToolTipCommentStyle() != 0;

    EmittedType& Type = RegisterType(Args.Name, EmittedType::EKind::Enum);

    CodeText::CommaList Metadata;
    for (const QRFY_FString& Entry : Args.Metadata)
    {
        if (!IsLeftOutOfEnumMetadata(Entry, Args, ToolTipsAsComments))
        {
            Metadata.Add(Entry);
        }
    }
    const QRFY_FString MetadataSpecifiers = Metadata.CloseWithTag();
    const QRFY_FString FormattedMetadata =
        MetadataSpecifiers.IsEmpty() ? QRFY_FString() : FormatMetaSpecifier(MetadataSpecifiers, true);

    QRFY_FString EnumTag;
    if (!Args.Tooltip.IsEmpty() && ToolTipsAsComments)
    {
        EnumTag.Appendf(L"%s\n", *CodeText::ToolTipComment(Args.Tooltip, 0));
    }
    EnumTag.Appendf(L"UENUM(BlueprintType%s)\n", *FormattedMetadata);

    // Display names and enumerator tooltips come from the context ready for their string literals.
    QRFY_FString Values;
    for (const EnumValueInfo& Value : Args.Values)
    {
        const QRFY_FString ToolTip(Value.EnumToolTip);
        if (!ToolTip.IsEmpty() && ToolTipsAsComments)
        {
            Values.Appendf(L"%s%s\n", *Indentation, *CodeText::ToolTipComment(ToolTip, 1));
        }
        Values.Appendf(L"%s%s = %d UMETA(DisplayName = \"%s\"", *Indentation, Value.QuorifiedEnumName.c_str(),
                       Value.Value, Value.EnumDisplayText.c_str());
        if (!ToolTip.IsEmpty() && !ToolTipsAsComments)
        {
            Values.Appendf(L", ToolTip = \"%s\"", *ToolTip);
        }
        Values.Append(L"),\n");
    }
    if (!Values.IsEmpty())
    {
        Values.LeftChopInline(2);
    }
    Values.Append(L"\n");

    Type.Declaration.Append(EnumTag);
    Type.Declaration.Appendf(L"enum class %s : uint8\n{\n%s};", *Args.Name, *Values);
    TakeModulePath(Args.ModulePath);
}
} // namespace Quorify
