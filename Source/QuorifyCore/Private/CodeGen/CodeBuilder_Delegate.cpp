// Emitting a dynamic multicast delegate's declaration, in its class or at file scope, and what its parameters need.

#include "CodeGen/CodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
namespace
{
// The suffix of the declaration macro by the number of parameters; ten or more name no macro of the engine.
const wchar_t* ParameterCountSuffix(int64_t Count)
{
    static const wchar_t* const Suffixes[] = {L"",           L"_OneParam",   L"_TwoParams",  L"_ThreeParams",
                                              L"_FourParams", L"_FiveParams", L"_SixParams",  L"_SevenParams",
                                              L"_EightParams", L"_NineParams"};
    return Count < 10 ? Suffixes[Count] : L"_TooMany";
}
} // namespace

void CodeBuilder::Delegate(const DelegateArgs& Args, uint8_t Access, EmittedType& Type)
{
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    const bool InClass = Settings->GetDeclareDelegatesInClass();
    const QRFY_FString Indentation = InClass ? Settings->GetIndentation() : QRFY_FString();

    QRFY_FString Parameters;
    if (Args.Parameters.Num() > 0)
    {
        Parameters.Append(L", ");
        for (const FunctionParameterArgs& Parameter : Args.Parameters)
        {
            Parameters.Appendf(L"%s%s%s, %s, ", Parameter.IsConst ? L"const " : L"", *Parameter.CppType,
                               Parameter.IsReference ? L"&" : L"", *Parameter.Name);
        }
        Parameters.LeftChopInline(2);
    }

    CodeText::CommaList Metadata;
    for (const QRFY_FString& Entry : Args.Metadata)
    {
        Metadata.Add(Entry);
    }
    const QRFY_FString MetadataText = Metadata.CloseWithTag();

    QRFY_FString Macros;
    if (!MetadataText.IsEmpty())
    {
        Macros.Appendf(L"%sUDELEGATE(meta = (%s))\n", *Indentation, *MetadataText);
    }
    Macros.Appendf(L"%sDECLARE_DYNAMIC_MULTICAST_DELEGATE%s(%s%s);\n", *Indentation,
                   ParameterCountSuffix(Args.Parameters.Num()), *Args.Name, *Parameters);

    if (InClass)
    {
        Type.AddMember(Args.Name, Macros, Access, true, true);
    }
    else
    {
        if (!DelegateDeclarations.IsEmpty())
        {
            DelegateDeclarations.Append(Settings->GetNewLinesBetweenProperties_Str());
        }
        DelegateDeclarations.Append(Macros);
        FileScopeDelegates.Add({Args.Name, Macros});
    }

    // The declaration macro keeps its parameters by value: a struct or enum needs its header even when it is passed
    // by reference; a class or interface is forward-declared.
    for (const FunctionParameterArgs& Parameter : Args.Parameters)
    {
        for (const ParameterDependency& Dependency : Parameter.ParameterDependencies)
        {
            const ETypeDependencyKind Kind = Dependency.TypeInfo.Kind;
            if (Kind == ETypeDependencyKind::Enum || Kind == ETypeDependencyKind::Struct)
            {
                RecordHeaderDependency(Dependency);
            }
            else
            {
                RecordDependency(Dependency, Parameter.IsReference);
            }
        }
    }
}
} // namespace Quorify
