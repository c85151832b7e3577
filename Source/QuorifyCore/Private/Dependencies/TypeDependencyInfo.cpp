// A type a generated file depends on: its module, include and header path, forward declaration and full type name.

#include "Dependencies/TypeDependencyInfo.h"

#include "Foundation/CppNames.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/NativeHeaderLocation.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "StringUtilities.h"

namespace Quorify
{
namespace
{
// The header of a native type (NativeHeaderIn); a module that does not hold the header its type names is refused,
// unless the caller says why itself: the record then tells it so.
void FillHeaderPath(TypeDependencyInfo& Info, IQCW_OstrelEngine& Engine, const QRFY_FString& IncludeText,
                    bool bHeaderMayBeMissing)
{
    // SharedNativeHeaderIn sets this flag, which tells a module that was not found apart from a
    // module found without the header.
    bool bModuleFound = false;
    Info.HeaderPath = SharedNativeHeaderIn(Engine, Info.ModuleName.GetData(), IncludeText, &bModuleFound);
    // This is set only when the module was found but the path came back empty; an unknown module
    // leaves the path empty with the flag false and raises nothing here.
    Info.HeaderNotFound = bModuleFound && Info.HeaderPath.IsEmpty();
    if (Info.HeaderNotFound && !bHeaderMayBeMissing)
    {
        ReportAndThrow<TypeDependencyInfoException>(L"Path, %s does not exist within a module.", *IncludeText);
    }
}
} // namespace

void TypeDependencyInfo::FillFrom(std::shared_ptr<IQCW_UField> InField, int32_t InContainerArgumentIndex,
                                  bool bHeaderMayBeMissing)
{
    // A null field is refused before any member is written, so the record keeps its earlier
    // contents.
    if (!InField)
    {
        ReportAndThrow<TypeDependencyInfoException>(
            L"Null field pointer being passed in for type dependency information");
    }

    // A type that is neither a script struct nor a class, such as an enum, leaves Kind as it was.
    if (IsKind<IQCW_UScriptStruct>(InField.get()))
    {
        Kind = ETypeDependencyKind::Struct;
    }
    else if (const auto Class = CachedPointerCast<const IQCW_UClass>(InField))
    {
        Kind = Class->HasAnyClassFlags(ClassFlags::Interface) ? ETypeDependencyKind::Interface
                                                              : ETypeDependencyKind::Class;
    }

    // Native types get every text now; any other type is only marked unresolved and keeps its
    // field for later.
    if (InField->IsNative())
    {
        IQCW_OstrelEngine& Engine = *GSharedHostEngine;
        // "/Script/<Module>.<Type>"
        const std::wstring StructPathName = Engine.GetPackageName(std::shared_ptr<const IQCW_UObject>(InField));
        // With the prefix chopped, "MyModule.MyType" splits at its dot (index 8) into the module
        // "MyModule".
        const std::wstring Name = StringUtilities::RightChop(StructPathName, ScriptPrefixLength);
        const std::size_t Dot = Name.find(L'.');
        // A name with no dot would give no module, and one starting with a dot an empty one, so
        // both are refused.
        if (Dot == std::wstring::npos || Dot == 0)
        {
            ReportAndThrow<TypeDependencyInfoException>(L"Field, %s must have a file suffix.", Name.c_str());
        }

        const QRFY_FString IncludeText = NativeIncludeTextOf(*InField);

        ModuleName = QRFY_FString(Name.substr(0, Dot));
        IncludePath = IncludeText.GetData();
        // The match ignores case; the module and type names are still filled for such a type.
        if (IncludeText.EndsWith(L"NoExportTypes.h", ESearchCase::IgnoreCase))
        {
            // Declared in the engine's no-export header: nothing to include.
            IncludePath.clear();
        }
        // A native type keeps the name the engine gives it (as ContextHelpers::GetCppTypeName names it).
        QRFY_FString TypeName;
        GetEngineCppTypeName(InField, false, TypeName);
        CPPTypeName = TypeName.GetData();
        // This runs after ModuleName is set because it reads it, and it may throw once the other
        // texts are already written.
        FillHeaderPath(*this, Engine, IncludeText, bHeaderMayBeMissing);
    }
    else
    {
        Unresolved = 1;
        UnresolvedField = InField;
    }

    // These are set only after every check has passed, so a refused field leaves them unchanged.
    ContainerArgumentIndex = InContainerArgumentIndex;
    Field = std::move(InField);
}

std::wstring TypeDependencyInfo::GetForwardDeclaration() const
{
    // An unresolved record has no CPPTypeName yet, so asking is an error rather than an empty
    // declaration.
    if (Unresolved != 0)
    {
        ReportAndThrow<TypeDependencyInfoException>(
            L"Type dependency being asked for its forward declaration before it's resolved.");
    }
    switch (Kind)
    {
    case ETypeDependencyKind::Enum:
        return StringUtilities::Printf(L"enum class %s : uint8;", CPPTypeName.c_str());
    case ETypeDependencyKind::Struct:
        return StringUtilities::Printf(L"struct %s;", CPPTypeName.c_str());
    case ETypeDependencyKind::Class:
        return StringUtilities::Printf(L"class %s;", CPPTypeName.c_str());
    case ETypeDependencyKind::Interface:
        // The "U" class name declares the "I" interface.
        return StringUtilities::Printf(L"class I%s;", StringUtilities::RightChop(CPPTypeName, 1).c_str());
    }
    // This is reached only for a Kind value outside the four enumerators.
    ReportAndThrow<TypeDependencyInfoException>(L"Type dependency could not resolve forward declaration.");
}

std::wstring TypeDependencyInfo::GetFullTypeName() const
{
    if (Unresolved != 0)
    {
        ReportAndThrow<TypeDependencyInfoException>(
            L"Type dependency being asked for a type name before it's resolved.");
    }
    // A native type (no UnresolvedField) and a converted enum or struct use the name bare.
    if (!UnresolvedField || IsKind<IQCW_UUserDefinedEnum>(UnresolvedField.get()) ||
        IsKind<IQCW_UUserDefinedStruct>(UnresolvedField.get()))
    {
        return CPPTypeName;
    }
    // Any other converted field must be a Blueprint generated class, whose name is wrapped by how
    // a member holds it.
    const auto* GeneratedClass = dynamic_cast<const IQCW_UBlueprintGeneratedClass*>(UnresolvedField.get());
    if (GeneratedClass == nullptr)
    {
        ReportAndThrow<TypeDependencyInfoException>(L"Type dependency could not resolve type name.");
    }
    if (GeneratedClass->HasAnyClassFlags(ClassFlags::Interface))
    {
        // For example, "UMyInterface" gives "TScriptInterface<IMyInterface>".
        return StringUtilities::Printf(L"TScriptInterface<I%s>", StringUtilities::RightChop(CPPTypeName, 1).c_str());
    }
    // A name already written as a class reference is returned as it is, without a second wrapper.
    if (QRFY_FString(CPPTypeName).StartsWith(L"TSubclassOf<", ESearchCase::IgnoreCase))
    {
        return CPPTypeName;
    }
    // Any other class becomes an object pointer, so "AMyActor" gives "TObjectPtr<AMyActor>".
    return StringUtilities::Printf(L"TObjectPtr<%s>", CPPTypeName.c_str());
}
} // namespace Quorify
