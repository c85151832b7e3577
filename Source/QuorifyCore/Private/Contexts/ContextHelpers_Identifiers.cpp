// Unique C++ identifiers for host names: filtering, duplicate suffixes, the name caches, properties and type names.

#include "Contexts/ContextHelpers.h"

#include "Foundation/CppNames.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "QuorifyCoreExceptions.h"

#include <set>
#include <string>

namespace Quorify
{
namespace
{
// Name followed by "_DUPLICATE_" and the counter, which then advances.
QRFY_FString FormatInvalidVariableName(const QRFY_FString& Name)
{
    return QRFY_FString::Printf(L"%ls_DUPLICATE_%llu", *Name, GUniqueNameCounter++);
}

// The name of an enum's implicit maximum, its last enumerator.
constexpr const wchar_t* MaxEnumeratorName = L"MAX";
} // namespace

bool ContextHelpers::IsValidCppIdentifierChar(wchar_t Character)
{
    return IsCppIdentifierChar(Character);
}

QRFY_FString ContextHelpers::MakeDuplicateName(const QRFY_FString& Name)
{
    return FormatInvalidVariableName(Name);
}

QRFY_TArray<QRFY_FString> ContextHelpers::GetEnumeratorIdentifiers(
    const IQCW_UEnum& Enum, std::vector<std::pair<QRFY_FString, QRFY_FString>>* OutRenamed)
{
    const int32_t Count = Enum.NumEnums();
    QRFY_TArray<QRFY_FString> Names;
    // Names an enumerator may not take as it is: the implicit maximum's, and the base of unusable names, which is
    // always numbered.
    std::set<std::wstring> Taken{MaxEnumeratorName, InvalidCppIdentifierBase};
    uint64_t Duplicates = 0;
    for (int32_t Index = 0; Index < Count - 1; ++Index)
    {
        const QRFY_FString DisplayText(Enum.GetAuthoredNameStringByIndex(Index));
        const QRFY_FString Filtered = FilterCppIdentifierChars(DisplayText);
        // Unusable texts are numbered here, not by the pass's counter: every question gets the same answer.
        QRFY_FString Name = GUniqueNameCache.contains(DisplayText.GetData()) ||
                                    (!Filtered.IsEmpty() && !IsCppKeyword(Filtered.GetData()))
                                ? GetCppIdentifier(DisplayText, false, 1)
                                : QRFY_FString(InvalidCppIdentifierBase);
        if (IsCppKeyword(Name.GetData()))
        {
            Name = QRFY_FString(InvalidCppIdentifierBase);
        }
        const QRFY_FString Unchanged = Name;
        while (Taken.contains(Name.GetData()) || IsEngineDeclaredName(Name.GetData()))
        {
            Name = QRFY_FString::Printf(L"%ls_DUPLICATE_%llu", *Name, Duplicates++);
        }
        if (OutRenamed != nullptr && Unchanged != QRFY_FString(InvalidCppIdentifierBase) && Unchanged != Name)
        {
            OutRenamed->emplace_back(Unchanged, Name);
        }
        Taken.insert(Name.GetData());
        Names.Add(Name);
    }
    if (Count > 0)
    {
        Names.Add(QRFY_FString(MaxEnumeratorName));
    }
    return Names;
}

void ContextHelpers::ResetUniqueNames()
{
    GUniqueNameCounter = 0;
    GUniqueNameCache.clear();
    GUniqueTypeNameCache.clear();
}

QRFY_FString ContextHelpers::EnsureUniqueCppIdentifier(QRFY_FString Name, bool Deprecated, const wchar_t* Prefix,
                                                       int32_t SkipRegistration, bool IsTypeName)
{
    if (Name.IsEmpty())
    {
        return FormatInvalidVariableName(InvalidCppIdentifierBase);
    }

    // One host name yields one identifier per pass, whatever else is asked.
    UniqueNameCache& Cache = IsTypeName ? GUniqueTypeNameCache : GUniqueNameCache;
    if (const std::wstring* Cached = Cache.Find(Name.GetData()))
    {
        return QRFY_FString(*Cached);
    }

    QRFY_FString Ret = FilterCppIdentifierChars(Name);
    if (Ret.IsEmpty())
    {
        Ret = FormatInvalidVariableName(InvalidCppIdentifierBase);
    }
    else
    {
        if (Prefix != nullptr)
        {
            Ret.InsertAt(0, Prefix);
        }
        if (Deprecated)
        {
            Ret.Append(L"_DEPRECATED");
        }
        if (IsCppKeyword(Ret.GetData()))
        {
            Ret = FormatInvalidVariableName(InvalidCppIdentifierBase);
        }
    }

    if (SkipRegistration == 0)
    {
        // A member named like what the engine's code declares (its types, the names the reflection macros declare in
        // every class, its macros) would not compile, or would change what that code means: it is a clash too.
        if (!IsTypeName && IsEngineDeclaredName(Ret.GetData()))
        {
            Ret = FormatInvalidVariableName(Ret);
        }
        // Each clash adds another suffix; the scan repeats until the candidate is free. A member is also kept apart
        // from the types: "FHinge FHinge;" does not compile.
        while (Cache.Clashes(Ret.GetData()) || (!IsTypeName && GUniqueTypeNameCache.Clashes(Ret.GetData())))
        {
            Ret = FormatInvalidVariableName(Ret);
        }
        Cache.Register(Name.GetData(), Ret.GetData());
    }
    return Ret;
}

QRFY_FString ContextHelpers::GetCppIdentifier(const QRFY_FString& Name, bool Deprecated, int32_t SkipRegistration)
{
    QRFY_FString VarName = EnsureUniqueCppIdentifier(Name, Deprecated, nullptr, SkipRegistration);
    RemoveTrailingPf(VarName);
    // The cache keeps the text without this underscore, so the same host name always ends up the same.
    if (!VarName.IsEmpty() && VarName[0] >= L'0' && VarName[0] <= L'9')
    {
        VarName.InsertAt(0, L"_");
    }
    return VarName;
}

QRFY_FString ContextHelpers::GetCppPropertyName(const IQCW_FProperty& Property, int32_t SkipRegistration,
                                                bool ForceGeneration)
{
    const std::shared_ptr<IQCW_UStruct> Owner = Property.GetOwnerStruct();

    // A parameter of a type's function is always named here. It is named apart from the members its class inherits
    // where the class's context knows their C++ names (BlueprintConversionContext::FillFunctions), never in the
    // pass-wide cache: a variable of that name elsewhere keeps its own.
    const bool IsParameter =
        IsKind<IQCW_UFunction>(Owner.get()) && CachedPointerCast<IQCW_UStruct>(Owner->GetOuter()) != nullptr;

    const bool Generate = Owner && (IsKind<IQCW_UBlueprintGeneratedClass>(Owner.get()) || !Owner->IsNative() ||
                                    ForceGeneration || IsParameter);
    if (!Generate)
    {
        return QRFY_FString(Property.GetNameCPP());
    }

    QRFY_FString PropertyName(Property.GetName());
    if (IsKind<IQCW_UUserDefinedStruct>(Owner.get()))
    {
        ChopGuidInline(PropertyName);
    }
    return GetCppIdentifier(PropertyName, Property.HasAnyPropertyFlags(PropertyFlags::Deprecated), SkipRegistration);
}

QRFY_FString ContextHelpers::GetCppTypeName(std::shared_ptr<IQCW_UObject> Object, int32_t SkipRegistration,
                                            bool InterfacePrefixI)
{
    if (!Object)
    {
        ReportAndThrow<StructConversionContextException>(L"Name generation was passed a null object");
    }

    // The engine's own types keep the names it gives them; user-defined enums are generated, native or not.
    QRFY_FString CppName;
    if (!IsKind<IQCW_UUserDefinedEnum>(Object.get()) && GetEngineCppTypeName(Object, InterfacePrefixI, CppName))
    {
        return CppName;
    }
    if (IsKind<IQCW_UUserDefinedEnum>(Object.get()))
    {
        CppName = EnsureUniqueCppIdentifier(QRFY_FString(Object->GetName()), false, L"E", SkipRegistration, true);
    }
    else if (IsKind<IQCW_UClass>(Object.get()) || IsKind<IQCW_UScriptStruct>(Object.get()))
    {
        // A struct of its own: GetEngineCppTypeName has refused any other.
        const std::shared_ptr<IQCW_UStruct> AsStruct = CachedPointerCast<IQCW_UStruct>(Object);
        CppName = EnsureUniqueCppIdentifier(QRFY_FString(AsStruct->GetName()), false, AsStruct->GetPrefixCPP(),
                                            SkipRegistration, true);
    }
    else
    {
        CppName = EnsureUniqueCppIdentifier(QRFY_FString(Object->GetName()), false, nullptr, SkipRegistration);
    }

    RemoveTrailingPf(CppName);
    // A generated name (a function's, which takes no prefix) starts with a letter or '_', as a member's does.
    if (!CppName.IsEmpty() && CppName[0] >= L'0' && CppName[0] <= L'9')
    {
        CppName.InsertAt(0, L"_");
    }
    return CppName;
}
} // namespace Quorify
