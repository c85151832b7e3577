// Emitting a property: UPROPERTY specifiers and metadata, tooltip comment, declaration, default value and types.

#include "CodeGen/CodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "Contexts/DefaultValueText.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
namespace
{
constexpr const wchar_t* PropertyOperationName = L"Quorify::CodeBuilder::Property";

// A MultiLine entry only means something for text types.
bool TakesMultiLine(const QRFY_FString& CppType)
{
    return CppType.Equals(L"FString", ESearchCase::CaseSensitive) ||
           CppType.Equals(L"FText", ESearchCase::CaseSensitive);
}
} // namespace

void CodeBuilder::Property(const PropertyArgs& Args, EmittedType& Type, bool IsFirst)
{
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    const QRFY_FString& Indentation = Settings->GetIndentation();
    const bool ToolTipsAsComments = Settings->GetToolTipCommentStyle() != 0;
    // A Blueprint-private variable becomes a protected member.
    const uint8_t Access = Args.IsPrivate ? 1 : 0;

    if (Args.Delegate.has_value())
    {
        Delegate(*Args.Delegate, Access, Type);
    }

    CodeText::CommaList Specifiers;
    for (const QRFY_FString& Specifier : Args.Specifiers)
    {
        if (Specifier.StartsWith(L"ReplicatedUsing", ESearchCase::IgnoreCase))
        {
            Specifiers.AddRaw(QRFY_FString::Printf(L"ReplicatedUsing=%s, ", *Args.RepNotifyFunction));
            continue;
        }
        Specifiers.Add(Specifier);
    }
    const QRFY_FString SpecifiersText = Specifiers.Close();

    CodeText::CommaList Metadata;
    QRFY_FString ToolTipText;
    for (const QRFY_FString& Entry : Args.Metadata)
    {
        // A display name that merely repeats the member's name says nothing.
        if (Entry.StartsWith(L"DisplayName", ESearchCase::IgnoreCase) &&
            Entry.Contains(Args.Name, ESearchCase::IgnoreCase))
        {
            continue;
        }
        if (Entry.StartsWith(L"MultiLine", ESearchCase::IgnoreCase) && !TakesMultiLine(Args.CppType))
        {
            continue;
        }
        if (ToolTipsAsComments && Entry.StartsWith(L"ToolTip", ESearchCase::IgnoreCase))
        {
            ToolTipText = CodeText::ToolTipValue(Entry, PropertyOperationName);
            continue;
        }
        Metadata.Add(Entry);
    }
    const QRFY_FString MetadataSpecifiers = Metadata.CloseWithTag();
    const QRFY_FString FormattedMetadata =
        MetadataSpecifiers.IsEmpty() ? QRFY_FString()
                                     : FormatMetaSpecifier(MetadataSpecifiers, !SpecifiersText.IsEmpty());

    QRFY_FString Text;
    // The delegate declaration written just before already separates a delegate property from the one above.
    if (!IsFirst && !Args.Delegate.has_value())
    {
        Text.Append(Settings->GetNewLinesBetweenProperties_Str());
    }
    if (!ToolTipText.IsEmpty())
    {
        Text.Appendf(L"%s%s\n", *Indentation, *CodeText::ToolTipComment(ToolTipText, 1));
    }
    Text.Appendf(L"%sUPROPERTY(%s%s)\n", *Indentation, *SpecifiersText, *FormattedMetadata);
    Text.Appendf(L"%s%s %s", *Indentation, *Args.CppType, *Args.Name);
    if (!Args.DefaultValue.IsEmpty())
    {
        Text.Appendf(L" = %s", *Args.DefaultValue);
        // A number that is not finite is written as the limit of its type, declared by a standard header.
        if (DefaultValueText::UsesNumericLimits(Args.DefaultValue.GetData()))
        {
            AddInclude(QRFY_FString(DefaultValueText::NumericLimitsHeader), 0);
        }
    }
    Text.Append(L";\n");
    Type.AddMember(Args.Name, Text, Access, true);

    for (const ParameterDependency& Dependency : Args.Dependencies)
    {
        RecordDependency(Dependency, false);
    }
}
} // namespace Quorify
