// Emitting a function's declaration: UFUNCTION specifiers and metadata, tooltip comment, parameters and their types.

#include "CodeGen/CodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
namespace
{
// Passed with each tooltip entry to CodeText::ToolTipValue as the name of the operation doing the
// reading.
constexpr const wchar_t* FunctionDeclarationOperationName = L"Quorify::CodeBuilder::FunctionDeclaration";
} // namespace

void CodeBuilder::Function(const FunctionArgs& Args, EmittedType& Type, bool IsFirst)
{
    // The declaration is always written; a definition follows only for a function with an owning
    // class that is not a net function.
    FunctionDeclaration(Args, Type, IsFirst);
    if (Args.OwnerClass != nullptr && !Args.IsNetFunction)
    {
        FunctionDefinition(Args, Type);
    }
}

void CodeBuilder::FunctionDeclaration(const FunctionArgs& Args, EmittedType& Type, bool IsFirst)
{
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    const QRFY_FString& Indentation = Settings->GetIndentation();
    const bool ToolTipsAsComments = Settings->GetToolTipCommentStyle() != 0;
    // A deprecated copy of a native-event implementation counts as an ordinary function here, so
    // it keeps its own UFUNCTION line, gets no BlueprintNativeEvent and no override.
    const bool IsNativeEventImplementation = Args.Kind == FunctionArgs::NativeEventImplementationKind && !Args.IsDeprecatedCopy;

    // Specifiers; "Const" makes the function const instead.
    CodeText::CommaList Specifiers;
    // BlueprintNativeEvent goes first in the list, ahead of the function's own specifiers.
    if (Args.OwnerInterface != nullptr || IsNativeEventImplementation)
    {
        Specifiers.Add(QRFY_FString(L"BlueprintNativeEvent"));
    }
    for (const QRFY_FString& Specifier : Args.Specifiers)
    {
        if (!Specifier.StartsWith(L"Const", ESearchCase::IgnoreCase))
        {
            Specifiers.Add(Specifier);
        }
    }
    const QRFY_FString SpecifiersText = Specifiers.Close();

    // Metadata; with tooltip comments the last tooltip entry becomes the comment.
    CodeText::CommaList Metadata;
    QRFY_FString ToolTipText;
    for (const QRFY_FString& Entry : Args.Metadata)
    {
        if (ToolTipsAsComments && Entry.StartsWith(L"ToolTip", ESearchCase::IgnoreCase))
        {
            ToolTipText = CodeText::ToolTipValue(Entry, FunctionDeclarationOperationName);
            continue;
        }
        Metadata.Add(Entry);
    }
    // For names A and B this adds the raw entry `AutoCreateRefTerm = "A, B", `, with the trailing
    // separator the other entries carry; a deprecated copy gets no such entry.
    if (Args.AutoCreateRefTermNames.Num() > 0 && !Args.IsDeprecatedCopy)
    {
        Metadata.AddRaw(QRFY_FString::Printf(L"AutoCreateRefTerm = \"%s\", ",
                                             *QRFY_FString::Join(Args.AutoCreateRefTermNames, L", ")));
    }
    const QRFY_FString MetadataSpecifiers = Metadata.CloseWithTag();
    // The second argument tells FormatMetaSpecifier whether specifiers come before the metadata
    // inside the same UFUNCTION parentheses.
    const QRFY_FString FormattedMetadata =
        MetadataSpecifiers.IsEmpty() ? QRFY_FString()
                                     : FormatMetaSpecifier(MetadataSpecifiers, !SpecifiersText.IsEmpty());

    // An implementation of a native event takes its specifiers from the ancestor's declaration.
    QRFY_FString Macro;
    // Without a macro, Macro stays empty, yet the tooltip comment and spacing below are still put
    // in front of the declaration.
    if (!IsNativeEventImplementation)
    {
        Macro = QRFY_FString::Printf(L"%sUFUNCTION(%s%s)\n", *Indentation, *SpecifiersText, *FormattedMetadata);
    }

    QRFY_FString ReturnBlock(L"void");
    if (Args.ReturnValue.has_value())
    {
        const FunctionParameterArgs& Return = *Args.ReturnValue;
        ReturnBlock = QRFY_FString::Printf(L"%s%s%s", Return.IsConst ? L"const " : L"", *Return.CppType,
                                           Return.IsReference ? L"&" : L"");
        // Return-type dependencies are recorded as parameter dependencies are, by whether the
        // value is a reference.
        for (const ParameterDependency& Dependency : Return.ParameterDependencies)
        {
            RecordDependency(Dependency, Return.IsReference);
        }
    }

    if (!ToolTipText.IsEmpty())
    {
        // Inserted at the front before the spacing below is inserted at the front too, so the
        // order comes out as spacing, tooltip comment, then UFUNCTION line.
        Macro.InsertAt(0, QRFY_FString::Printf(L"%s%s\n", *Indentation, *CodeText::ToolTipComment(ToolTipText, 1)));
    }
    if (!IsFirst)
    {
        Macro.InsertAt(0, Settings->GetNewLinesBetweenFunctions_Str());
    }

    QRFY_FString Declaration = QRFY_FString::Printf(L"%s%s %s(", *Indentation, *ReturnBlock, *Args.Name);
    QRFY_FString ParameterBlock;
    for (const FunctionParameterArgs& Parameter : Args.Parameters)
    {
        if (Parameter.UParamSpecifiers.Num() > 0)
        {
            ParameterBlock.Appendf(L"UPARAM(%s) ", *QRFY_FString::Join(Parameter.UParamSpecifiers, L", "));
        }
        ParameterBlock.Appendf(L"%s%s%s %s, ", Parameter.IsConst ? L"const " : L"", *Parameter.CppType,
                               Parameter.IsReference ? L"&" : L"", *Parameter.Name);
        for (const ParameterDependency& Dependency : Parameter.ParameterDependencies)
        {
            RecordDependency(Dependency, Parameter.IsReference);
        }
    }
    if (Args.Parameters.Num() > 0)
    {
        // Removes the last ", " so "int32 A, bool B, " becomes "int32 A, bool B"; with no
        // parameters the block stays empty.
        ParameterBlock.LeftChopInline(2);
    }
    Declaration.Appendf(L"%s)", *ParameterBlock);
    if (Args.Specifiers.Contains(QRFY_FString(L"Const")))
    {
        Declaration.Append(L" const");
    }
    if (IsNativeEventImplementation)
    {
        Declaration.Append(L" override");
    }
    Declaration.Append(L";\n");

    // The member goes into the type under the access level the caller set in Args.Access.
    Type.AddMember(Args.Name, Macro + Declaration, Args.Access, false);
}
} // namespace Quorify
