/*
 * Walks each filled type context's members and records a rename, owned by the type, for each one
 * whose host name is a name the engine declares and whose generated name begins with that name
 * plus "_DUPLICATE_". Host names are first reduced to identifier characters, and fields also lose
 * their GUID. Blueprints cover variables, components, functions and parameters, interfaces cover
 * functions and parameters, and structs cover fields, all through one check that hands records to
 * the manager's AddRename.
 */
#include "Contexts/EngineNameRenames.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/CppNames.h"
#include "Results.h"

#include <string>

namespace Quorify
{
namespace
{
// Records the rename when HostName filters to a name the engine declares and the identifier generator numbered it.
void RecordIfRenamed(const QRFY_FString& HostName, const QRFY_FString& CppName, const std::wstring& OwnerTypeName,
                     ConversionContextManager& Manager)
{
    // Filtering first compares the name the identifier generator worked from, not the raw host
    // text.
    const QRFY_FString Base = FilterCppIdentifierChars(HostName);
    // Both tests must hold: a "_DUPLICATE_" name whose base the engine does not declare is not
    // recorded here.
    if (!IsEngineDeclaredName(Base.GetData()) ||
        !CppName.StartsWith(Base + QRFY_FString(L"_DUPLICATE_"), ESearchCase::CaseSensitive))
    {
        return;
    }
    FRenameRecord Rename;
    Rename.PreviousName = Base.GetData();
    Rename.NewName = CppName.GetData();
    Rename.OwnerTypeName = OwnerTypeName;
    Manager.AddRename(Rename);
}

// A field's name as the generator saw it: a user-defined struct's member without its GUID.
void RecordField(const FieldConversionContext& Field, const std::wstring& OwnerTypeName,
                 ConversionContextManager& Manager)
{
    QRFY_FString HostName = Field.PropertyName;
    ContextHelpers::ChopGuidInline(HostName);
    RecordIfRenamed(HostName, Field.QuorifiedName, OwnerTypeName, Manager);
}

void RecordFunctions(const QRFY_TArray<FunctionConversionContext>& Functions, const std::wstring& OwnerTypeName,
                     ConversionContextManager& Manager)
{
    for (const FunctionConversionContext& Function : Functions)
    {
        // A function's TypeName serves as its generated name against its original name.
        RecordIfRenamed(QRFY_FString(Function.OriginalName), Function.TypeName, OwnerTypeName, Manager);
        for (const FunctionParameterConversionContext& Parameter : Function.Parameters)
        {
            RecordField(Parameter, OwnerTypeName, Manager);
        }
    }
}
} // namespace

void RecordEngineNameRenames(const BlueprintConversionContext& Context, ConversionContextManager& Manager)
{
    const std::wstring& Owner = Context.TypeName.GetData();
    for (const FieldConversionContext& Variable : Context.Variables)
    {
        RecordField(Variable, Owner, Manager);
    }
    for (const ComponentConversionContext& Component : Context.Components)
    {
        // Components compare their original name with their variable name, not a property name.
        RecordIfRenamed(Component.OriginalName, Component.VariableName, Owner, Manager);
    }
    RecordFunctions(Context.Functions, Owner, Manager);
}

void RecordEngineNameRenames(const InterfaceConversionContext& Context, ConversionContextManager& Manager)
{
    RecordFunctions(Context.Functions, Context.TypeName, Manager);
}

void RecordEngineNameRenames(const StructConversionContext& Context, ConversionContextManager& Manager)
{
    for (const FieldConversionContext& Field : Context.Fields)
    {
        RecordField(Field, Context.TypeName, Manager);
    }
}
} // namespace Quorify
