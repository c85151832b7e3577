// Rules for C++ names: keywords, why a text is no identifier or file name, and the C++ names of engine types.

#include "Foundation/CppNames.h"

#include "Foundation/CaseFold.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_CachedCast.h"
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

bool IsWindowsDeviceName(std::wstring_view Text)
{
    // Windows reads a name as a device by the part before its first dot, without the blanks that end that part, in
    // any letter case; the superscript digits one to three count as digits there.
    std::wstring_view Stem = Text.substr(0, Text.find(L'.'));
    while (!Stem.empty() && Stem.back() == L' ')
    {
        Stem.remove_suffix(1);
    }
    const std::wstring Folded = FoldedCase(Stem);
    if (Folded == L"con" || Folded == L"prn" || Folded == L"aux" || Folded == L"nul")
    {
        return true;
    }
    if (Folded.size() != 4 || (!Folded.starts_with(L"com") && !Folded.starts_with(L"lpt")))
    {
        return false;
    }
    const wchar_t Digit = Folded[3];
    return (Digit >= L'0' && Digit <= L'9') || Digit == L'\u00b9' || Digit == L'\u00b2' || Digit == L'\u00b3';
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
    // The editor's main platform is Windows: its file names take none of these characters (":" opens a stream of the
    // file instead), nor end in a dot or a blank, which Windows drops, and a device name stands for the device
    // whatever extension follows it.
    if (Text.find_first_of(L"<>:|?*") != std::wstring_view::npos)
    {
        return L"it holds one of < > : | ? *, which Windows does not take in a file name";
    }
    if (!Text.empty() && (Text.back() == L'.' || Text.back() == L' '))
    {
        return L"it ends in a dot or a blank, which Windows drops from a file name";
    }
    if (IsWindowsDeviceName(Text))
    {
        return L"Windows reserves it for a device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9), also before an "
               L"extension";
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
        // Macros of the engine's headers, and of <cmath>.
        L"TEXT", L"check", L"checkf", L"checkSlow", L"checkNoEntry", L"verify", L"verifyf", L"ensure",
        L"ensureMsgf", L"ensureAlways", L"UCLASS", L"USTRUCT", L"UENUM", L"UINTERFACE", L"UPROPERTY", L"UFUNCTION",
        L"UPARAM", L"UMETA", L"UDELEGATE", L"GENERATED_BODY", L"GENERATED_UCLASS_BODY", L"GENERATED_USTRUCT_BODY",
        L"GENERATED_UINTERFACE_BODY", L"GENERATED_IINTERFACE_BODY", L"NSLOCTEXT", L"LOCTEXT", L"INVTEXT",
        L"LOCTABLE", L"DOREPLIFETIME", L"DOREPLIFETIME_CONDITION", L"CURRENT_FILE_ID", L"PI", L"SMALL_NUMBER",
        L"KINDA_SMALL_NUMBER", L"BIG_NUMBER", L"INDEX_NONE", L"INFINITY", L"NAN"};
    // Every macro of the C library headers the engine's core header reaches, each a complete list: those the
    // standard names and those the C library of a Linux build adds to the same headers (a build of the engine for
    // Linux meets them). A function-like one is listed too: a function of its name would call it.
    static const std::set<std::wstring_view> StandardLibraryMacros{
        // <cstdint>: the limits of the integer types, and the constant macros (function-like).
        L"INT16_C", L"INT16_MAX", L"INT16_MIN", L"INT16_WIDTH", L"INT32_C", L"INT32_MAX", L"INT32_MIN", L"INT32_WIDTH",
        L"INT64_C", L"INT64_MAX", L"INT64_MIN", L"INT64_WIDTH", L"INT8_C", L"INT8_MAX", L"INT8_MIN", L"INT8_WIDTH",
        L"INTMAX_C", L"INTMAX_MAX", L"INTMAX_MIN", L"INTMAX_WIDTH", L"INTPTR_MAX", L"INTPTR_MIN", L"INTPTR_WIDTH",
        L"INT_FAST16_MAX", L"INT_FAST16_MIN", L"INT_FAST16_WIDTH", L"INT_FAST32_MAX", L"INT_FAST32_MIN",
        L"INT_FAST32_WIDTH", L"INT_FAST64_MAX", L"INT_FAST64_MIN", L"INT_FAST64_WIDTH", L"INT_FAST8_MAX",
        L"INT_FAST8_MIN", L"INT_FAST8_WIDTH", L"INT_LEAST16_MAX", L"INT_LEAST16_MIN", L"INT_LEAST16_WIDTH",
        L"INT_LEAST32_MAX", L"INT_LEAST32_MIN", L"INT_LEAST32_WIDTH", L"INT_LEAST64_MAX", L"INT_LEAST64_MIN",
        L"INT_LEAST64_WIDTH", L"INT_LEAST8_MAX", L"INT_LEAST8_MIN", L"INT_LEAST8_WIDTH", L"PTRDIFF_MAX", L"PTRDIFF_MIN",
        L"PTRDIFF_WIDTH", L"SIG_ATOMIC_MAX", L"SIG_ATOMIC_MIN", L"SIG_ATOMIC_WIDTH", L"SIZE_MAX", L"SIZE_WIDTH",
        L"UINT16_C", L"UINT16_MAX", L"UINT16_WIDTH", L"UINT32_C", L"UINT32_MAX", L"UINT32_WIDTH", L"UINT64_C",
        L"UINT64_MAX", L"UINT64_WIDTH", L"UINT8_C", L"UINT8_MAX", L"UINT8_WIDTH", L"UINTMAX_C", L"UINTMAX_MAX",
        L"UINTMAX_WIDTH", L"UINTPTR_MAX", L"UINTPTR_WIDTH", L"UINT_FAST16_MAX", L"UINT_FAST16_WIDTH",
        L"UINT_FAST32_MAX", L"UINT_FAST32_WIDTH", L"UINT_FAST64_MAX", L"UINT_FAST64_WIDTH", L"UINT_FAST8_MAX",
        L"UINT_FAST8_WIDTH", L"UINT_LEAST16_MAX", L"UINT_LEAST16_WIDTH", L"UINT_LEAST32_MAX", L"UINT_LEAST32_WIDTH",
        L"UINT_LEAST64_MAX", L"UINT_LEAST64_WIDTH", L"UINT_LEAST8_MAX", L"UINT_LEAST8_WIDTH", L"WCHAR_MAX",
        L"WCHAR_MIN", L"WCHAR_WIDTH", L"WINT_MAX", L"WINT_MIN", L"WINT_WIDTH",
        // <climits>: the limits of the integer types, and the system limits the C library adds there.
        L"AIO_PRIO_DELTA_MAX", L"BC_BASE_MAX", L"BC_DIM_MAX", L"BC_SCALE_MAX", L"BC_STRING_MAX", L"BOOL_MAX",
        L"BOOL_WIDTH", L"CHARCLASS_NAME_MAX", L"CHAR_BIT", L"CHAR_MAX", L"CHAR_MIN", L"CHAR_WIDTH", L"COLL_WEIGHTS_MAX",
        L"DELAYTIMER_MAX", L"EXPR_NEST_MAX", L"HOST_NAME_MAX", L"INT_MAX", L"INT_MIN", L"INT_WIDTH", L"IOV_MAX",
        L"LINE_MAX", L"LLONG_MAX", L"LLONG_MIN", L"LLONG_WIDTH", L"LOGIN_NAME_MAX", L"LONG_BIT", L"LONG_LONG_MAX",
        L"LONG_LONG_MIN", L"LONG_MAX", L"LONG_MIN", L"LONG_WIDTH", L"MAX_CANON", L"MAX_INPUT", L"MB_LEN_MAX",
        L"MQ_PRIO_MAX", L"NAME_MAX", L"NGROUPS_MAX", L"NL_ARGMAX", L"NL_LANGMAX", L"NL_MSGMAX", L"NL_NMAX",
        L"NL_SETMAX", L"NL_TEXTMAX", L"NZERO", L"PATH_MAX", L"PIPE_BUF", L"PTHREAD_DESTRUCTOR_ITERATIONS",
        L"PTHREAD_KEYS_MAX", L"PTHREAD_STACK_MIN", L"RE_DUP_MAX", L"RTSIG_MAX", L"SCHAR_MAX", L"SCHAR_MIN",
        L"SCHAR_WIDTH", L"SEM_VALUE_MAX", L"SHRT_MAX", L"SHRT_MIN", L"SHRT_WIDTH", L"SSIZE_MAX", L"TTY_NAME_MAX",
        L"UCHAR_MAX", L"UCHAR_WIDTH", L"UINT_MAX", L"UINT_WIDTH", L"ULLONG_MAX", L"ULLONG_WIDTH", L"ULONG_LONG_MAX",
        L"ULONG_MAX", L"ULONG_WIDTH", L"USHRT_MAX", L"USHRT_WIDTH", L"WORD_BIT", L"XATTR_LIST_MAX", L"XATTR_NAME_MAX",
        L"XATTR_SIZE_MAX",
        // <cfloat>.
        L"DBL_DECIMAL_DIG", L"DBL_DIG", L"DBL_EPSILON", L"DBL_HAS_SUBNORM", L"DBL_MANT_DIG", L"DBL_MAX",
        L"DBL_MAX_10_EXP", L"DBL_MAX_EXP", L"DBL_MIN", L"DBL_MIN_10_EXP", L"DBL_MIN_EXP", L"DBL_TRUE_MIN",
        L"DECIMAL_DIG", L"FLT_DECIMAL_DIG", L"FLT_DIG", L"FLT_EPSILON", L"FLT_EVAL_METHOD", L"FLT_HAS_SUBNORM",
        L"FLT_MANT_DIG", L"FLT_MAX", L"FLT_MAX_10_EXP", L"FLT_MAX_EXP", L"FLT_MIN", L"FLT_MIN_10_EXP", L"FLT_MIN_EXP",
        L"FLT_RADIX", L"FLT_ROUNDS", L"FLT_TRUE_MIN", L"LDBL_DECIMAL_DIG", L"LDBL_DIG", L"LDBL_EPSILON",
        L"LDBL_HAS_SUBNORM", L"LDBL_MANT_DIG", L"LDBL_MAX", L"LDBL_MAX_10_EXP", L"LDBL_MAX_EXP", L"LDBL_MIN",
        L"LDBL_MIN_10_EXP", L"LDBL_MIN_EXP", L"LDBL_TRUE_MIN",
        // <cstdio>.
        L"BUFSIZ", L"EOF", L"FILENAME_MAX", L"FOPEN_MAX", L"L_ctermid", L"L_cuserid", L"L_tmpnam", L"NULL", L"P_tmpdir",
        L"RENAME_EXCHANGE", L"RENAME_NOREPLACE", L"RENAME_WHITEOUT", L"SEEK_CUR", L"SEEK_DATA", L"SEEK_END",
        L"SEEK_HOLE", L"SEEK_SET", L"TMP_MAX", L"_IOFBF", L"_IOLBF", L"_IONBF", L"stderr", L"stdin", L"stdout",
        // <cerrno>: errno and the error numbers.
        L"E2BIG", L"EACCES", L"EADDRINUSE", L"EADDRNOTAVAIL", L"EADV", L"EAFNOSUPPORT", L"EAGAIN", L"EALREADY",
        L"EBADE", L"EBADF", L"EBADFD", L"EBADMSG", L"EBADR", L"EBADRQC", L"EBADSLT", L"EBFONT", L"EBUSY", L"ECANCELED",
        L"ECHILD", L"ECHRNG", L"ECOMM", L"ECONNABORTED", L"ECONNREFUSED", L"ECONNRESET", L"EDEADLK", L"EDEADLOCK",
        L"EDESTADDRREQ", L"EDOM", L"EDOTDOT", L"EDQUOT", L"EEXIST", L"EFAULT", L"EFBIG", L"EHOSTDOWN", L"EHOSTUNREACH",
        L"EHWPOISON", L"EIDRM", L"EILSEQ", L"EINPROGRESS", L"EINTR", L"EINVAL", L"EIO", L"EISCONN", L"EISDIR",
        L"EISNAM", L"EKEYEXPIRED", L"EKEYREJECTED", L"EKEYREVOKED", L"EL2HLT", L"EL2NSYNC", L"EL3HLT", L"EL3RST",
        L"ELIBACC", L"ELIBBAD", L"ELIBEXEC", L"ELIBMAX", L"ELIBSCN", L"ELNRNG", L"ELOOP", L"EMEDIUMTYPE", L"EMFILE",
        L"EMLINK", L"EMSGSIZE", L"EMULTIHOP", L"ENAMETOOLONG", L"ENAVAIL", L"ENETDOWN", L"ENETRESET", L"ENETUNREACH",
        L"ENFILE", L"ENOANO", L"ENOBUFS", L"ENOCSI", L"ENODATA", L"ENODEV", L"ENOENT", L"ENOEXEC", L"ENOKEY", L"ENOLCK",
        L"ENOLINK", L"ENOMEDIUM", L"ENOMEM", L"ENOMSG", L"ENONET", L"ENOPKG", L"ENOPROTOOPT", L"ENOSPC", L"ENOSR",
        L"ENOSTR", L"ENOSYS", L"ENOTBLK", L"ENOTCONN", L"ENOTDIR", L"ENOTEMPTY", L"ENOTNAM", L"ENOTRECOVERABLE",
        L"ENOTSOCK", L"ENOTSUP", L"ENOTTY", L"ENOTUNIQ", L"ENXIO", L"EOPNOTSUPP", L"EOVERFLOW", L"EOWNERDEAD", L"EPERM",
        L"EPFNOSUPPORT", L"EPIPE", L"EPROTO", L"EPROTONOSUPPORT", L"EPROTOTYPE", L"ERANGE", L"EREMCHG", L"EREMOTE",
        L"EREMOTEIO", L"ERESTART", L"ERFKILL", L"EROFS", L"ESHUTDOWN", L"ESOCKTNOSUPPORT", L"ESPIPE", L"ESRCH",
        L"ESRMNT", L"ESTALE", L"ESTRPIPE", L"ETIME", L"ETIMEDOUT", L"ETOOMANYREFS", L"ETXTBSY", L"EUCLEAN", L"EUNATCH",
        L"EUSERS", L"EWOULDBLOCK", L"EXDEV", L"EXFULL", L"errno",
        // <cassert>.
        L"assert", L"assert_perror", L"NDEBUG"};
    if (Names.contains(Name) || StandardLibraryMacros.contains(Name))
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
