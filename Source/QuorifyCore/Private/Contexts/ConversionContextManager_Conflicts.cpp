// What the dependency nodes ask the context manager: name clashes inside a generated type, headers the output
// would overwrite, and conversion errors.
#include "Contexts/ConversionContextManager.h"

#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Objects.h"

#include <vector>

namespace Quorify
{
namespace
{
// Each clash found is passed to Add under its kind, so one name can be recorded several times, and
// any record at all makes FindMemberNameConflicts answer Error.
void Record(FMemberNameConflicts& NameConflicts, EConflictingMemberType Kind, const QRFY_FString& Name)
{
    NameConflicts[Kind].Add(Name);
}

// Functions named like the type, and parameters named like it (recorded with their function's name).
void FindFunctionConflicts(const QRFY_TArray<FunctionConversionContext>& Functions, const QRFY_FString& TypeName,
                           FMemberNameConflicts& NameConflicts)
{
    // The first pass records the type name itself under Function for each function whose name
    // equals it.
    for (const FunctionConversionContext& Function : Functions)
    {
        if (Function.TypeName == TypeName)
        {
            Record(NameConflicts, EConflictingMemberType::Function, TypeName);
        }
    }
    // Here the function's name is recorded, not the parameter's, so the report tells which
    // function holds the clashing parameter; a function with two such parameters is recorded
    // twice.
    for (const FunctionConversionContext& Function : Functions)
    {
        for (const FunctionParameterConversionContext& Parameter : Function.Parameters)
        {
            if (Parameter.QuorifiedName == TypeName)
            {
                Record(NameConflicts, EConflictingMemberType::FunctionParameter, Function.TypeName);
            }
        }
    }
}

// Every Blueprint member kind is compared with the name the node gives the type: implemented
// interfaces, components, functions with their parameters, then variables, each recorded under its
// own kind.
void FindBlueprintConflicts(const BlueprintConversionContext& Context, const QRFY_FString& TypeName,
                            FMemberNameConflicts& NameConflicts)
{
    for (const ImplementedInterfaceConversionContext& Interface : Context.ImplementedInterfaces)
    {
        if (Interface.Name == TypeName)
        {
            Record(NameConflicts, EConflictingMemberType::ImplementedInterface, TypeName);
        }
    }
    for (const ComponentConversionContext& Component : Context.Components)
    {
        if (Component.VariableName == TypeName)
        {
            Record(NameConflicts, EConflictingMemberType::Component, TypeName);
        }
    }
    FindFunctionConflicts(Context.Functions, TypeName, NameConflicts);
    for (const FieldConversionContext& Variable : Context.Variables)
    {
        if (Variable.QuorifiedName == TypeName)
        {
            Record(NameConflicts, EConflictingMemberType::Property, TypeName);
        }
    }
}

// Enumerators named like the type, and enumerators that share one generated name.
void FindEnumConflicts(const EnumConversionContext& Context, const QRFY_FString& TypeName,
                       FMemberNameConflicts& NameConflicts)
{
    // Each enumerator is compared with every earlier one, so a generated name shared by n
    // enumerators is recorded 0+1+…+(n−1) times: three enumerators all named X record X three
    // times under OtherType.
    std::vector<const EnumValueInfo*> Seen;
    for (const EnumValueInfo& Value : Context.Values)
    {
        // The context keeps generated names as std::wstring, so the name is compared through its
        // character data.
        if (Value.QuorifiedEnumName == TypeName.GetData())
        {
            Record(NameConflicts, EConflictingMemberType::Enumerator, TypeName);
        }
        for (const EnumValueInfo* Earlier : Seen)
        {
            if (Earlier->QuorifiedEnumName == Value.QuorifiedEnumName)
            {
                Record(NameConflicts, EConflictingMemberType::OtherType, QRFY_FString(Value.QuorifiedEnumName));
            }
        }
        Seen.push_back(&Value);
    }
}

// The field of the first resolved dependency whose header is HeaderPath.
std::shared_ptr<IQCW_UObject> FindHeaderIn(const QRFY_TArray<TypeDependencyInfo>& Dependencies,
                                           const std::wstring& HeaderPath)
{
    for (const TypeDependencyInfo& Dependency : Dependencies)
    {
        // Unresolved dependencies are skipped even when their header path matches; among the rest,
        // the first in list order wins.
        if (Dependency.Unresolved == 0 && Dependency.HeaderPath.Get() == HeaderPath)
        {
            return Dependency.Field;
        }
    }
    return nullptr;
}

// Works for any element type with a TypeDependencies list (Blueprint variables, struct fields,
// function parameters); the first element with a match decides.
template <typename Field>
std::shared_ptr<IQCW_UObject> FindHeaderInFields(const QRFY_TArray<Field>& Fields, const std::wstring& HeaderPath)
{
    for (const Field& Each : Fields)
    {
        if (std::shared_ptr<IQCW_UObject> Found = FindHeaderIn(Each.TypeDependencies, HeaderPath))
        {
            return Found;
        }
    }
    return nullptr;
}

std::shared_ptr<IQCW_UObject> FindHeaderInParameters(const QRFY_TArray<FunctionConversionContext>& Functions,
                                                     const std::wstring& HeaderPath)
{
    for (const FunctionConversionContext& Function : Functions)
    {
        if (std::shared_ptr<IQCW_UObject> Found = FindHeaderInFields(Function.Parameters, HeaderPath))
        {
            return Found;
        }
    }
    return nullptr;
}
} // namespace

// The asset is tried as a Blueprint, a user-defined struct, a user-defined enum and a class, in
// that order, and only the first kind that matches is checked. An asset of a known kind without a
// context adds nothing.
NodeErrorStatus ConversionContextManager::FindMemberNameConflicts(const IQCW_UObject& Asset,
                                                                  const std::wstring& TypeName,
                                                                  FMemberNameConflicts& NameConflicts) const
{
    const QRFY_FString Name(TypeName);
    if (const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(&Asset))
    {
        if (const BlueprintConversionContext* Context = GetContextForBlueprint(*Blueprint))
        {
            FindBlueprintConflicts(*Context, Name, NameConflicts);
        }
    }
    else if (const auto* Struct = dynamic_cast<const IQCW_UUserDefinedStruct*>(&Asset))
    {
        if (const StructConversionContext* Context = GetContextForStruct(*Struct))
        {
            // A member named like the struct itself, whatever name the node gives the type.
            for (const FieldConversionContext& Field : Context->Fields)
            {
                // The field is compared with the name stored in the struct's context, not with
                // TypeName, yet the clash is recorded under TypeName.
                if (Field.QuorifiedName.GetData() == Context->TypeName)
                {
                    Record(NameConflicts, EConflictingMemberType::Property, Name);
                }
            }
        }
    }
    else if (const auto* Enum = dynamic_cast<const IQCW_UUserDefinedEnum*>(&Asset))
    {
        if (const EnumConversionContext* Context = GetContextForEnum(*Enum))
        {
            FindEnumConflicts(*Context, Name, NameConflicts);
        }
    }
    else if (const auto* Class = dynamic_cast<const IQCW_UClass*>(&Asset))
    {
        if (const InterfaceConversionContext* Context = GetContextForInterface(*Class))
        {
            // An interface has no variables or components, so only its functions and their
            // parameters can clash.
            FindFunctionConflicts(Context->Functions, Name, NameConflicts);
        }
    }
    else
    {
        // Any asset that is none of the four kinds stops the run instead of reporting no
        // conflicts.
        ReportAndThrow<ConversionContextManagerException>(L"Unsupported conflicting type in graph");
    }
    // The result reflects the whole map, not just this call's records: a map that already held
    // conflicts yields Error even when this asset adds none.
    return NameConflicts.empty() ? NodeErrorStatus::Ready : NodeErrorStatus::Error;
}

// Returns the field of the dependency whose header is HeaderPath; an enum asset, an asset without
// a context, or a header no dependency uses gives null.
std::shared_ptr<IQCW_UObject> ConversionContextManager::FindConflictingDependency(const std::wstring& HeaderPath,
                                                                                  const IQCW_UObject& Asset) const
{
    if (const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(&Asset))
    {
        const BlueprintConversionContext* Context = GetContextForBlueprint(*Blueprint);
        if (Context == nullptr)
        {
            return nullptr;
        }
        // Blueprint variables are searched before function parameters, so when both use the
        // header, the variable's field is returned.
        if (std::shared_ptr<IQCW_UObject> Found = FindHeaderInFields(Context->Variables, HeaderPath))
        {
            return Found;
        }
        return FindHeaderInParameters(Context->Functions, HeaderPath);
    }
    if (const auto* Struct = dynamic_cast<const IQCW_UUserDefinedStruct*>(&Asset))
    {
        const StructConversionContext* Context = GetContextForStruct(*Struct);
        return Context ? FindHeaderInFields(Context->Fields, HeaderPath) : nullptr;
    }
    if (const auto* Class = dynamic_cast<const IQCW_UClass*>(&Asset))
    {
        const InterfaceConversionContext* Context = GetContextForInterface(*Class);
        return Context ? FindHeaderInParameters(Context->Functions, HeaderPath) : nullptr;
    }
    return nullptr;
}

// The words fill conflict messages; None ignores Plural.
std::wstring ConversionContextManager::GetConflictingMemberTypeName(EConflictingMemberType Type, bool Plural) const
{
    switch (Type)
    {
    case EConflictingMemberType::None:
        return L"none";
    case EConflictingMemberType::Component:
        return Plural ? L"components" : L"component";
    case EConflictingMemberType::DelegateBind:
        return Plural ? L"delegate binds" : L"delegate bind";
    case EConflictingMemberType::Enumerator:
        return Plural ? L"enumerators" : L"enumerator";
    case EConflictingMemberType::Function:
        return Plural ? L"functions" : L"function";
    case EConflictingMemberType::FunctionParameter:
        return Plural ? L"function parameters" : L"function parameter";
    case EConflictingMemberType::ImplementedInterface:
        return Plural ? L"implemented interfaces" : L"implemented interface";
    case EConflictingMemberType::OtherType:
        return Plural ? L"other types" : L"other type";
    case EConflictingMemberType::Property:
        return Plural ? L"properties" : L"property";
    }
    // Reached only for a value that matches no case above, such as one cast from an integer.
    ReportAndThrow<ConversionContextManagerException>(L"Unsupported member conflicting type");
}

// An empty text means either no error or no context; an enum asset, having no branch here, always
// gets empty text.
std::wstring ConversionContextManager::GetConversionError(const IQCW_UObject& Asset) const
{
    if (const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(&Asset))
    {
        const BlueprintConversionContext* Context = GetContextForBlueprint(*Blueprint);
        return Context ? Context->ConversionError : std::wstring();
    }
    if (const auto* Struct = dynamic_cast<const IQCW_UUserDefinedStruct*>(&Asset))
    {
        const StructConversionContext* Context = GetContextForStruct(*Struct);
        return Context ? Context->ConversionError : std::wstring();
    }
    if (const auto* Class = dynamic_cast<const IQCW_UClass*>(&Asset))
    {
        const InterfaceConversionContext* Context = GetContextForInterface(*Class);
        return Context ? Context->ConversionError : std::wstring();
    }
    return std::wstring();
}
} // namespace Quorify
