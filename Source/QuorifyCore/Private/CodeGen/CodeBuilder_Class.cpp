// Emitting a class: UCLASS line, bases, constructor, functions and their deprecated companions, replication.

#include "CodeGen/CodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Objects.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StringUtilities.h"

#include <memory>

namespace Quorify
{
namespace
{
// The access value that FunctionArgs::Access uses for the protected section, where every
// deprecated companion is declared.
constexpr uint8_t ProtectedAccess = 1;
// The enum that the host engine is asked for, to turn a replication condition number into the name
// that DOREPLIFETIME_CONDITION takes.
constexpr const wchar_t* LifetimeConditionEnumPath = L"/Script/CoreUObject.ELifetimeCondition";

// The companion every function forwards to: a Blueprint-implementable event that the converted Blueprint's old
// graph implements until the function has a native body. It has no definition of its own.
CodeBuilder::FunctionArgs DeprecatedCompanion(const CodeBuilder::FunctionArgs& Function, bool ConstClass)
{
    // The companion starts as a full copy, so it keeps the parameters, return value and metadata
    // of the function it serves.
    CodeBuilder::FunctionArgs Companion(Function);
    // A native event implementation "Open_Implementation" gets the companion "Open_Deprecated",
    // not "Open_Implementation_Deprecated".
    if (Companion.Kind == CodeBuilder::FunctionArgs::NativeEventImplementationKind)
    {
        Companion.Name.RemoveFromEnd(L"_Implementation");
    }
    Companion.Name.Append(L"_Deprecated");
    Companion.Specifiers.Add(QRFY_FString(L"BlueprintImplementableEvent"));
    Companion.Specifiers.Remove(QRFY_FString(L"BlueprintCallable"));
    // The remote-call specifiers are removed only when the function is marked as a net function.
    if (Companion.IsNetFunction)
    {
        for (const wchar_t* NetSpecifier : {L"Server", L"Client", L"NetMulticast", L"Reliable", L"Unreliable"})
        {
            Companion.Specifiers.Remove(QRFY_FString(NetSpecifier));
        }
        if (Companion.HasValidation)
        {
            Companion.Specifiers.Remove(QRFY_FString(L"WithValidation"));
        }
    }
    Companion.Access = ProtectedAccess;
    // Clearing the owner is what keeps Function from writing a source definition for the
    // companion.
    Companion.OwnerClass = nullptr;
    Companion.IsDeprecatedCopy = true;
    // In a class whose specifiers contain "Const", each companion is marked Const too.
    if (ConstClass)
    {
        Companion.Specifiers.Add(QRFY_FString(L"Const"));
    }
    return Companion;
}
} // namespace

CodeBuilder& CodeBuilder::Class(const ClassArgs& Args)
{
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    const QRFY_FString& Indentation = Settings->GetIndentation();
    // A nonzero tooltip style writes the tooltip as a comment above UCLASS, so the Tooltip
    // metadata entry is dropped below.
    const bool ToolTipsAsComments = Settings->GetToolTipCommentStyle() != 0;

    EmittedType& Type = RegisterType(Args.ClassName, EmittedType::EKind::Class);
    Type.IsRequorified = Args.IsRequorify;
    // SourceCode's length before this class appends its constructor, function and replication
    // definitions; for example 120 before and 420 after gives offset 120 and length 300.
    const int32_t SourceStart = SourceCode.Len();

    CodeText::CommaList Metadata;
    for (const QRFY_FString& Entry : Args.Metadata)
    {
        // "BlueprintType" entries are always left out of the metadata, in any case. "Tooltip"
        // entries are left out only when the tooltip is written as a comment.
        if (Entry.StartsWith(L"BlueprintType", ESearchCase::IgnoreCase) ||
            (ToolTipsAsComments && Entry.StartsWith(L"Tooltip", ESearchCase::IgnoreCase)))
        {
            continue;
        }
        Metadata.Add(Entry);
    }
    const QRFY_FString MetadataSpecifiers = Metadata.CloseWithTag();
    // With no metadata left, the UCLASS line gets no meta part at all.
    const QRFY_FString FormattedMetadata =
        MetadataSpecifiers.IsEmpty() ? QRFY_FString() : FormatMetaSpecifier(MetadataSpecifiers, true);
    const QRFY_FString ClassSpecifiers =
        Args.Specifiers.Num() > 0 ? StringUtilities::JoinStrings(Args.Specifiers, L", ") : QRFY_FString();

    if (!Args.Tooltip.IsEmpty() && ToolTipsAsComments)
    {
        Type.Declaration.Appendf(L"%s\n", *CodeText::ToolTipComment(Args.Tooltip, 0));
    }
    Type.Declaration.Appendf(L"UCLASS(%s%s)\n", *ClassSpecifiers, *FormattedMetadata);

    // Each base is written with a trailing ", " that LeftChopInline removes afterwards. Parent
    // "AActor" with interface "IOpenable" gives "public AActor, public IOpenable".
    QRFY_FString Inheritance = QRFY_FString::Printf(L"public %s, ", *Args.ParentClassName);
    for (const ImplementedInterface& Interface : Args.Interfaces)
    {
        Inheritance.Appendf(L"public %s, ", *Interface.Name);
        // A base class must be a complete type, so each interface and the parent get a header
        // include and a module, never a forward declaration.
        RecordHeaderDependency(Interface.Dependency);
        Type.Interfaces.Add(EmittedType::FBase{
            Interface.Name, Interface.Dependency.IsValid() ? Interface.Dependency.IncludePath : QRFY_FString()});
    }
    Inheritance.LeftChopInline(2);
    RecordHeaderDependency(Args.ParentDependency);

    // The export macro comes from the uppercased module name: module "Doors" gives "DOORS_API".
    Type.Declaration.Appendf(L"class %s_API %s : %s\n{\n%sGENERATED_BODY()\n\npublic:", *Args.ModuleName.ToUpper(),
                             *Args.ClassName, *Inheritance, *Indentation);
    TakeModulePath(Args.ModulePath);

    // The constructor's definition is the first text of this class's stretch of SourceCode.
    Constructor(Args);

    // The protected and private labels are written unconditionally here and are removed further
    // down when both sections of that access stay empty. The public label always stays.
    Type.Declaration.Appendf(L"\n%s%sprotected:\n%s%sprivate:\n%s%s};", L"#PUBLIC_FUNCTION_SECTION#\n",
                             L"#PUBLIC_PROPERTY_SECTION#\n", L"#PROTECTED_FUNCTION_SECTION#\n",
                             L"#PROTECTED_PROPERTY_SECTION#\n", L"#PRIVATE_FUNCTION_SECTION#\n",
                             L"#PRIVATE_PROPERTY_SECTION#\n");

    const bool ConstClass = Args.Specifiers.Contains(QRFY_FString(L"Const"));
    for (const FunctionArgs& Function : Args.Functions)
    {
        // This is true for the first function and for any later function with exactly the same
        // name. The function itself passes it only when its access is not public, while its
        // companion always passes it.
        const bool NamedLikeFirst = Function.Name.Equals(Args.Functions[0].Name, ESearchCase::CaseSensitive);
        CodeBuilder::Function(Function, Type, Function.Access != 0 && NamedLikeFirst);

        if (Function.IsNetFunction)
        {
            // A remote function is defined through its "_Implementation" and, with validation, "_Validate" forms.
            FunctionArgs NetFunction(Function);
            NetFunction.Name.Append(L"_Implementation");
            NetFunction.HasValidation = false;
            FunctionDefinition(NetFunction, Type);
            if (Function.HasValidation)
            {
                NetFunction.Name.RemoveFromEnd(L"_Implementation");
                NetFunction.Name.Append(L"_Validate");
                NetFunction.HasValidation = true;
                FunctionDefinition(NetFunction, Type);
            }
        }

        // Every function, remote or not, gets its companion after its own declaration and
        // definitions.
        CodeBuilder::Function(DeprecatedCompanion(Function, ConstClass), Type, NamedLikeFirst);
    }

    // These pointers point into Args.Properties, which outlives the Replication call that reads
    // them.
    QRFY_TArray<const PropertyArgs*> ReplicatedProperties;
    for (const PropertyArgs& Property : Args.Properties)
    {
        CodeBuilder::Property(Property, Type, Property.Name.Equals(Args.Properties[0].Name, ESearchCase::CaseSensitive));
        if (Property.IsReplicated)
        {
            ReplicatedProperties.Add(&Property);
        }
    }

    // GetLifetimeReplicatedProps is declared and defined only when at least one property is
    // replicated.
    if (ReplicatedProperties.Num() > 0)
    {
        Replication(Args, ReplicatedProperties, Type);
    }

    if (Type.ProtectedFunctions.IsEmpty() && Type.ProtectedProperties.IsEmpty())
    {
        // The label goes only when both the function section and the property section of that
        // access are empty.
        CodeText::ReplaceLabels(Type.Declaration, L"protected:\n", QRFY_FString());
    }
    if (Type.PrivateFunctions.IsEmpty() && Type.PrivateProperties.IsEmpty())
    {
        CodeText::ReplaceLabels(Type.Declaration, L"private:\n", QRFY_FString());
    }

    Type.SourceOffset = SourceStart;
    Type.SourceLength = SourceCode.Len() - SourceStart;
    return *this;
}

void CodeBuilder::Replication(const ClassArgs& Args, const QRFY_TArray<const PropertyArgs*>& ReplicatedProperties,
                              EmittedType& Type)
{
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();
    // The header is added to the builder's source includes and is also kept on the type, for a
    // merge that writes the lines elsewhere.
    AddInclude(QRFY_FString(L"Net/OstrelNetwork.h"), 1);
    Type.ReplicationIncludes.insert(QRFY_FString(L"Net/OstrelNetwork.h"));
    Type.AddMember(
        QRFY_FString(L"GetLifetimeReplicatedProps"),
        QRFY_FString::Printf(
            L"%svoid GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;",
            *Indentation),
        0, false);
    const QRFY_FString SuperCall =
        QRFY_FString::Printf(L"%sSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\n", *Indentation);
    QRFY_FString Body(SuperCall);
    for (const PropertyArgs* Replicated : ReplicatedProperties)
    {
        // Condition 0 means no condition, which gives a plain DOREPLIFETIME line.
        if (Replicated->ReplicationCondition == 0)
        {
            const QRFY_FString Line =
                QRFY_FString::Printf(L"%sDOREPLIFETIME(%s, %s);\n", *Indentation, *Args.ClassName, *Replicated->Name);
            Type.ReplicationLines.Add(EmittedType::FMemberLines{Replicated->Name, Line});
            Body.Append(Line);
            continue;
        }
        // The enum is looked up again for each conditioned property. A failed lookup throws
        // CodeBuilderException through ReportAndThrow.
        const std::shared_ptr<IQCW_UEnum> LifetimeCondition =
            GetHostEngine()->FindEnum(nullptr, LifetimeConditionEnumPath, 1);
        if (!LifetimeCondition)
        {
            ReportAndThrow<CodeBuilderException>(L"Failed to find lifetime condition");
        }
        const std::wstring Condition = LifetimeCondition->GetNameStringByValue(Replicated->ReplicationCondition);
        const QRFY_FString Line = QRFY_FString::Printf(L"%sDOREPLIFETIME_CONDITION(%s, %s, %s);\n", *Indentation,
                                                       *Args.ClassName, *Replicated->Name, Condition.c_str());
        // The lines are kept by property name, so that a merge adds only the lines for properties
        // the existing class lacks.
        Type.ReplicationLines.Add(EmittedType::FMemberLines{Replicated->Name, Line});
        Body.Append(Line);
    }
    const QRFY_FString Definition = QRFY_FString::Printf(
        L"void %s::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n%s}\n\n",
        *Args.ClassName, *Body);
    Type.Definitions.Add(EmittedType::FDefinition{
        QRFY_FString::Printf(L"%s::GetLifetimeReplicatedProps", *Args.ClassName), Definition});
    // The definition lands inside the class's SourceCode stretch, which Class measures after this
    // call returns.
    SourceCode.Append(Definition);
    if (Args.IsRequorify)
    {
        // A merged class keeps only the property lines. Chopping the super call's length,
        // including its blank line, leaves exactly the DOREPLIFETIME lines.
        Type.ReplicationBody = Body.RightChop(SuperCall.Len());
    }
}
} // namespace Quorify
