// Printf-style wide formatting: the format checked against its arguments, translated, written into a buffer.

#include "QRFY_Printf.h"

#include "Foundation/ReportAndThrow.h"
#include "QuorifyDiagnosticExceptions.h"

#include <cerrno>
#include <cstdarg>
#include <cwchar>
#include <memory>
#include <new>

namespace Quorify::PrintfDetail
{
namespace
{
// Sizes are counted in wchar_t, not bytes: the stack buffer takes 1024, the first heap retry 2048,
// and the retries double up to 2^30.
constexpr std::size_t LocalBufferSize = 1024;
constexpr std::size_t FirstHeapBufferSize = 2048;
constexpr std::size_t LargestBufferSize = std::size_t{1} << 30;

// The length modifier read from a conversion. It only picks the width an integer is cut to,
// because every integer is then printed with "ll".
enum class Length
{
    Char,  // hh
    Short, // h
    Int,   // none
    Wide   // l, ll, j, z, t: 64 bits here
};

bool IsFlag(wchar_t Character)
{
    return Character == L'-' || Character == L'+' || Character == L' ' || Character == L'#' ||
           Character == L'0' || Character == L'\'';
}

bool IsDigit(wchar_t Character)
{
    return Character >= L'0' && Character <= L'9';
}

// Narrows the 64-bit argument as the modifier's type would. For example, %hhd with 300 gives
// static_cast<signed char>(300), which is 44 on two's-complement targets, while Wide values pass
// unchanged.
long long CutSigned(long long Value, Length Width)
{
    switch (Width)
    {
    case Length::Char:
        return static_cast<signed char>(Value);
    case Length::Short:
        return static_cast<short>(Value);
    case Length::Int:
        return static_cast<int32_t>(Value);
    case Length::Wide:
        break;
    }
    return Value;
}

// Narrows like CutSigned but to unsigned types, so %hx with -1 becomes 65535 and %x with -1
// becomes 4294967295, and both still fit in long long.
long long CutUnsigned(long long Value, Length Width)
{
    switch (Width)
    {
    case Length::Char:
        return static_cast<unsigned char>(Value);
    case Length::Short:
        return static_cast<unsigned short>(Value);
    case Length::Int:
        return static_cast<uint32_t>(Value);
    case Length::Wide:
        break;
    }
    return Value;
}

// Formats into Buffer. Returns 1 on success, 0 when the text did not fit, -1 on any other
// failure (glibc reports both with -1 and sets errno only for the real failures).
int FormatInto(wchar_t* Buffer, std::size_t Size, const wchar_t* Format, va_list Arguments)
{
    // vswprintf uses up the va_list it is given, so a copy is formatted and the caller's Arguments
    // stay usable for the next, larger buffer.
    va_list Copy;
    va_copy(Copy, Arguments);
    // Cleared first so that a -1 with errno still 0 can be read as the text not fitting rather
    // than as a real failure.
    errno = 0;
    const int Written = std::vswprintf(Buffer, Size, Format, Copy);
    const int Error = errno;
    va_end(Copy);
    if (Written >= 0)
    {
        return 1;
    }
    return Error == 0 ? 0 : -1;
}

// The buffer's text up to its first null; empty when no memory is left for it.
std::wstring TextOf(const wchar_t* Buffer)
{
    try
    {
        return std::wstring(Buffer);
    }
    catch (const std::bad_alloc&)
    {
        return std::wstring();
    }
}
} // namespace

// Checks Format against Arguments in order, one argument per conversion, and writes an equivalent
// format in which integers are always long long and strings always wide. It narrows integer
// arguments in place, so Arguments is changed. On a false return, Translated keeps partial text.
// Leftover arguments are not checked here.
bool TranslateFormat(const wchar_t* Format, Argument* Arguments, std::size_t Count, std::wstring& Translated)
{
    if (Format == nullptr)
    {
        return false;
    }
    Translated.clear();
    std::size_t Next = 0;
    const wchar_t* Cursor = Format;
    while (*Cursor != L'\0')
    {
        if (*Cursor != L'%')
        {
            Translated.push_back(*Cursor++);
            continue;
        }
        ++Cursor;
        if (*Cursor == L'%')
        {
            Translated.append(L"%%");
            ++Cursor;
            continue;
        }
        // Flags, width and precision are kept as written; '*' would take an argument of its own.
        std::wstring Spec = L"%";
        while (IsFlag(*Cursor))
        {
            Spec.push_back(*Cursor++);
        }
        while (IsDigit(*Cursor))
        {
            Spec.push_back(*Cursor++);
        }
        if (*Cursor == L'.')
        {
            Spec.push_back(*Cursor++);
            while (IsDigit(*Cursor))
            {
                Spec.push_back(*Cursor++);
            }
        }
        Length Width = Length::Int;
        bool HasLength = false;
        // The two-letter modifiers are tested before h and l, so "hh" is not read as h followed by
        // an h conversion.
        if (Cursor[0] == L'h' && Cursor[1] == L'h')
        {
            Width = Length::Char, HasLength = true, Cursor += 2;
        }
        else if (Cursor[0] == L'l' && Cursor[1] == L'l')
        {
            Width = Length::Wide, HasLength = true, Cursor += 2;
        }
        else if (*Cursor == L'h')
        {
            Width = Length::Short, HasLength = true, ++Cursor;
        }
        else if (*Cursor == L'l' || *Cursor == L'j' || *Cursor == L'z' || *Cursor == L't')
        {
            Width = Length::Wide, HasLength = true, ++Cursor;
        }
        const wchar_t Conversion = *Cursor;
        // Fails on a format that ends after '%' or its modifiers, and on a conversion with no
        // argument left.
        if (Conversion == L'\0' || Next >= Count)
        {
            return false;
        }
        Argument& Current = Arguments[Next++];
        switch (Conversion)
        {
        case L'd':
        case L'i':
            if (Current.Kind != ArgumentKind::Integer)
            {
                return false;
            }
            Current.Integer = CutSigned(Current.Integer, Width);
            // The written modifier is replaced by "ll" because the value is held as long long. For
            // example, "%-5hd" becomes "%-5lld", with the value already cut to short.
            Translated.append(Spec).append(L"ll").push_back(Conversion);
            break;
        case L'u':
        case L'o':
        case L'x':
        case L'X':
            if (Current.Kind != ArgumentKind::Integer)
            {
                return false;
            }
            Current.Integer = CutUnsigned(Current.Integer, Width);
            Translated.append(Spec).append(L"ll").push_back(Conversion);
            break;
        // Floating conversions accept no modifier or a Wide one, so %hf fails. %Lf also fails,
        // because L is not read as a modifier and becomes the conversion letter, which reaches the
        // default case.
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            // "%lf" is a double as well.
            if (Current.Kind != ArgumentKind::Floating || (HasLength && Width != Length::Wide))
            {
                return false;
            }
            Translated.append(Spec).push_back(Conversion);
            break;
        case L's':
            if (Current.Kind != ArgumentKind::WideText || (HasLength && Width != Length::Wide))
            {
                return false;
            }
            // Written as %ls whether the source said %s or %ls, since the wide formatting
            // functions read a plain %s as a narrow string.
            Translated.append(Spec).append(L"ls");
            break;
        case L'p':
            // %p accepts a Pointer or a WideText argument, and no modifier.
            if ((Current.Kind != ArgumentKind::Pointer && Current.Kind != ArgumentKind::WideText) || HasLength)
            {
                return false;
            }
            Translated.append(Spec).push_back(L'p');
            break;
        default:
            return false;
        }
        ++Cursor;
    }
    return true;
}

// Why starts as the null-format text, which NoFormat and None keep. The whole format is reported
// as the content, with index 0 and its length as the actual length.
void ThrowFormatProblem(const wchar_t* Operation, const wchar_t* Format, FormatProblem Problem)
{
    const wchar_t* Why = L"the format is null";
    switch (Problem)
    {
    case FormatProblem::None:
    case FormatProblem::NoFormat:
        break;
    case FormatProblem::TooFewArguments:
        Why = L"a conversion has no argument left for it";
        break;
    case FormatProblem::SurplusArguments:
        Why = L"arguments are left over after the last conversion";
        break;
    case FormatProblem::ArgumentKindMismatch:
        Why = L"a conversion is given an argument of another kind";
        break;
    case FormatProblem::UnsupportedConversion:
        Why = L"it uses a conversion the core does not write";
        break;
    }
    const std::wstring Text = Format == nullptr ? std::wstring() : std::wstring(Format);
    ReportAndThrowDiagnostic<QRFY_FStringException>(
        std::wstring(L"Format text does not match its arguments: ") + Why + L".", std::wstring(Operation), Text, 0,
        static_cast<uint32_t>(Text.size()), 0);
}

// Expects a format from TranslateFormat, with arguments in matching order and types. Returns an
// empty string on a failure other than size, when no buffer up to 2^30 fits, or when memory runs
// out.
std::wstring FormatTranslated(const wchar_t* Format, ...)
{
    va_list Arguments;
    va_start(Arguments, Format);
    std::wstring Result;
    wchar_t Local[LocalBufferSize];
    int Outcome = FormatInto(Local, LocalBufferSize, Format, Arguments);
    if (Outcome > 0)
    {
        Result = TextOf(Local);
    }
    // Runs only while the last attempt did not fit. For example, a 3000-character result fails in
    // 1024 and 2048 and then succeeds in 4096. A real failure or a failed allocation ends the loop
    // instead.
    for (std::size_t Size = FirstHeapBufferSize; Outcome == 0 && Size <= LargestBufferSize; Size *= 2)
    {
        const std::unique_ptr<wchar_t[]> Buffer(new (std::nothrow) wchar_t[Size]);
        if (!Buffer)
        {
            break;
        }
        Outcome = FormatInto(Buffer.get(), Size, Format, Arguments);
        if (Outcome > 0)
        {
            Result = TextOf(Buffer.get());
        }
    }
    va_end(Arguments);
    return Result;
}
} // namespace Quorify::PrintfDetail
