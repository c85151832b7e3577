#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

// Printf-style formatting of wide text with the core's conventions: "%s" and "%ls" take a
// null-terminated wide string, "%d" a signed 32-bit integer, "%llu" an unsigned 64-bit integer,
// "%f" a double. The arguments are checked against the format before the C run time sees them:
// every integer travels as a 64-bit value cut to the width its conversion names, "%s" becomes
// "%ls" (glibc reads a plain "%s" as narrow text), and a format that does not match its
// arguments gives an empty result instead of undefined behaviour.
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
} // namespace Quorify::PrintfDetail
