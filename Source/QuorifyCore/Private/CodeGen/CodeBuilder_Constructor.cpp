// Emitting a class's constructor: creating, attaching and placing components, and binding delegates to functions.

#include "CodeGen/CodeBuilder.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/DefaultValueText.h"
#include "Foundation/CppText.h"
#include "NumberText.h"
#include "Settings/QuorifyCoreSettings.h"

#include <string>
#include <utility>

namespace Quorify
{
namespace
{
// The parent's native constructor takes the object initializer.
constexpr int32_t ObjectInitializerConstructorKind = 2;
constexpr double IdentityTolerance = 1e-4;

// The named constant of a vector or quaternion text ("X, Y, Z" as SanitizeVector prints it) when there is one, else
// "Type(Text)". A number that is not finite ("inf", "-nan"), which no literal writes, becomes the limit of a double
// (the engine's vectors and quaternions hold doubles); no constant is read from such a text.
QRFY_FString VectorExpression(const wchar_t* TypeName, const QRFY_FString& Numbers)
{
    QRFY_TArray<QRFY_FString> Parts;
    Numbers.ParseIntoArray(Parts, L", ", true);
    bool bLimits = false;
    for (QRFY_FString& Part : Parts)
    {
        QRFY_FString Limit = DefaultValueText::NonFiniteConstant(Part.GetData(), L"double");
        if (!Limit.IsEmpty())
        {
            Part = std::move(Limit);
            bLimits = true;
        }
    }
    QRFY_FString Text = Numbers;
    if (bLimits)
    {
        Text = QRFY_FString::Join(Parts, L", ");
    }
    else if (ContextHelpers::FormatVectorDefaultValue(QRFY_FString(TypeName), Text))
    {
        return Text;
    }
    return QRFY_FString::Printf(L"%s(%s)", TypeName, *Text);
}

// The line that creates the component's subobject under the name its string literal writes as Name.
QRFY_FString CreationLine(const CodeBuilder::ComponentArgs& Component, const QRFY_FString& Name,
                          const QRFY_FString& Indentation)
{
    return QRFY_FString::Printf(L"%s%s = CreateDefaultSubobject<%s>(TEXT(\"%s\"));\n", *Indentation,
                                *Component.VariableName, *Component.ComponentClass, *Name);
}

// Creation, placement, transform and event bindings of one component.
QRFY_FString ComponentLines(const CodeBuilder::ComponentArgs& Component, const QRFY_FString& ClassName,
                            const QRFY_FString& Indentation)
{
    // The component's name and socket are the Blueprint's text, written into string literals.
    QRFY_FString Lines = CreationLine(Component, CppText::StringLiteral(Component.ComponentName), Indentation);
    if (Component.IsSceneComponent)
    {
        if (Component.Parent.Equals(L"None", ESearchCase::CaseSensitive))
        {
            // The root keeps the actor's transform.
            Lines.Appendf(L"%sSetRootComponent(%s);\n", *Indentation, *Component.VariableName);
        }
        else
        {
            if (Component.Socket.Equals(L"None", ESearchCase::CaseSensitive))
            {
                Lines.Appendf(L"%s%s->AttachToComponent(%s, FAttachmentTransformRules::KeepRelativeTransform);\n",
                              *Indentation, *Component.VariableName, *Component.Parent);
            }
            else
            {
                Lines.Appendf(
                    L"%s%s->AttachToComponent(%s, FAttachmentTransformRules::KeepRelativeTransform, TEXT(\"%s\"));\n",
                    *Indentation, *Component.VariableName, *Component.Parent,
                    *CppText::StringLiteral(Component.Socket));
            }
            const QRFY_FTransform& Transform = Component.RelativeTransform;
            if (!Transform.Equals(QRFY_FTransform(), IdentityTolerance))
            {
                const QRFY_FString Rotation = VectorExpression(L"FQuat", SanitizeQuat(Transform.Rotation, 1));
                const QRFY_FString Translation =
                    VectorExpression(L"FVector", SanitizeVector(Transform.Translation, 1));
                const QRFY_FString Scale = VectorExpression(L"FVector", SanitizeVector(Transform.Scale, 1));
                Lines.Appendf(L"%s%s->SetRelativeTransform(FTransform(%s, %s, %s));\n", *Indentation,
                              *Component.VariableName, *Rotation, *Translation, *Scale);
            }
        }
    }
    for (const CodeBuilder::ComponentDelegateBinding& Binding : Component.Bindings)
    {
        if (Binding.Function == nullptr)
        {
            continue;
        }
        Lines.Appendf(L"%s%s->%s.AddDynamic(this, &%s::%s);\n", *Indentation, *Component.VariableName,
                      *Binding.DelegateName, *ClassName, *Binding.Function->Name);
    }
    return Lines;
}

// The lines that bind the class's own delegates to its functions, each noted as its delegate's lines in the type.
QRFY_FString DelegateBindingLines(const CodeBuilder::ClassArgs& Args, const QRFY_FString& Indentation,
                                  CodeBuilder::EmittedType& Type)
{
    QRFY_FString Lines;
    for (const CodeBuilder::DelegateBinding& Binding : Args.DelegateBindings)
    {
        if (Binding.Property == nullptr || Binding.Function == nullptr)
        {
            continue;
        }
        const QRFY_FString Line = QRFY_FString::Printf(L"%s%s.AddDynamic(this, &%s::%s);\n", *Indentation,
                                                       *Binding.Property->Name, *Args.ClassName,
                                                       *Binding.Function->Name);
        Type.ConstructorLines.Add(CodeBuilder::EmittedType::FMemberLines{Binding.Property->Name, Line});
        Lines.Append(Line);
    }
    return Lines;
}
} // namespace

CodeBuilder& CodeBuilder::Constructor(const ClassArgs& Args)
{
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();
    EmittedType& Type = EmittedTypes[Args.ClassName];
    const bool TakesObjectInitializer = Args.ParentConstructorKind == ObjectInitializerConstructorKind;

    if (!Args.IsRequorify)
    {
        Type.AddMember(Args.ClassName,
                       TakesObjectInitializer
                           ? QRFY_FString::Printf(L"%s%s(const FObjectInitializer& ObjectInitializer);\n", *Indentation,
                                                  *Args.ClassName)
                           : QRFY_FString::Printf(L"%s%s();\n", *Indentation, *Args.ClassName),
                       0, false);
    }

    // Each component is created under the subobject name the contexts chose for it, once, for a class converted anew
    // and a merge alike.
    QRFY_FString Body;
    for (ComponentArgs Component : Args.Components)
    {
        if (!Component.SubobjectName.IsEmpty())
        {
            Component.ComponentName = Component.SubobjectName;
        }
        const QRFY_FString Lines = ComponentLines(Component, Args.ClassName, Indentation);
        // The lines use the component's class: the headers its variable's type needs.
        const PropertyArgs* Variable = Args.Properties.FindByPredicate(
            [&](const PropertyArgs& Property) { return Property.Name == Component.VariableName; });
        if (Variable != nullptr)
        {
            for (const ParameterDependency& Dependency : Variable->Dependencies)
            {
                if (Dependency.IsValid())
                {
                    Type.ConstructorIncludes.insert(Dependency.IncludePath);
                }
            }
        }
        // A transform that is not finite is written with the limits of a standard header.
        if (DefaultValueText::UsesNumericLimits(Lines.GetData()))
        {
            AddInclude(QRFY_FString(DefaultValueText::NumericLimitsHeader), 1);
            Type.ConstructorIncludes.insert(QRFY_FString(DefaultValueText::NumericLimitsHeader));
        }
        Type.ConstructorLines.Add(EmittedType::FMemberLines{Component.VariableName, Lines});
        const QRFY_FString Name = CppText::StringLiteral(Component.ComponentName);
        Type.Subobjects.Add(
            EmittedType::FSubobject{Component.VariableName, Name, CreationLine(Component, Name, Indentation)});
        Body.Append(Lines).Append(L"\n");
    }
    if (!Body.IsEmpty())
    {
        // No blank line after the last component.
        Body.LeftChopInline(1);
    }
    Body.Append(DelegateBindingLines(Args, Indentation, Type));

    if (Args.IsRequorify)
    {
        Type.ConstructorBody = Body;
        Type.BaseConstructorKind = Args.MergedClassBaseConstructorKind;
        Type.ClassMacros = Args.MergedClassMacros;
    }
    const QRFY_FString Definition =
        TakesObjectInitializer
            ? QRFY_FString::Printf(
                  L"%s::%s(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n%s}\n\n",
                  *Args.ClassName, *Args.ClassName, *Body)
            : QRFY_FString::Printf(L"%s::%s()\n{\n%s}\n\n", *Args.ClassName, *Args.ClassName, *Body);
    Type.Definitions.Add(
        EmittedType::FDefinition{QRFY_FString::Printf(L"%s::%s", *Args.ClassName, *Args.ClassName), Definition});
    SourceCode.Append(Definition);
    return *this;
}
} // namespace Quorify
