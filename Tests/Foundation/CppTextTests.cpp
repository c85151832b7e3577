#include "Foundation/CppText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;
using CppText::EMetadataLineBreaks;

TEST(CppText, LiteralsAreEscaped)
{
    EXPECT_EQ(CppText::StringLiteral(QRFY_FString(L"a\"b\\c\nd")).GetData(), L"a\\\"b\\\\c\\nd");
}

TEST(CppText, MetadataValuesTreatLineBreaksAsTheirWritersDo)
{
    struct Case
    {
        const wchar_t* Raw;
        EMetadataLineBreaks LineBreaks;
        const wchar_t* Expected;
    };
    // Metadata entries, display names and enumerator texts drop line feeds and escape carriage returns; node
    // comments drop both; the emitters' tooltips keep words apart with one blank per line break (LF, CR LF, CR).
    const Case Cases[] = {
        {L"a\"b\\c\nd\r\ne\rf\tg'h", EMetadataLineBreaks::DropLineFeeds, L"a\\\"b\\\\cd\\re\\rf\\tg\\'h"},
        {L"a\"b\\c\nd\r\ne\rf\tg'h", EMetadataLineBreaks::Drop, L"a\\\"b\\\\cdef\\tg\\'h"},
        {L"a\"b\\c\nd\r\ne\rf\tg'h", EMetadataLineBreaks::Blank, L"a\\\"b\\\\c d e f\\tg\\'h"},
        {L"x\r\r\n\ny", EMetadataLineBreaks::DropLineFeeds, L"x\\r\\ry"},
        {L"x\r\r\n\ny", EMetadataLineBreaks::Drop, L"xy"},
        {L"x\r\r\n\ny", EMetadataLineBreaks::Blank, L"x   y"},
        {L"", EMetadataLineBreaks::Blank, L""},
    };
    for (const Case& Each : Cases)
    {
        EXPECT_EQ(CppText::MetadataValue(QRFY_FString(Each.Raw), Each.LineBreaks).GetData(),
                  std::wstring(Each.Expected))
            << "form " << static_cast<int>(Each.LineBreaks);
    }
}
