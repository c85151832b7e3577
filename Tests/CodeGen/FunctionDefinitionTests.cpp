/*
 * Checks the source text that CodeBuilder::FunctionDefinition writes for a function of AMyActor.
 * The text is a qualified signature, the new-implementation comment, and a body that either calls
 * the function's _Deprecated counterpart with the same arguments or, for a validation function,
 * returns true. Define wraps the call in a fresh builder and also returns the type's
 * SourceDefinitions, which the last test compares for a merged and an unmerged type.
 */
#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
const std::wstring& Stub = NewImplementationComment;

struct Definition
{
    std::wstring SourceCode;
    std::wstring SourceDefinitions;
};

// Args is taken by value so OwnerClass can point at the local owner, which lives until
// FunctionDefinition has run.
Definition Define(CodeBuilder::FunctionArgs Args, bool Requorified = false)
{
    CodeBuilder::ClassArgs Owner;
    Owner.ClassName = QRFY_FString(L"AMyActor");
    Args.OwnerClass = &Owner;
    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    Type.IsRequorified = Requorified;
    Builder.FunctionDefinition(Args, Type);
    return Definition{Builder.SourceCode.GetData(), Type.SourceDefinitions.GetData()};
}
} // namespace

TEST(FunctionDefinition, BodiesForwardToTheDeprecatedEvent)
{
    CodeBuilder::FunctionArgs Fire = Function(L"Fire");
    Fire.Parameters.Add(Parameter(L"Power", L"float"));
    Fire.Parameters.Add(Parameter(L"Target", L"FVector", true, true));
    // Parameters are forwarded by name only, whatever their const or reference form.
    EXPECT_EQ(Define(Fire).SourceCode, L"void AMyActor::Fire(float Power, const FVector& Target)\n{\n" + Stub +
                                           L"\tFire_Deprecated(Power, Target);\n}\n\n");

    // The suffix is matched regardless of case, so _IMPLEMENTATION is stripped with Kind 2 too.
    CodeBuilder::FunctionArgs Tick = Function(L"ReceiveTick_IMPLEMENTATION");
    Tick.Kind = 2;
    EXPECT_EQ(Define(Tick).SourceCode,
              L"void AMyActor::ReceiveTick_IMPLEMENTATION()\n{\n" + Stub + L"\tReceiveTick_Deprecated();\n}\n\n");

    // Only a native event's implementation or a remote function loses the suffix, and only at the end.
    CodeBuilder::FunctionArgs Plain = Function(L"Do_Implementation");
    // Without Kind 2 or IsNetFunction the suffix stays, and _Deprecated is appended to the whole
    // name.
    EXPECT_NE(Define(Plain).SourceCode.find(L"\tDo_Implementation_Deprecated();\n"), std::wstring::npos);
    CodeBuilder::FunctionArgs Remote = Function(L"Srv_Implementation_Extra");
    Remote.IsNetFunction = true;
    // This net function's suffix is not at the end, so the name is kept whole.
    EXPECT_NE(Define(Remote).SourceCode.find(L"\tSrv_Implementation_Extra_Deprecated();\n"), std::wstring::npos);
}

TEST(FunctionDefinition, ReturnValuesAreReturnedAndConstIsKept)
{
    CodeBuilder::FunctionArgs GetLabel = Function(L"GetLabel", {L"BlueprintPure", L"Const"});
    GetLabel.ReturnValue = Parameter(L"ReturnValue", L"FString", true, true);
    // The deprecated call's value is returned, and const comes from the Const specifier.
    EXPECT_EQ(Define(GetLabel).SourceCode, L"const FString& AMyActor::GetLabel() const\n{\n" + Stub +
                                               L"\treturn GetLabel_Deprecated();\n}\n\n");
}

TEST(FunctionDefinition, AValidationFunctionAcceptsEveryCall)
{
    // No "_Deprecated" event stands behind a validation function, so it returns true until a check is written.
    CodeBuilder::FunctionArgs Validate = Function(L"Srv_Validate");
    Validate.IsNetFunction = true;
    Validate.HasValidation = true;
    Validate.Parameters.Add(Parameter(L"Amount", L"int32"));
    EXPECT_EQ(Define(Validate).SourceCode,
              L"bool AMyActor::Srv_Validate(int32 Amount)\n{\n" + Stub + L"\treturn true;\n}\n\n");
}

TEST(FunctionDefinition, AMergedClassKeepsItsDefinitionsApart)
{
    const Definition Merged = Define(Function(L"Fire"), true);
    // With IsRequorified the definitions are also kept in SourceDefinitions, equal to the source
    // code. Without it that text stays empty.
    EXPECT_EQ(Merged.SourceDefinitions, Merged.SourceCode);
    EXPECT_EQ(Define(Function(L"Fire")).SourceDefinitions, L"");
}
