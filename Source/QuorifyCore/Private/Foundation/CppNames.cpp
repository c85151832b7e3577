// Rules for C++ names: keywords, why a text is no identifier or file name, and the C++ names of engine types.

#include "Foundation/CppNames.h"

#include "Foundation/CachedCast.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Objects.h"
#include "QuorifyCoreExceptions.h"
#include "TextConversion.h"

#include <algorithm>
#include <set>
#include <string>

namespace Quorify
{
bool IsCppKeyword(std::wstring_view Word)
{
    // The keywords of C++20 and the alternative tokens: no identifier may spell one.
    static const std::set<std::wstring_view> Keywords{
        L"alignas",      L"alignof",      L"and",         L"and_eq",       L"asm",
        L"auto",         L"bitand",       L"bitor",       L"bool",         L"break",
        L"case",         L"catch",        L"char",        L"char8_t",      L"char16_t",
        L"char32_t",     L"class",        L"compl",       L"concept",      L"const",
        L"consteval",    L"constexpr",    L"constinit",   L"const_cast",   L"continue",
        L"co_await",     L"co_return",    L"co_yield",    L"decltype",     L"default",
        L"delete",       L"do",           L"double",      L"dynamic_cast", L"else",
        L"enum",         L"explicit",     L"export",      L"extern",       L"false",
        L"float",        L"for",          L"friend",      L"goto",         L"if",
        L"inline",       L"int",          L"long",        L"mutable",      L"namespace",
        L"new",          L"noexcept",     L"not",         L"not_eq",       L"nullptr",
        L"operator",     L"or",           L"or_eq",       L"private",      L"protected",
        L"public",       L"register",     L"reinterpret_cast", L"requires", L"return",
        L"short",        L"signed",       L"sizeof",      L"static",       L"static_assert",
        L"static_cast",  L"struct",       L"switch",      L"template",     L"this",
        L"thread_local", L"throw",        L"true",        L"try",          L"typedef",
        L"typeid",       L"typename",     L"union",       L"unsigned",     L"using",
        L"virtual",      L"void",         L"volatile",    L"wchar_t",      L"while",
        L"xor",          L"xor_eq"};
    return Keywords.contains(Word);
}

const wchar_t* WhyNotCppIdentifier(std::wstring_view Text)
{
    if (Text.empty())
    {
        return L"it is empty";
    }
    for (const wchar_t Character : Text)
    {
        if (!IsCppIdentifierChar(Character))
        {
            return L"it may hold only ASCII letters, digits and underscores";
        }
    }
    if (Text[0] >= L'0' && Text[0] <= L'9')
    {
        return L"it cannot start with a digit";
    }
    if (IsCppKeyword(Text))
    {
        return L"it is a C++ keyword";
    }
    return nullptr;
}
const wchar_t* WhyNotFileName(std::wstring_view Text)
{
    for (const wchar_t Character : Text)
    {
        if (Character == L'"' || Character < 0x20 || Character == 0x7F)
        {
            return L"it holds a double quote or a control character";
        }
    }
    // The files are made in the output folder itself: a name that reaches another folder would write there.
    if (Text.find_first_of(L"/\\") != std::wstring_view::npos)
    {
        return L"it holds a path separator";
    }
    if (Text.find(L"..") != std::wstring_view::npos)
    {
        return L"it holds \"..\"";
    }
    static_assert(MaxOutputFileNameBytes == 243, "the reason below names the limit");
    if (WideToUtf8(std::wstring(Text)).size() > MaxOutputFileNameBytes)
    {
        return L"it is longer than the file system takes: at most 243 bytes, as the engine adds \".generated.h\"";
    }
    return nullptr;
}

bool IsEngineDeclaredName(std::wstring_view Name)
{
    static const std::set<std::wstring_view> Names{
        // Types of the engine's core and of the engine classes generated code derives from or refers to.
        L"int8", L"int16", L"int32", L"int64", L"uint8", L"uint16", L"uint32", L"uint64", L"ANSICHAR", L"TCHAR",
        L"WIDECHAR", L"UTF8CHAR", L"FString", L"FName", L"FText", L"EName", L"TPair", L"TArray", L"TSet", L"TMap",
        L"FVector", L"FVector2D", L"FVector4", L"FIntPoint", L"FIntVector", L"FRotator", L"FQuat", L"FTransform",
        L"FLinearColor", L"FColor", L"FGuid", L"FDateTime", L"FTimespan", L"UObject", L"UClass", L"UStruct",
        L"UScriptStruct", L"UEnum", L"UFunction", L"UPackage", L"UWorld", L"UInterface", L"TObjectPtr",
        L"TWeakObjectPtr", L"TSubclassOf", L"TScriptInterface", L"TSoftObjectPtr", L"TSoftClassPtr",
        L"FSoftObjectPath", L"FSoftClassPath", L"FObjectInitializer", L"FLifetimeProperty", L"ELifetimeCondition",
        L"AActor", L"APawn", L"UActorComponent", L"USceneComponent", L"UPrimitiveComponent", L"UArrowComponent",
        L"UStaticMeshComponent", L"UStaticMesh", L"UDataTable", L"FTableRowBase", L"FHitResult", L"UUserWidget",
        L"EAttachmentRule", L"FAttachmentTransformRules",
        // What the reflection macros declare in every class or struct.
        L"Super", L"ThisClass", L"WithinClass", L"StaticClass", L"StaticStruct", L"StaticEnum", L"StaticPackage",
        L"StaticClassFlags", L"StaticClassCastFlags", L"StaticConfigName", L"GetPrivateStaticClass",
        L"__DefaultConstructor", L"__VTableCtorCaller",
        // Macros of the engine's headers and of the C library that generated code includes.
        L"TEXT", L"check", L"checkf", L"checkSlow", L"checkNoEntry", L"verify", L"verifyf", L"ensure",
        L"ensureMsgf", L"ensureAlways", L"UCLASS", L"USTRUCT", L"UENUM", L"UINTERFACE", L"UPROPERTY", L"UFUNCTION",
        L"UPARAM", L"UMETA", L"UDELEGATE", L"GENERATED_BODY", L"GENERATED_UCLASS_BODY", L"GENERATED_USTRUCT_BODY",
        L"GENERATED_UINTERFACE_BODY", L"GENERATED_IINTERFACE_BODY", L"NSLOCTEXT", L"LOCTEXT", L"INVTEXT",
        L"LOCTABLE", L"DOREPLIFETIME", L"DOREPLIFETIME_CONDITION", L"CURRENT_FILE_ID", L"PI", L"SMALL_NUMBER",
        L"KINDA_SMALL_NUMBER", L"BIG_NUMBER", L"INDEX_NONE", L"NULL", L"assert", L"errno", L"EOF", L"INFINITY",
        L"NAN"};
    if (Names.contains(Name))
    {
        return true;
    }
    // Families of macros: the delegate declarations, and each module's export macro ("SAMPLE_API").
    if (Name.starts_with(L"DECLARE_DYNAMIC_") || Name.starts_with(L"DECLARE_DELEGATE") ||
        Name.starts_with(L"DECLARE_MULTICAST_DELEGATE"))
    {
        return true;
    }
    return Name.size() > 4 && Name.ends_with(L"_API") &&
           std::all_of(Name.begin(), Name.end(), [](wchar_t Character) {
               return (Character >= L'A' && Character <= L'Z') || (Character >= L'0' && Character <= L'9') ||
                      Character == L'_';
           });
}

QRFY_FString FilterCppIdentifierChars(const QRFY_FString& Name)
{
    std::wstring Filtered;
    for (const wchar_t Character : Name.GetData())
    {
        if (IsCppIdentifierChar(Character))
        {
            Filtered.push_back(Character);
        }
    }
    return QRFY_FString(std::move(Filtered));
}

void RemoveTrailingPf(QRFY_FString& Name)
{
    if (Name.EndsWith(L"__pf", ESearchCase::IgnoreCase))
    {
        Name.LeftChopInline(4);
    }
}

bool GetEngineCppTypeName(const std::shared_ptr<IQCW_UObject>& Object, bool InterfacePrefixI, QRFY_FString& OutName)
{
    QRFY_FString CppName;
    const std::shared_ptr<IQCW_UClass> AsClass = CachedPointerCast<IQCW_UClass>(Object);
    const std::shared_ptr<IQCW_UScriptStruct> AsScriptStruct = CachedPointerCast<IQCW_UScriptStruct>(Object);
    if (AsClass || AsScriptStruct)
    {
        if (AsClass && AsClass->IsInterface())
        {
            if (!AsClass->IsChildOfInterface())
            {
                ReportAndThrow<StructConversionContextException>(
                    L"Name generation was passed an interface that is not a proper child");
            }
            // Interfaces are neither cached nor numbered, so that the "I" and "U" types match each other exactly;
            // their names are still filtered to identifier characters.
            QRFY_FString InterfaceName = FilterCppIdentifierChars(QRFY_FString(AsClass->GetName()));
            if (InterfaceName.IsEmpty())
            {
                InterfaceName = QRFY_FString(InvalidCppIdentifierBase);
            }
            CppName = QRFY_FString::Printf(L"%s%s", InterfacePrefixI ? L"I" : L"U", *InterfaceName);
        }
        else
        {
            const std::shared_ptr<IQCW_UStruct> AsStruct = CachedPointerCast<IQCW_UStruct>(Object);
            if (!AsStruct)
            {
                ReportAndThrow<StructConversionContextException>(
                    L"Name generation was passed a struct that is not a proper child");
            }
            if (!AsStruct->IsNative())
            {
                return false;
            }
            // The struct's type prefix and its name; a host without a prefix text gives the name alone.
            const wchar_t* Prefix = AsStruct->GetPrefixCPP();
            CppName = QRFY_FString::Printf(L"%s%s", Prefix ? Prefix : L"", AsStruct->GetName().c_str());
        }
    }
    else if (Object->IsNative())
    {
        CppName = QRFY_FString(Object->GetName());
    }
    else
    {
        return false;
    }
    RemoveTrailingPf(CppName);
    OutName = std::move(CppName);
    return true;
}
} // namespace Quorify
