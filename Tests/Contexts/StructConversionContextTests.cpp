/*
 * Checks the manager's FillContextForStruct for user-defined structs. The fill sets the type name
 * from the manager's table and the tooltip. It makes one field context per member with the manager
 * set, and formats each member's described default into a C++ initialiser. A data-table row struct
 * gets FTableRowBase as parent with an Engine dependency. Struct-level failures throw
 * BlueprintConversionContextException naming the struct; member failures pass through as
 * FieldConversionContextException, and the partly filled context stays in the manager.
 */
#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class StructConversionContextTest : public ProjectFixture
{
protected:
    // A user-defined struct whose type name the manager knows as "F<Name>".
    StandIn::StructRef UserStruct(const std::wstring& Name)
    {
        // Registering F<Name> first lets the fill find a non-empty type name.
        Manager.AddQuorifiedTypeName(QRFY_FString(L"F" + Name), QRFY_FString(L"F" + Name));
        return Build.UserStruct(Name);
    }
    static std::shared_ptr<IQCW_UUserDefinedStruct> Typed(const StandIn::StructRef& Struct)
    {
        // Fill dereferences this cast, so the struct passed must be a user-defined one.
        return std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Struct.Get());
    }
    StructConversionContext& Fill(const StandIn::StructRef& Struct, bool IsDataTableRowStruct = false)
    {
        return Manager.FillContextForStruct(*Typed(Struct), IsDataTableRowStruct);
    }
    template <typename Callable>
    static std::wstring ErrorOf(Callable&& Run)
    {
        // Fixes the exception type to the struct-level one; member failures are checked with
        // ErrorMessageOf directly.
        return ErrorMessageOf<BlueprintConversionContextException>(std::forward<Callable>(Run));
    }

    ConversionContextManager Manager;
};
} // namespace

TEST_F(StructConversionContextTest, MembersGetTheirDescribedDefaultsOrConstructedOnes)
{
    StandIn::StructRef Hinge = UserStruct(L"Hinge").ToolTip(L"Where a door turns");
    Hinge.Property(EPropertyKind::Int, L"Count").Default(L"5");
    Hinge.Property(EPropertyKind::Bool, L"bOiled").Default(L"True");
    // Described with an empty default, and formatted into an empty initialiser: both constructed.
    Hinge.Property(EPropertyKind::Float, L"Angle");
    Hinge.Property(EPropertyKind::Object, L"Mount").Of(Build.Actor()).Default(L"None");
    // Without a description: constructed as well.
    Hinge.Property(EPropertyKind::Str, L"Label").Default(L"Not described");
    Hinge.WithoutDescription(L"Label");

    const StructConversionContext& Context = Fill(Hinge);
    EXPECT_EQ(Context.TypeName, L"FHinge");
    EXPECT_EQ(Context.ToolTip, L"Where a door turns");
    EXPECT_TRUE(Context.Struct == Hinge.Get());
    std::vector<std::wstring> Members;
    for (const FieldConversionContext& Field : Context.Fields)
    {
        EXPECT_EQ(Field.Manager, &Manager);
        Members.push_back(Field.CppType.GetData() + L" " + Field.QuorifiedName.GetData() + L" = " +
                          Field.DefaultValue.GetData());
    }
    // 5 stays, True becomes true, an empty float default becomes 0.0, None becomes nullptr, and
    // the undescribed string becomes TEXT("").
    EXPECT_EQ(Members,
              (std::vector<std::wstring>{L"int32 Count = 5", L"bool bOiled = true", L"float Angle = 0.0",
                                         L"TObjectPtr<AActor> Mount = nullptr", L"FString Label = TEXT(\"\")"}));
    // The manager keeps the text each member was filled with.
    EXPECT_EQ(Manager.GetPropertyDefaultValue(Context.Fields[0].Property).GetData(), L"5");
    EXPECT_TRUE(Manager.GetPropertyDefaultValue(Context.Fields[4].Property).IsEmpty());

    // No data-table row: no parent.
    EXPECT_TRUE(Context.ParentTypeName.empty());
    EXPECT_TRUE(Context.ParentDependency.IncludePath.empty());
    EXPECT_TRUE(Context.ParentDependency.ModuleName.IsEmpty());
    // Without a row parent the dependency is left as found, and its Kind reads Enum.
    EXPECT_EQ(Context.ParentDependency.Kind, ETypeDependencyKind::Enum);
}

TEST_F(StructConversionContextTest, ADataTableRowStructDerivesFromTheRowBase)
{
    StandIn::StructRef LootRow = UserStruct(L"LootRow");
    const StructConversionContext& Context = Fill(LootRow, true);
    EXPECT_EQ(Context.ParentTypeName, L"FTableRowBase");
    EXPECT_EQ(Context.ParentDependency.IncludePath, L"Engine/DataTable.h");
    EXPECT_EQ(Context.ParentDependency.ModuleName.GetData(), L"Engine");
    // The row base dependency is complete as given: resolved, of kind Struct, with no header path,
    // type name or field.
    EXPECT_EQ(Context.ParentDependency.Unresolved, 0);
    EXPECT_EQ(Context.ParentDependency.Kind, ETypeDependencyKind::Struct);
    EXPECT_TRUE(Context.ParentDependency.HeaderPath.IsEmpty());
    EXPECT_TRUE(Context.ParentDependency.CPPTypeName.empty());
    EXPECT_EQ(Context.ParentDependency.Field, nullptr);
    // Without members the fill still completes.
    EXPECT_EQ(Context.Fields.Num(), 0);
    EXPECT_TRUE(Context.ToolTip.empty());
    EXPECT_TRUE(Context.Struct == LootRow.Get());
}

TEST_F(StructConversionContextTest, FailuresNameTheStruct)
{
    StandIn::StructRef Bare = UserStruct(L"Bare").NoEditorData();
    EXPECT_EQ(ErrorOf([&] { Fill(Bare); }), L"Unable to get editor data while processing struct, Bare");

    StandIn::StructRef Nameless = Build.UserStruct(L"Nameless");
    // Nameless is built without the UserStruct helper, so its only table entry maps to an empty
    // name.
    Manager.AddQuorifiedTypeName(QRFY_FString(L"FNameless"), QRFY_FString());
    EXPECT_EQ(ErrorOf([&] { Fill(Nameless); }), L"Received empty Quorified type name for struct, Nameless");

    // Member failures pass through; the members filled before stay.
    StandIn::StructRef Broken = UserStruct(L"Broken");
    Broken.Property(EPropertyKind::Int, L"Fine");
    StandIn::PropertyRef NoKey = Broken.Property(EPropertyKind::Map, L"NoKey");
    // Messages carry the editor's member name.
    EXPECT_EQ(ErrorMessageOf<FieldConversionContextException>([&] { Fill(Broken); }),
              L"MapProperty, " + NoKey.Record()->Name + L" returned a null key property");
    const StructConversionContext* Context = Manager.GetContextForStruct(*Typed(Broken));
    ASSERT_NE(Context, nullptr);
    // Fields holds two entries, so the failing NoKey member's field was added before the throw.
    EXPECT_EQ(Context->Fields.Num(), 2);
    EXPECT_EQ(Context->Fields[0].QuorifiedName.GetData(), L"Fine");
    // Struct stays null because the fill did not finish.
    EXPECT_EQ(Context->Struct, nullptr);
}
