// Reading container default texts element by element, NSLOCTEXT values, and named constants for vectors and rotations.

#include "Contexts/ContextHelpers.h"

#include "Contexts/DefaultValueText.h"
#include "Foundation/ReportAndThrow.h"
#include "QRFY_TArray.h"
#include "QuorifyCoreExceptions.h"

#include <cmath>
#include <cwchar>
#include <optional>

namespace Quorify
{
namespace
{
constexpr double VectorTolerance = 1e-8;

// Reads a part as the single-precision conversion does (leading blanks skipped, the longest number prefix read),
// widened to double; nothing for a part without a number. A number beyond single precision reads as infinite (the
// vectors hold doubles: it is a value, just none the constants stand for), one too small for it as zero or nearly.
std::optional<double> ReadSingle(const QRFY_FString& Part)
{
    const wchar_t* Start = *Part;
    wchar_t* End = nullptr;
    const float Value = std::wcstof(Start, &End);
    if (End == Start)
    {
        return std::nullopt;
    }
    return static_cast<double>(Value);
}

// Reads a part as wcstod does: a part without a number reads as 0.
double ReadDouble(const QRFY_FString& Part)
{
    return std::wcstod(*Part, nullptr);
}

bool IsNear(double Value, double Target)
{
    return std::fabs(Value - Target) <= VectorTolerance;
}

// Every part reads (single precision) as Target; true for no parts, false when a part is no number.
bool AllPartsNear(const QRFY_TArray<QRFY_FString>& Parts, double Target)
{
    for (const QRFY_FString& Part : Parts)
    {
        const std::optional<double> Value = ReadSingle(Part);
        if (!Value || !IsNear(*Value, Target))
        {
            return false;
        }
    }
    return true;
}
} // namespace

void ContextHelpers::ParseContainerDefaultValue(const QRFY_FString& Text, FParseCallback Callback)
{
    if (Text.IsEmpty())
    {
        return;
    }
    const wchar_t First = WrapStringFailures<ContextHelperException>(
        L"String access error", L"Quorify::ContextHelpers::ParseContainerDefaultValue::<lambda_2>::operator ()",
        [&] { return Text[0]; });
    if (First != L'(')
    {
        ReportAndThrow<ContextHelperException>(
            L"%s", L"Bad start to parsing value - expected '(' in "
                   L"Quorify::ContextHelpers::ParseContainerDefaultValue::<lambda_1>::operator ()");
    }

    QRFY_FString SubStr;
    DefaultValueText::NestingTracker Nesting;
    const int32_t Length = Text.Len();
    for (int32_t Index = 0; Index < Length; ++Index)
    {
        const wchar_t Character = WrapStringFailures<ContextHelperException>(
            L"String access error", L"Quorify::ContextHelpers::ParseContainerDefaultValue::<lambda_3>::operator ()",
            [&] { return Text[Index]; });
        if (Nesting.StepIsTopLevelComma(Character))
        {
            continue;
        }
        SubStr.AppendChar(Character);
        if (Nesting.IsTopLevel())
        {
            if (Callback(SubStr) == EParseCallbackResult::Stop)
            {
                return;
            }
            SubStr.Empty();
        }
    }
}

void ContextHelpers::CompleteNsLocTextInline(QRFY_FString& Value, const QRFY_FString& Text, int32_t& Index)
{
    if (!Value.StartsWith(L"NSLOCTEXT", ESearchCase::IgnoreCase))
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"(1) Bad start to parsing value");
    }
    // The opening parenthesis of the call.
    ++Index;
    Value.AppendChar(Text[Index]);
    ++Index;

    DefaultValueText::QuoteTracker Quotes;
    while (Index < Text.Len())
    {
        const wchar_t Character = Text[Index];
        Value.AppendChar(Character);
        Quotes.Step(Character);
        if (!Quotes.IsInString() && Character == L')')
        {
            return;
        }
        ++Index;
    }
}

bool ContextHelpers::FormatVectorDefaultValue(const QRFY_FString& TypeName, QRFY_FString& Text)
{
    QRFY_TArray<QRFY_FString> Parts;
    Text.ParseIntoArray(Parts, L",", true);

    if (TypeName.Equals(L"FVector", ESearchCase::CaseSensitive))
    {
        if (AllPartsNear(Parts, 0.0))
        {
            Text = QRFY_FString(L"FVector::ZeroVector");
            return true;
        }
        if (AllPartsNear(Parts, 1.0))
        {
            Text = QRFY_FString(L"FVector::OneVector");
            return true;
        }
        return false;
    }
    if (TypeName.Equals(L"FRotator", ESearchCase::CaseSensitive))
    {
        if (AllPartsNear(Parts, 0.0))
        {
            Text = QRFY_FString(L"FRotator::ZeroRotator");
            return true;
        }
        return false;
    }
    // A quaternion reads its four parts by position; a shorter list is no identity.
    if (TypeName.Equals(L"FQuat", ESearchCase::CaseSensitive) && Parts.Num() >= 4)
    {
        if (IsNear(ReadDouble(Parts[0]), 0.0) && IsNear(ReadDouble(Parts[1]), 0.0) &&
            IsNear(ReadDouble(Parts[2]), 0.0) && IsNear(ReadDouble(Parts[3]), 1.0))
        {
            Text = QRFY_FString(L"FQuat::Identity");
            return true;
        }
    }
    return false;
}
} // namespace Quorify
