// Emitting an interface: its UINTERFACE line, the "U" and "I" class pair, and its functions.

#include "CodeGen/CodeBuilder.h"

#include "Foundation/CppText.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
void CodeBuilder::Interface(const InterfaceArgs& Args)
{
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();

    EmittedType& Type = RegisterType(Args.Name, EmittedType::EKind::Interface);
    // The "U" class derives from the engine's interface root, which the core header does not declare.
    AddInclude(QRFY_FString(L"UObject/Interface.h"), 0);

    // The tooltip always stays metadata here; it is the asset's own text, escaped for the value.
    QRFY_FString Metadata(L"meta = (");
    if (!Args.Tooltip.IsEmpty())
    {
        Metadata.Appendf(L"ToolTip=\"%s\", ",
                         *CppText::MetadataValue(Args.Tooltip, CppText::EMetadataLineBreaks::Blank));
    }
    Metadata.Append(GetQuorifiedTagSpecifier(true));
    Metadata.LeftChopInline(2);
    Metadata.Append(L")");
    Type.Declaration.Appendf(L"UINTERFACE(MinimalAPI, BlueprintType, %s)\n", *Metadata);

    // The engine's interface pair: "U" + name derives from UInterface, "I" + name holds the functions.
    const QRFY_FString ChoppedName = Args.Name.IsEmpty() ? QRFY_FString() : Args.Name.RightChop(1);
    Type.Declaration.Appendf(L"class U%s : public UInterface\n{\n%sGENERATED_BODY()\n};\n\n", *ChoppedName,
                             *Indentation);
    Type.Declaration.Appendf(L"class I%s\n{\n%sGENERATED_BODY()\n\npublic:\n%s\n};", *ChoppedName, *Indentation,
                             L"#PUBLIC_FUNCTION_SECTION#\n");

    for (const FunctionArgs& Function : Args.Functions)
    {
        CodeBuilder::Function(Function, Type, Function.Name.Equals(Args.Functions[0].Name, ESearchCase::CaseSensitive));
    }
    TakeModulePath(Args.ModulePath);
}
} // namespace Quorify
