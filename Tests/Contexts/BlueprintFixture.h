#pragma once

// Shared set-up of the Blueprint and interface context tests: a project module "Game" whose native classes have
// headers on disk, a cleared context manager, and helpers that read a filled context back as plain values.

#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class BlueprintFixture : public ProjectFixture
{
protected:
    using Texts = std::vector<std::wstring>;

    BlueprintFixture() : ProjectFixture("Game") { Manager.Clear(); }

    // The generated class's C++ name without "_C" gets the converted name TypeName.
    void Converts(const std::wstring& CppName, const std::wstring& TypeName)
    {
        Manager.AddQuorifiedTypeName(Quorify::QRFY_FString(CppName), Quorify::QRFY_FString(TypeName));
    }
    Quorify::BlueprintConversionContext& Fill(const StandIn::BlueprintRef& Blueprint)
    {
        return Manager.FillContextForBlueprint(*Blueprint.Get(), false);
    }
    std::wstring FillError(const StandIn::BlueprintRef& Blueprint)
    {
        return ErrorMessageOf<Quorify::BlueprintConversionContextException>([&] { Fill(Blueprint); });
    }

    static Texts TextsOf(const Quorify::QRFY_TArray<Quorify::QRFY_FString>& List) { return List.ToStdVector(); }

    // A component as "<VariableName>|<OriginalName>|<ClassName>|<ParentExpression>|<Socket>" plus "|scene" for a
    // scene component.
    static Texts ComponentsOf(const Quorify::BlueprintConversionContext& Context)
    {
        Texts Out;
        for (const Quorify::ComponentConversionContext& Component : Context.Components)
        {
            Out.push_back(Component.VariableName.GetData() + L"|" + Component.OriginalName.GetData() + L"|" +
                          Component.ClassName + L"|" + Component.ParentExpression + L"|" + Component.AttachSocketName +
                          (Component.IsSceneComponent ? L"|scene" : L""));
        }
        return Out;
    }
    static Texts VariableNamesOf(const Quorify::BlueprintConversionContext& Context)
    {
        Texts Out;
        for (const Quorify::FieldConversionContext& Variable : Context.Variables)
        {
            Out.push_back(Variable.QuorifiedName.GetData());
        }
        return Out;
    }
    // A variable as "<QuorifiedName>: <CppType> = <DefaultValue>".
    static Texts VariablesOf(const Quorify::BlueprintConversionContext& Context)
    {
        Texts Out;
        for (const Quorify::FieldConversionContext& Variable : Context.Variables)
        {
            Out.push_back(Variable.QuorifiedName.GetData() + L": " + Variable.CppType.GetData() + L" = " +
                          Variable.DefaultValue.GetData());
        }
        return Out;
    }
    // A function as "<TypeName>:<Kind>".
    template <typename ContextType>
    static Texts FunctionsOf(const ContextType& Context)
    {
        Texts Out;
        for (const Quorify::FunctionConversionContext& Function : Context.Functions)
        {
            Out.push_back(Function.TypeName.GetData() + L":" + std::to_wstring(Function.Kind));
        }
        return Out;
    }
    // A binding as "<DelegateName>-><FunctionName>".
    static Texts BindsOf(const Quorify::QRFY_TArray<Quorify::DelegateBind>& Binds)
    {
        Texts Out;
        for (const Quorify::DelegateBind& Bind : Binds)
        {
            Out.push_back(Bind.DelegateName + L"->" + Bind.FunctionName);
        }
        return Out;
    }
    // A rename as "<Previous>-><New>|<Owner>|<NativeClass>|<Header>|<Position>".
    Texts Renames() const
    {
        Texts Out;
        for (const Quorify::FRenameRecord& Rename : Manager.Renames)
        {
            Out.push_back(Rename.PreviousName + L"->" + Rename.NewName + L"|" + Rename.OwnerTypeName + L"|" +
                          Rename.NativeClassName + L"|" + Rename.NativeHeaderPath + L"|" +
                          std::to_wstring(Rename.NativePosition));
        }
        return Out;
    }

    Quorify::ConversionContextManager Manager;
};
