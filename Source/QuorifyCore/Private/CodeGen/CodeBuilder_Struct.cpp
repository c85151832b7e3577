// Emitting a struct: its USTRUCT line with tooltip, the declaration with its base struct, and its properties.

#include "CodeGen/CodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "Foundation/CppText.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
void CodeBuilder::Struct(const StructArgs& Args)
{
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    const QRFY_FString& Indentation = Settings->GetIndentation();

    // The struct's tooltip is the asset's own text: escaped for a metadata value, made safe for a comment.
    CodeText::CommaList Metadata;
    QRFY_FString StructTag;
    if (!Args.Tooltip.IsEmpty())
    {
        if (Settings->GetToolTipCommentStyle() != 0)
        {
            StructTag.Appendf(L"%s\n", *CodeText::ToolTipComment(Args.Tooltip, 0));
        }
        else
        {
            const QRFY_FString Value = CppText::MetadataValue(Args.Tooltip, CppText::EMetadataLineBreaks::Blank);
            Metadata.AddRaw(QRFY_FString::Printf(L"ToolTip=\"%s\", ", *Value));
        }
    }
    const QRFY_FString MetadataSpecifiers = Metadata.CloseWithTag();
    const QRFY_FString FormattedMetadata =
        MetadataSpecifiers.IsEmpty() ? QRFY_FString() : FormatMetaSpecifier(MetadataSpecifiers, true);
    StructTag.Appendf(L"USTRUCT(BlueprintType%s)\n", *FormattedMetadata);

    QRFY_FString StructDeclaration = QRFY_FString::Printf(L"struct %s_API %s", *Args.ModuleName.ToUpper(), *Args.Name);
    if (!Args.ParentName.IsEmpty())
    {
        StructDeclaration.Appendf(L" : public %s", *Args.ParentName);
    }
    // A base struct must be complete: always the header include, never a forward declaration.
    RecordHeaderDependency(Args.ParentDependency);

    EmittedType& Type = RegisterType(Args.Name, EmittedType::EKind::Struct);
    Type.Declaration.Appendf(L"%s%s\n{\n%sGENERATED_BODY()\n\n%s\n};", *StructTag, *StructDeclaration, *Indentation,
                             L"#PUBLIC_PROPERTY_SECTION#\n");
    for (const PropertyArgs& Property : Args.Properties)
    {
        CodeBuilder::Property(Property, Type, Property.Name.Equals(Args.Properties[0].Name, ESearchCase::CaseSensitive));
    }
    TakeModulePath(Args.ModulePath);
}
} // namespace Quorify
