// Emitting the definition of a function that calls its deprecated Blueprint version until a native body is written.

#include "CodeGen/CodeBuilder.h"

#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
void CodeBuilder::FunctionDefinition(const FunctionArgs& Args, EmittedType& Type)
{
    // Without an owning class there is no qualified name to define, so nothing is written.
    if (Args.OwnerClass == nullptr)
    {
        return;
    }
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();

    // A validation function returns bool; a declared return value replaces either default.
    QRFY_FString ReturnBlock(Args.HasValidation ? L"bool" : L"void");
    if (Args.ReturnValue.has_value())
    {
        const FunctionParameterArgs& Return = *Args.ReturnValue;
        ReturnBlock = QRFY_FString::Printf(L"%s%s%s", Return.IsConst ? L"const " : L"", *Return.CppType,
                                           Return.IsReference ? L"&" : L"");
    }
    const QRFY_FString QualifiedName = QRFY_FString::Printf(L"%s::%s", *Args.OwnerClass->ClassName, *Args.Name);

    QRFY_FString ParameterList;
    QRFY_FString ArgumentList;
    for (const FunctionParameterArgs& Parameter : Args.Parameters)
    {
        ParameterList.Appendf(L"%s%s%s %s, ", Parameter.IsConst ? L"const " : L"", *Parameter.CppType,
                              Parameter.IsReference ? L"&" : L"", *Parameter.Name);
        // Arguments are forwarded by name in parameter order, so the call matches the parameter
        // list.
        ArgumentList.Appendf(L"%s, ", *Parameter.Name);
    }
    if (Args.Parameters.Num() > 0)
    {
        ParameterList.LeftChopInline(2);
        ArgumentList.LeftChopInline(2);
    }

    QRFY_FString Definition = QRFY_FString::Printf(L"%s %s(%s)", *ReturnBlock, *QualifiedName, *ParameterList);
    if (Args.Specifiers.Contains(QRFY_FString(L"Const")))
    {
        Definition.Append(L" const");
    }
    Definition.Append(L"\n{\n");
    Definition.Appendf(L"%s// New implementation goes here. Comment out the call below when it's ready.\n",
                       *Indentation);

    if (Args.HasValidation)
    {
        // The validation of a remote function: no "_Deprecated" event stands behind it, so it accepts every call
        // until a native check is written.
        Definition.Appendf(L"%sreturn true;\n", *Indentation);
    }
    else
    {
        QRFY_FString FunctionName(Args.Name);
        // "Fire_Implementation" calls "Fire_Deprecated", since the deprecated Blueprint event
        // carries the base name.
        if (Args.Kind == FunctionArgs::NativeEventImplementationKind || Args.IsNetFunction)
        {
            FunctionName.RemoveFromEnd(L"_Implementation");
        }
        // Only a function with a return value returns the deprecated call's result; otherwise the
        // call's result is discarded.
        if (Args.ReturnValue.has_value())
        {
            Definition.Appendf(L"%sreturn %s_Deprecated(", *Indentation, *FunctionName);
        }
        else
        {
            Definition.Appendf(L"%s%s_Deprecated(", *Indentation, *FunctionName);
        }
        Definition.Appendf(L"%s);\n", *ArgumentList);
    }
    Definition.Append(L"}\n\n");

    // A requorified type also collects its definitions on its own, besides the shared list and
    // source text.
    if (Type.IsRequorified)
    {
        Type.SourceDefinitions.Append(Definition);
    }
    Type.Definitions.Add(EmittedType::FDefinition{QualifiedName, Definition});
    SourceCode.Append(Definition);
}
} // namespace Quorify
