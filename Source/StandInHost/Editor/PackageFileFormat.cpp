/*
 * Turns the facts of a saved package into text lines and back. Line escapes each field and joins
 * the fields with tabs. FieldsOf splits a line on its unescaped tabs and undoes the escapes.
 * SavedLines reads a package's saved file as UTF-8 and splits every non-empty line that way.
 * PinTypeText packs a pin type into one '|'-separated field, and ReadPinType unpacks it, finding
 * its objects through the caller's Resolve.
 */
#include "StandInHost/Editor/PackageFileFormat.h"

#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Packages.h"

#include "TextConversion.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace StandIn::PackageFileFormat
{
std::wstring Line(std::initializer_list<std::wstring> Fields)
{
    std::wstring Text;
    bool bFirst = true;
    for (const std::wstring& Field : Fields)
    {
        if (!bFirst)
        {
            Text += L'\t';
        }
        bFirst = false;
        for (const wchar_t Character : Field)
        {
            // Backslash is escaped too, so an escape can always be told from text. For example, a
            // field holding a backslash followed by 't' is written as two backslashes and a 't',
            // and it reads back as those two characters rather than as a tab.
            Text += Character == L'\\'   ? L"\\\\"
                    : Character == L'\t' ? L"\\t"
                    : Character == L'\n' ? L"\\n"
                                         : std::wstring(1, Character);
        }
    }
    return Text + L"\n";
}

std::vector<std::wstring> FieldsOf(const std::wstring& Text)
{
    // The list starts with one empty field. So an empty text gives one empty field, and a text
    // ending in a tab gives a trailing empty field.
    std::vector<std::wstring> Fields(1);
    for (std::size_t At = 0; At < Text.size(); ++At)
    {
        if (Text[At] == L'\t')
        {
            Fields.emplace_back();
        }
        else if (Text[At] == L'\\' && At + 1 < Text.size())
        {
            const wchar_t Next = Text[++At];
            Fields.back() += Next == L't' ? L'\t' : Next == L'n' ? L'\n' : Next;
        }
        else
        {
            Fields.back() += Text[At];
        }
    }
    return Fields;
}

std::vector<std::vector<std::wstring>> SavedLines(const PackageRecord& Package)
{
    std::ifstream File(Package.SavedFile, std::ios::binary);
    if (!File)
    {
        throw std::logic_error("stand-in editor: the saved file of " + Quorify::WideToUtf8(Package.PathName()) +
                               " cannot be read");
    }
    std::stringstream Text;
    Text << File.rdbuf();
    std::vector<std::vector<std::wstring>> Lines;
    std::wstringstream Wide(Quorify::Utf8ToWide(Text.str()));
    // getline splits only on real line breaks. A line break inside a field was written as
    // backslash and 'n', so each fact stays on one line. Empty lines are skipped.
    for (std::wstring Each; std::getline(Wide, Each);)
    {
        if (!Each.empty())
        {
            Lines.push_back(FieldsOf(Each));
        }
    }
    return Lines;
}

std::wstring PathOf(const std::shared_ptr<EngineObject>& Object)
{
    return Object ? Object->PathName() : std::wstring(L"None");
}

std::wstring PinTypeText(const std::shared_ptr<PinTypeRecord>& Type)
{
    if (!Type)
    {
        return L"None";
    }
    return Type->Category + L"|" + Type->SubCategory + L"|" + PathOf(Type->SubCategoryObject) + L"|" +
           PathOf(Type->ValueTypeObject) + L"|" + (Type->bFlag ? L"1" : L"0") + L"|" + std::to_wstring(Type->Kind) +
           L"|" + Type->MemberName;
}

std::shared_ptr<PinTypeRecord> ReadPinType(const std::wstring& Text, const FResolve& Resolve)
{
    if (Text == L"None")
    {
        return nullptr;
    }
    std::vector<std::wstring> Parts(1);
    for (const wchar_t Character : Text)
    {
        if (Character == L'|')
        {
            Parts.emplace_back();
        }
        else
        {
            Parts.back() += Character;
        }
    }
    // The seven parts are exactly what PinTypeText writes. No escape is read here: the split is on
    // every '|'.
    if (Parts.size() != 7)
    {
        throw std::logic_error("stand-in editor: a saved pin type is not readable: " + Quorify::WideToUtf8(Text));
    }
    // Parts 2 and 3 are object paths; the text "None" is handed to Resolve like any other path.
    auto Type = MakePinType(Parts[0], Resolve(Parts[2]));
    Type->SubCategory = Parts[1];
    Type->ValueTypeObject = Resolve(Parts[3]);
    Type->bFlag = Parts[4] == L"1";
    // std::stoi throws std::invalid_argument when the kind field is not a number.
    Type->Kind = std::stoi(Parts[5]);
    Type->MemberName = Parts[6];
    return Type;
}
} // namespace StandIn::PackageFileFormat
