#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

// Printf-style formatting of wide text with the core's conventions: "%s" and "%ls" take a
// null-terminated wide string, "%d" a signed 32-bit integer, "%llu" an unsigned 64-bit integer,
// "%f" a double. A format written as a literal (or a constexpr text) is checked against the
// types and the count of its arguments when the project is compiled (CheckedFormat): a format
// that does not match them is a compile error naming the problem, so no line of generated code
// can be dropped by a slip in its format. A format made at run time goes through the explicitly
// named runtime entries (QRFY_FString::PrintfRuntimeFormat), which apply the same check and throw
// QRFY_FStringException on a mismatch instead of writing less. Before the C run time sees the
// arguments, every integer travels as a 64-bit value cut to the width its conversion names and
// "%s" becomes "%ls" (glibc reads a plain "%s" as narrow text).
namespace Quorify::PrintfDetail
{
enum class ArgumentKind : uint8_t
{
    Integer,
    Floating,
    WideText,
    Pointer
};

// One argument as the format translation sees it; integers carry their value so that the
// translation can cut it to the width of its conversion.
struct Argument
{
    ArgumentKind Kind = ArgumentKind::Integer;
    long long Integer = 0;
};

template <typename>
inline constexpr bool UnsupportedArgument = false;

template <typename T>
constexpr ArgumentKind KindOf()
{
    using Type = std::decay_t<T>;
    if constexpr (std::is_integral_v<Type> || std::is_enum_v<Type>)
    {
        return ArgumentKind::Integer;
    }
    else if constexpr (std::is_floating_point_v<Type>)
    {
        static_assert(!std::is_same_v<Type, long double>, "long double cannot be formatted");
        return ArgumentKind::Floating;
    }
    else if constexpr (std::is_same_v<Type, const wchar_t*> || std::is_same_v<Type, wchar_t*>)
    {
        return ArgumentKind::WideText;
    }
    else if constexpr (std::is_pointer_v<Type> && std::is_object_v<std::remove_pointer_t<Type>>)
    {
        static_assert(!std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Type>>, char>,
                      "narrow text cannot be formatted: pass wide text");
        return ArgumentKind::Pointer;
    }
    else
    {
        static_assert(UnsupportedArgument<Type>, "format arguments are numbers and pointers; pass an own "
                                                 "string through its operator*");
        return ArgumentKind::Pointer;
    }
}

// What a format can do wrong with its arguments.
enum class FormatProblem : uint8_t
{
    None,
    NoFormat,              // a null format
    TooFewArguments,       // a conversion without an argument left for it
    SurplusArguments,      // arguments left over after the last conversion
    ArgumentKindMismatch,  // a conversion whose argument is of another kind ("%d" given text)
    UnsupportedConversion, // "%n", "*", "%c", a trailing "%" and the like
};

constexpr bool IsFormatFlag(wchar_t Character)
{
    return Character == L'-' || Character == L'+' || Character == L' ' || Character == L'#' || Character == L'0' ||
           Character == L'\'';
}

constexpr bool IsFormatDigit(wchar_t Character)
{
    return Character >= L'0' && Character <= L'9';
}

// Reads Format as the formatter does and checks each conversion against the kind of its
// argument: integers for "%d %i %u %o %x %X" (any length), doubles for "%f %e %g %a" (no length
// or "l"), wide text for "%s" (no length or "l"), a pointer or wide text for "%p"; every
// argument must be used. Usable when compiling (CheckedFormat) and at run time.
constexpr FormatProblem CheckFormat(const wchar_t* Format, const ArgumentKind* Kinds, std::size_t Count)
{
    if (Format == nullptr)
    {
        return FormatProblem::NoFormat;
    }
    std::size_t Next = 0;
    const wchar_t* Cursor = Format;
    while (*Cursor != L'\0')
    {
        if (*Cursor++ != L'%')
        {
            continue;
        }
        if (*Cursor == L'%')
        {
            ++Cursor;
            continue;
        }
        while (IsFormatFlag(*Cursor))
        {
            ++Cursor;
        }
        while (IsFormatDigit(*Cursor))
        {
            ++Cursor;
        }
        if (*Cursor == L'.')
        {
            ++Cursor;
            while (IsFormatDigit(*Cursor))
            {
                ++Cursor;
            }
        }
        // 'w': wide (l, ll, j, z, t), 'n': narrower (h, hh), ' ': none.
        wchar_t Length = L' ';
        if ((Cursor[0] == L'h' && Cursor[1] == L'h') || (Cursor[0] == L'l' && Cursor[1] == L'l'))
        {
            Length = Cursor[0] == L'h' ? L'n' : L'w';
            Cursor += 2;
        }
        else if (*Cursor == L'h')
        {
            Length = L'n';
            ++Cursor;
        }
        else if (*Cursor == L'l' || *Cursor == L'j' || *Cursor == L'z' || *Cursor == L't')
        {
            Length = L'w';
            ++Cursor;
        }
        const wchar_t Conversion = *Cursor++;
        ArgumentKind Wanted = ArgumentKind::Integer;
        bool PointerTakesText = false;
        switch (Conversion)
        {
        case L'd':
        case L'i':
        case L'u':
        case L'o':
        case L'x':
        case L'X':
            break;
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            if (Length == L'n')
            {
                return FormatProblem::UnsupportedConversion;
            }
            Wanted = ArgumentKind::Floating;
            break;
        case L's':
            if (Length == L'n')
            {
                return FormatProblem::UnsupportedConversion;
            }
            Wanted = ArgumentKind::WideText;
            break;
        case L'p':
            if (Length != L' ')
            {
                return FormatProblem::UnsupportedConversion;
            }
            Wanted = ArgumentKind::Pointer;
            PointerTakesText = true;
            break;
        default:
            return FormatProblem::UnsupportedConversion;
        }
        if (Next >= Count)
        {
            return FormatProblem::TooFewArguments;
        }
        const ArgumentKind Given = Kinds[Next++];
        if (Given != Wanted && !(PointerTakesText && Given == ArgumentKind::WideText))
        {
            return FormatProblem::ArgumentKindMismatch;
        }
    }
    return Next == Count ? FormatProblem::None : FormatProblem::SurplusArguments;
}

// Not constexpr: a call to one of these while a format is checked at compile time stops the
// compile, and the compiler's message names the function, which names the problem.
void FormatHasNoText();
void FormatHasTooFewArguments();
void FormatHasSurplusArguments();
void FormatConversionDoesNotMatchItsArgument();
void FormatUsesAnUnsupportedConversion();

constexpr void StopCompileOn(FormatProblem Problem)
{
    switch (Problem)
    {
    case FormatProblem::None:
        return;
    case FormatProblem::NoFormat:
        FormatHasNoText();
        return;
    case FormatProblem::TooFewArguments:
        FormatHasTooFewArguments();
        return;
    case FormatProblem::SurplusArguments:
        FormatHasSurplusArguments();
        return;
    case FormatProblem::ArgumentKindMismatch:
        FormatConversionDoesNotMatchItsArgument();
        return;
    case FormatProblem::UnsupportedConversion:
        FormatUsesAnUnsupportedConversion();
        return;
    }
}

template <typename... Types>
inline constexpr ArgumentKind KindsOf[sizeof...(Types) + 1] = {KindOf<Types>()..., ArgumentKind::Integer};

// A format text checked, when the project is compiled, against the argument types Types. It is
// made implicitly from a literal or another constant text; a text made at run time does not
// compile here and goes through a runtime entry instead.
template <typename... Types>
class CheckedFormat
{
public:
    consteval CheckedFormat(const wchar_t* Format) : Text(Format)
    {
        StopCompileOn(CheckFormat(Format, KindsOf<Types...>, sizeof...(Types)));
    }
    constexpr const wchar_t* Get() const { return Text; }

private:
    const wchar_t* Text;
};

// The format parameter of a formatting call: its arguments' types come from the call's other
// parameters only.
template <typename... Types>
using FormatFor = CheckedFormat<std::type_identity_t<Types>...>;

// Throws QRFY_FStringException (after the crash-dump report) for a runtime format that does not
// match its arguments: the message names the problem, the operation and the format text.
[[noreturn]] void ThrowFormatProblem(const wchar_t* Operation, const wchar_t* Format, FormatProblem Problem);

template <typename T>
Argument Pack(const T& Value)
{
    constexpr ArgumentKind Kind = KindOf<T>();
    if constexpr (Kind == ArgumentKind::Integer)
    {
        return Argument{Kind, static_cast<long long>(Value)};
    }
    else
    {
        return Argument{Kind, 0};
    }
}

// The value handed to the C run time: integers as the (possibly cut) 64-bit value of the
// translation, everything else as itself.
template <typename T>
auto Pass(const T& Value, const Argument& Packed)
{
    constexpr ArgumentKind Kind = KindOf<T>();
    if constexpr (Kind == ArgumentKind::Integer)
    {
        return Packed.Integer;
    }
    else if constexpr (Kind == ArgumentKind::Floating)
    {
        return static_cast<double>(Value);
    }
    else if constexpr (Kind == ArgumentKind::WideText)
    {
        return static_cast<const wchar_t*>(Value);
    }
    else
    {
        return static_cast<const void*>(Value);
    }
}

// Rewrites Format for the C run time and cuts the integer arguments to their conversions'
// widths. False when the format is null, uses an unsupported conversion ("%n", "*", "%c" and
// the like) or does not match its arguments.
bool TranslateFormat(const wchar_t* Format, Argument* Arguments, std::size_t Count, std::wstring& Translated);

// Formats a translated format: first into a local buffer of 1024 wide characters, then into
// heap buffers from 2048 characters, doubled only while the text does not fit. Any other
// formatting failure, or a buffer that cannot be allocated, gives an empty text.
std::wstring FormatTranslated(const wchar_t* Format, ...);

// Formats a format already checked against its arguments.
template <typename... Types>
std::wstring FormatText(const wchar_t* Format, const Types&... Values)
{
    std::array<Argument, sizeof...(Types)> Packed{Pack(Values)...};
    std::wstring Translated;
    if (!TranslateFormat(Format, Packed.data(), Packed.size(), Translated))
    {
        return std::wstring();
    }
    return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        return FormatTranslated(Translated.c_str(), Pass(Values, Packed[Index])...);
    }(std::index_sequence_for<Types...>{});
}

// Formats a format made at run time: the same check as at compile time, a QRFY_FStringException
// naming Operation when it fails.
template <typename... Types>
std::wstring FormatRuntimeText(const wchar_t* Operation, const wchar_t* Format, const Types&... Values)
{
    const FormatProblem Problem = CheckFormat(Format, KindsOf<Types...>, sizeof...(Types));
    if (Problem != FormatProblem::None)
    {
        ThrowFormatProblem(Operation, Format, Problem);
    }
    return FormatText(Format, Values...);
}
} // namespace Quorify::PrintfDetail
