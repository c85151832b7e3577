/*
 * Tests how the conversion-context records behave when copied, moved and default-built.
 * ContextFamilyTest's MakeField fills a FieldConversionContext with a manager pointer, a flag, a
 * name, a shared Property handle and two nested arrays, so a lost member shows up in the copy and
 * move checks. Handle sharing is checked through use_count on Property, relative to a baseline,
 * because the scene built by the fixture also owns the property. The remaining tests check nested
 * records inside FunctionConversionContext and CodeBuilder::FunctionArgs, and the default values
 * of several records.
 */
#include "Support/ProjectFixture.h"

#include "CodeGen/CodeBuilder.h"
#include "Contexts/ComponentConversionContext.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/FieldConversionContext.h"
#include "Contexts/FunctionConversionContext.h"
#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class ContextFamilyTest : public ProjectFixture
{
protected:
    FieldConversionContext MakeField()
    {
        FieldConversionContext Field;
        // Holds the address of the fixture's own Manager, so the move test can compare it by
        // identity.
        Field.Manager = &Manager;
        Field.IsDataTableRowStruct = true;
        Field.QuorifiedName = L"Health";
        Field.Property =
            Build.BlueprintClass(L"BP_Door_C", Build.Actor()).Property(EPropertyKind::Float, L"Health").Get();
        // One element in each nested array makes index 0 valid for the copy checks.
        Field.TypeDependencies.AddDefaulted_GetRef().Field = Build.NativeStruct(L"Vector").Get();
        Field.SignatureParameters.AddDefaulted_GetRef().DisplayName = L"Hit Actor";
        return Field;
    }

    ConversionContextManager Manager;
};
} // namespace

TEST_F(ContextFamilyTest, CopiesShareHandlesAndMovesLeaveThemEmpty)
{
    FieldConversionContext Original = MakeField();
    // A baseline rather than a fixed count, since the builder's scene holds its own references to
    // the property.
    const long Owners = Original.Property.use_count();
    {
        const FieldConversionContext Copy(Original);
        EXPECT_EQ(Copy.Property, Original.Property);
        EXPECT_EQ(Original.Property.use_count(), Owners + 1);
        EXPECT_EQ(Copy.SignatureParameters[0].DisplayName.GetData(), L"Hit Actor");
        EXPECT_EQ(Copy.TypeDependencies[0].Field, Original.TypeDependencies[0].Field);
    }
    EXPECT_EQ(Original.Property.use_count(), Owners) << "destroying the copy leaves the original's handles";
    EXPECT_EQ(Original.Property->GetName(), L"Health");

    // Moving empties the shared Property handle but leaves the pointer and bool as they were,
    // which the next three checks pin down.
    FieldConversionContext Moved(std::move(Original));
    EXPECT_EQ(Original.Manager, &Manager) << "the moved-from context keeps its manager and flag";
    EXPECT_TRUE(Original.IsDataTableRowStruct);
    EXPECT_EQ(Original.Property, nullptr);
    EXPECT_EQ(Moved.QuorifiedName.GetData(), L"Health");
    // Assigning back into the moved-from object must work, so a moved-from context stays usable.
    Original = Moved;
    EXPECT_EQ(Original.Property, Moved.Property) << "and can be assigned to";

    // A parameter context copies as a whole, also through the function that holds it.
    FunctionConversionContext Function;
    FunctionParameterConversionContext& Parameter = Function.Parameters.AddDefaulted_GetRef();
    Parameter.IsConst = true;
    Parameter.ParamSpecifiers.Add(QRFY_FString(L"Ref"));
    Parameter.Property = Moved.Property;
    // ReturnValue is optional; emplace creates it so the copy has to carry an engaged optional.
    Function.ReturnValue.emplace().IsReference = true;
    const FunctionConversionContext FunctionCopy(Function);
    EXPECT_TRUE(FunctionCopy.Parameters[0].IsConst);
    EXPECT_EQ(FunctionCopy.Parameters[0].ParamSpecifiers.ToStdVector(), std::vector<std::wstring>{L"Ref"});
    EXPECT_EQ(FunctionCopy.Parameters[0].Property, Moved.Property);
    ASSERT_TRUE(FunctionCopy.ReturnValue.has_value());
    EXPECT_TRUE(FunctionCopy.ReturnValue->IsReference);
}

TEST_F(ContextFamilyTest, DefaultsOfTheRecords)
{
    const ComponentConversionContext Component;
    EXPECT_EQ(Component.ParentExpression, L"None");
    EXPECT_EQ(Component.AttachSocketName, L"None");
    // A tolerance of 0.0 demands an exact default transform.
    EXPECT_TRUE(Component.RelativeTransform.Equals(QRFY_FTransform(), 0.0));
    EXPECT_FALSE(Component.IsSceneComponent);

    const FNodeToQuorify Node(L"OnOpened");
    EXPECT_EQ(Node.Kind, 0);
    EXPECT_TRUE(Node.CppName.empty() && Node.Comment.empty());
    EXPECT_EQ(FNodeToQuorify(L"OnHit", L"OnHit_Bound", 3).CppName, L"OnHit_Bound");

    const BlueprintConversionContext Blueprint;
    EXPECT_EQ(Blueprint.ParentConstructorInfo.Kind, 0);
    // Access defaults to 3 while Kind defaults to 0, so a check against zero alone would miss a
    // changed default.
    EXPECT_EQ(Blueprint.ParentConstructorInfo.Access, 3);
    EXPECT_EQ(Blueprint.Manager, nullptr);
    EXPECT_FALSE(Blueprint.IsDataTableRowStruct);

    const FunctionConversionContext Function;
    EXPECT_FALSE(Function.ReturnValue.has_value());
    EXPECT_EQ(Function.Kind, 0);
}

TEST_F(ContextFamilyTest, EmitterRecordsCopyTheirNestedRecords)
{
    CodeBuilder::FunctionArgs Function;
    Function.Name = L"Open";
    CodeBuilder::FunctionParameterArgs& Parameter = Function.Parameters.AddDefaulted_GetRef();
    Parameter.Name = L"OnDone";
    // Two levels of nesting, an optional delegate holding its own parameter array, so a shallow
    // copy of the outer record would not be enough.
    Parameter.Delegate.emplace().Parameters.AddDefaulted_GetRef().Name = L"bSuccess";
    Function.ReturnValue = CodeBuilder::FunctionParameterArgs();
    Function.ReturnValue->CppType = L"bool";

    const CodeBuilder::FunctionArgs Copy(Function);
    EXPECT_EQ(Copy.Parameters[0].Delegate->Parameters[0].Name.GetData(), L"bSuccess");
    EXPECT_EQ(Copy.ReturnValue->CppType.GetData(), L"bool");
    // Members the test never set must keep their defaults in the copy.
    EXPECT_EQ(Copy.OwnerClass, nullptr);
    EXPECT_EQ(Copy.Access, 0);
}
