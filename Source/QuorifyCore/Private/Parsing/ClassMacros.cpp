// The macros of a native class read as the compiler reads them: the includes found as its module's build finds them,
// the body preprocessed for each build, what the expansions declare, and the macros that stay unknown.

#include "Parsing/ClassMacros.h"

#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"
#include "Foundation/NativeHeaderLocation.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/BuildCsParsingHelper.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/NativeCodeFiles.h"
#include "StringUtilities.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

namespace Quorify
{
namespace
{
std::wstring FolderOf(const std::wstring& Path)
{
    const std::size_t Slash = Path.find_last_of(L"/\\");
    return Slash == NotFound ? std::wstring() : Path.substr(0, Slash);
}

bool EndsWithIgnoringCase(const std::wstring& Text, std::wstring_view End)
{
    return Text.size() >= End.size() && EqualsIgnoringCase(std::wstring_view(Text).substr(Text.size() - End.size()), End);
}

std::size_t SkipSpaces(const std::wstring& Text, std::size_t From, std::size_t To)
{
    while (From < To && (Text[From] == L' ' || Text[From] == L'\t'))
    {
        ++From;
    }
    return From;
}

// The end of the logical line that starts at Start: lines that end in a backslash go on.
std::size_t LogicalLineEnd(const std::wstring& Text, std::size_t Start)
{
    std::size_t End = Start;
    while (End < Text.size() && Text[End] != L'\n')
    {
        const bool bContinued = Text[End] == L'\\' && End + 1 < Text.size() &&
                                (Text[End + 1] == L'\n' ||
                                 (Text[End + 1] == L'\r' && End + 2 < Text.size() && Text[End + 2] == L'\n'));
        End += bContinued ? (Text[End + 1] == L'\r' ? 3 : 2) : 1;
    }
    return End;
}
} // namespace

// Engine may be null; each method that reaches files checks it and then answers with nothing,
// while Files is held by reference and must outlive the lookup.
IncludeLookup::IncludeLookup(IQCW_OstrelEngine* InEngine, NativeCodeFiles& InFiles,
                             std::vector<std::wstring> InProjectFolders)
    : Engine(InEngine), Files(InFiles), ProjectFolders(std::move(InProjectFolders))
{
}

// Gives an empty list when there is no engine, the name is empty, the engine knows no folder for
// the module, or no rules file can be read; otherwise the public dependencies, followed by the
// private ones unless bPublicOnly.
std::vector<std::wstring> IncludeLookup::ModulesListedBy(const std::wstring& Module, bool bPublicOnly)
{
    std::vector<std::wstring> Listed;
    std::wstring Folder;
    if (Engine == nullptr || Module.empty() || !Engine->FindModulePath(Module, Folder))
    {
        return Listed;
    }
    // The module's build rules: "<Module>.build.cs" in its folder, the name's case aside.
    std::wstring Rules;
    const std::wstring Wanted = Module + L".build.cs";
    // Any entry whose name matches Wanted apart from case is taken while none is held, and after
    // that only an exact-case match replaces it, so "Sample.Build.cs" loses to "Sample.build.cs"
    // whichever is listed first.
    Engine->IterateDirectory(Folder, [&](const std::wstring& Path, bool bIsDirectory) {
        // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is
        // the name.
        const std::wstring Name = Path.substr(Path.find_last_of(L"/\\") + 1);
        if (!bIsDirectory && EqualsIgnoringCase(Name, Wanted) && (Rules.empty() || Name == Wanted))
        {
            Rules = Path;
        }
        return true;
    });
    // Text is null both when no rules file was found and when the reader cannot give its text.
    const std::wstring* Text = Rules.empty() ? nullptr : Files.Text(Engine->ConvertRelativePathToFull(Rules));
    if (Text == nullptr)
    {
        return Listed;
    }
    std::vector<std::wstring> Public;
    std::vector<std::wstring> Private;
    ReadDependencyModules(QRFY_FString(Rules), QRFY_FString(*Text), Public, Private);
    Listed = std::move(Public);
    if (!bPublicOnly)
    {
        Listed.insert(Listed.end(), Private.begin(), Private.end());
    }
    return Listed;
}

// Cached by Module alone: AncestorModules counts only on the first call for a module, and later
// calls return that search unchanged whatever ancestors they pass.
const FIncludeSearch& IncludeLookup::SearchOf(const std::wstring& Module, const std::vector<std::wstring>& AncestorModules)
{
    const auto Known = Searches.find(Module);
    if (Known != Searches.end())
    {
        return Known->second;
    }
    // The project's module names are gathered once per lookup, from every ".build.cs" file below
    // each project folder.
    if (!bProjectModulesListed && Engine != nullptr)
    {
        bProjectModulesListed = true;
        for (const std::wstring& Folder : ProjectFolders)
        {
            Engine->IterateDirectoryRecursively(Folder, [&](const std::wstring& Path, bool bIsDirectory) {
                if (!bIsDirectory && EndsWithIgnoringCase(Path, L".build.cs"))
                {
                    const std::size_t Start = Path.find_last_of(L"/\\") + 1;
                    // 9 is the length of ".build.cs": "Src/Sample/Sample.Build.cs" gives Start at
                    // "S" of the file name and the name "Sample".
                    ProjectModules.push_back(Path.substr(Start, Path.size() - 9 - Start));
                }
                return true;
            });
        }
        // Sorted and made unique so that overlapping project folders, or two rules files of one
        // name, list a module once.
        std::sort(ProjectModules.begin(), ProjectModules.end());
        ProjectModules.erase(std::unique(ProjectModules.begin(), ProjectModules.end()), ProjectModules.end());
    }
    // operator[] inserts the empty search first; std::map keeps the reference valid while other
    // entries are added.
    FIncludeSearch& Search = Searches[Module];
    // Adds a name only once and never an empty one, so a module keeps the place of its first
    // addition, and earlier places win in Locate.
    const auto Add = [&](const std::wstring& Name) {
        if (!Name.empty() && std::find(Search.Modules.begin(), Search.Modules.end(), Name) == Search.Modules.end())
        {
            Search.Modules.push_back(Name);
            return true;
        }
        return false;
    };
    Add(Module);
    for (const std::wstring& Each : ProjectModules)
    {
        Add(Each);
    }
    // The modules the build rules depend on, breadth first: all of the class's own module, the public ones of the
    // others.
    std::deque<std::pair<std::wstring, bool>> Next{{Module, false}};
    for (const std::wstring& Each : ProjectModules)
    {
        Next.emplace_back(Each, true);
    }
    std::set<std::wstring> Read;
    while (!Next.empty())
    {
        // Copied out before pop_front, which destroys the front element.
        const auto [Each, bPublicOnly] = Next.front();
        Next.pop_front();
        // A module is read once, with the flag of its first entry, which also stops cycles among
        // the rules; the class's module is queued first, so its private dependencies are read even
        // if it is also a project module.
        if (!Read.insert(Each).second)
        {
            continue;
        }
        for (const std::wstring& Listed : ModulesListedBy(Each, bPublicOnly))
        {
            Add(Listed);
            Next.emplace_back(Listed, true);
        }
    }
    // Ancestor modules come last, so they are searched only after everything above.
    for (const std::wstring& Each : AncestorModules)
    {
        Add(Each);
    }
    return Search;
}

// The result, empty or not, is cached until ForgetWhereFound.
std::wstring IncludeLookup::Locate(const std::wstring& Include, bool bAngled, const std::wstring& IncludingFile,
                                   const FIncludeSearch& Search)
{
    // A header's ".generated.h" is the header tool's, written when the project is built: it defines only the
    // class-body macros, which are read as they are written. A standard library header ("<cstdint>", named without an
    // extension) is the compiler's own, in no module.
    if (Engine == nullptr || Include.empty() || EndsWithIgnoringCase(Include, L".generated.h") ||
        (bAngled && Include.find(L'.') == NotFound))
    {
        return std::wstring();
    }
    // The key holds the search's address (stable while its std::map entry lives), then "<" for
    // angled includes, whose lookup does not depend on the including file, or the including file's
    // folder for quoted ones, then the name: "140...\nC:/P/Src\nFoo.h".
    const std::wstring Key = std::to_wstring(reinterpret_cast<std::uintptr_t>(&Search)) + L"\n" +
                             (bAngled ? std::wstring(L"<") : FolderOf(IncludingFile)) + L"\n" + Include;
    const auto [Entry, bNew] = Located.try_emplace(Key);
    if (!bNew)
    {
        return Entry->second;
    }
    std::wstring Found;
    // Only a quoted include is looked for beside its including file, and that is tried before any
    // module.
    if (!bAngled)
    {
        const std::wstring Beside = Engine->ConvertRelativePathToFull(FolderOf(IncludingFile) + L"/" + Include);
        if (Engine->FileExists(Beside))
        {
            Found = Beside;
        }
    }
    // The first module, in search order, that has the header wins; project folders are tried only
    // if no module has it.
    for (std::size_t Index = 0; Found.empty() && Index < Search.Modules.size(); ++Index)
    {
        Found = NativeHeaderIn(*Engine, Search.Modules[Index], QRFY_FString(Include));
    }
    for (std::size_t Index = 0; Found.empty() && Index < ProjectFolders.size(); ++Index)
    {
        const std::wstring Below = Engine->ConvertRelativePathToFull(ProjectFolders[Index] + L"/" + Include);
        if (Engine->FileExists(Below))
        {
            Found = Below;
        }
    }
    Entry->second = Found;
    return Found;
}

// The parsed directives and the searches are kept, so Reached lists are rebuilt from cached file
// contents.
void IncludeLookup::ForgetWhereFound()
{
    Located.clear();
    Reached.clear();
}

// The returned callbacks capture this and Search by reference: neither may be destroyed while they
// are in use.
FPreprocessorFiles IncludeLookup::FilesFor(const FIncludeSearch& Search)
{
    FPreprocessorFiles Reach;
    Reach.Read = [this](const std::wstring& Path) { return Files.Text(Path); };
    Reach.Locate = [this, &Search](const std::wstring& Include, bool bAngled, const std::wstring& IncludingFile) {
        return Locate(Include, bAngled, IncludingFile, Search);
    };
    Reach.LeftAsWritten = [](std::wstring_view Name) { return IsReadByTheHeaderTool(Name); };
    return Reach;
}

// Cached per path, including a failed read: the entry then stays null and later calls return null
// without reading again.
const IncludeLookup::FDirectives* IncludeLookup::DirectivesOf(const std::wstring& Path)
{
    const auto [Entry, bNew] = Directives.try_emplace(Path);
    if (!bNew)
    {
        return Entry->second.get();
    }
    const std::wstring* Text = Files.Text(Path);
    if (Text == nullptr)
    {
        return nullptr;
    }
    auto Read = std::make_unique<FDirectives>();
    // Steps by logical lines, so a directive continued with backslashes is read as one line.
    for (std::size_t LineStart = 0; LineStart < Text->size();)
    {
        const std::size_t LineEnd = LogicalLineEnd(*Text, LineStart);
        const std::size_t Hash = SkipSpaces(*Text, LineStart, LineEnd);
        if (Hash < LineEnd && (*Text)[Hash] == L'#')
        {
            const std::size_t Word = SkipSpaces(*Text, Hash + 1, LineEnd);
            // compare takes just six characters, so "#defined" would also match here; the check on
            // NameStart below rejects it, since a blank must follow the word.
            if (Text->compare(Word, 6, L"define") == 0)
            {
                const std::size_t NameStart = SkipSpaces(*Text, Word + 6, LineEnd);
                std::size_t NameEnd = NameStart;
                // The name stops at the first non-identifier character, so "#define F(x) x"
                // records "F".
                while (NameEnd < LineEnd && IsCppIdentifierChar((*Text)[NameEnd]))
                {
                    ++NameEnd;
                }
                if (NameEnd > NameStart && NameStart > Word + 6)
                {
                    Read->Defines.insert(Text->substr(NameStart, NameEnd - NameStart));
                }
            }
            else if (Text->compare(Word, 7, L"include") == 0)
            {
                const std::size_t Open = SkipSpaces(*Text, Word + 7, LineEnd);
                // Only "..." and <...> forms are taken; an include through a macro name gives no
                // closing character and is ignored.
                const wchar_t Closing = Open < LineEnd && (*Text)[Open] == L'"'   ? L'"'
                                        : Open < LineEnd && (*Text)[Open] == L'<' ? L'>'
                                                                                   : L'\0';
                const std::size_t Close = Closing != L'\0' ? Text->find(Closing, Open + 1) : NotFound;
                // The closing character must lie on the same logical line and enclose at least one
                // character.
                if (Close != NotFound && Close < LineEnd && Close > Open + 1)
                {
                    Read->Includes.emplace_back(Text->substr(Open + 1, Close - Open - 1), Closing == L'>');
                }
            }
        }
        // Steps past the line feed, or stops at the end of the text when the last line has none.
        LineStart = LineEnd < Text->size() ? LineEnd + 1 : LineEnd;
    }
    Entry->second = std::move(Read);
    return Entry->second.get();
}

// The files a header reaches are gathered on the first question for Path, with that call's Search;
// later questions reuse that list whatever search they pass.
bool IncludeLookup::MayDefine(const std::wstring& Path, const FIncludeSearch& Search, const std::wstring& Name)
{
    auto [Entry, bNew] = Reached.try_emplace(Path);
    if (bNew)
    {
        // A work list of the files reached, each once however many include it.
        std::vector<std::wstring> Paths{Path};
        std::set<std::wstring> Seen{Path};
        for (std::size_t Next = 0; Next < Paths.size(); ++Next)
        {
            const std::wstring Current = Paths[Next];
            const FDirectives* Read = DirectivesOf(Current);
            if (Read == nullptr)
            {
                continue;
            }
            // A file that cannot be read contributes neither defines nor includes; its includes
            // are not followed.
            Entry->second.push_back(Read);
            for (const auto& [Include, bAngled] : Read->Includes)
            {
                // Current is the including file, so quoted includes resolve beside the file that
                // wrote them, not beside the header.
                const std::wstring Found = Locate(Include, bAngled, Current, Search);
                if (!Found.empty() && Seen.insert(Found).second)
                {
                    Paths.push_back(Found);
                }
            }
        }
    }
    // Any "#define" line counts, whatever conditional block it sits in, which is why the answer is
    // only that the file may define Name.
    return std::any_of(Entry->second.begin(), Entry->second.end(),
                       [&](const FDirectives* Read) { return Read->Defines.contains(Name); });
}

// Joins with commas and a final "and": {"A","B","C"} gives "A, B and C", one module gives just its
// name, none gives an empty text.
std::wstring ModuleListText(const FIncludeSearch& Search)
{
    std::wstring Text;
    for (std::size_t Index = 0; Index < Search.Modules.size(); ++Index)
    {
        if (Index > 0)
        {
            Text += Index + 1 == Search.Modules.size() ? L" and " : L", ";
        }
        Text += Search.Modules[Index];
    }
    return Text;
}

namespace
{
// Where the definitions were looked for, for a message about a macro found nowhere: the files read, the includes that
// were not found (not the header tool's ".generated.h", nor the standard library's), and where the reading stopped.
std::wstring WhereLookedText(const std::wstring& HeaderPath, const std::wstring& SearchText,
                             const std::vector<std::pair<std::wstring, std::wstring>>& Missed,
                             const std::vector<std::wstring>& Problems)
{
    std::wstring Text = StringUtilities::Printf(
        L"%s and every file it includes were read as the editor's and the game's build compile them, each include "
        L"looked for beside the file that includes it and in the modules %s",
        HeaderPath.c_str(), SearchText.c_str());
    std::vector<std::wstring> Named;
    for (const auto& [Include, From] : Missed)
    {
        // Each include is kept with its delimiters, so dropping the last character removes the
        // closing quote or ">": "\"Foo.generated.h\"" is tested as "\"Foo.generated.h".
        const bool bGenerated = EndsWithIgnoringCase(Include.substr(0, Include.size() - 1), L".generated.h");
        // The same rule as in Locate: an angled name without a dot is a standard library header.
        const bool bStandard = Include.starts_with(L"<") && Include.find(L'.') == NotFound;
        const std::wstring Each = StringUtilities::Printf(L"%s (included by %s)", Include.c_str(), From.c_str());
        // Identical include and includer pairs, as the two builds often produce, are named once.
        if (!bGenerated && !bStandard && std::find(Named.begin(), Named.end(), Each) == Named.end())
        {
            Named.push_back(Each);
        }
    }
    for (std::size_t Index = 0; Index < Named.size(); ++Index)
    {
        Text += Index == 0 ? L"; not found there: " : L", ";
        Text += Named[Index];
    }
    if (!Problems.empty())
    {
        // Only the first problem is quoted; three problems give it followed by " (and 2 more)".
        Text += L"; the preprocessor met: " + Problems.front();
        if (Problems.size() > 1)
        {
            Text += StringUtilities::Printf(L" (and %d more)", static_cast<int32_t>(Problems.size() - 1));
        }
    }
    return Text;
}
} // namespace

// Returns an empty reading when Header defines no body for ClassName.
FClassMacroReading ReadClassMacros(const CppFileModel& Header, const std::wstring& HeaderPath,
                                   const std::wstring& ClassName, const FPreprocessorFiles& Files,
                                   const std::wstring& SearchText, bool bOwnConstructor)
{
    FClassMacroReading Reading;
    const FCppClassBody* Body = Header.ClassBodyOf(ClassName);
    if (Body == nullptr)
    {
        return Reading;
    }
    const std::wstring& Text = Header.Text();
    const std::size_t BodyOpen = Body->Definition.BodyOpen;
    std::set<std::wstring> Defined;
    std::vector<std::pair<std::wstring, std::wstring>> Missed;
    std::vector<std::wstring> Problems;
    for (const EBuild Build : Builds)
    {
        // Preprocesses only the text between the body's braces, once for each build, through
        // Files.
        const FPreprocessed Expanded = Preprocess(HeaderPath, Text, BodyOpen + 1, Body->Definition.BodyClose, Build, Files);
        // The expanded body between braces of its own: a place in it is the header's place of what it comes from.
        const std::wstring Wrapped = L"{" + Expanded.Text + L"\n}";
        const auto PlaceOf = [&](std::size_t At) {
            // Wrapped has one leading "{", so Wrapped position At is Expanded position At - 1:
            // position 5 maps through OriginAt(4); position 0, the added brace, maps to the body's
            // own "{".
            return At == 0 || Expanded.Pieces.empty() ? BodyOpen : Expanded.OriginAt(At - 1);
        };
        const MemberNameIndex Members(Wrapped, 0, Wrapped.size() - 1, ClassName);
        Reading.Members.Add(Members, PlaceOf);
        // A macro that stays as it is written after the expansion is defined nowhere the reading reached.
        for (const FMacroUse& Use : Members.MacroUses())
        {
            // Both builds usually report the same use; a name is noted once per header line, and
            // only where it stands alone.
            const int32_t Line = Header.LineAt(PlaceOf(Use.Position));
            const bool bNoted = std::any_of(Reading.Macros.Unknown.begin(), Reading.Macros.Unknown.end(),
                                            [&](const auto& Each) { return Each.first == Use.Name && Each.second == Line; });
            if (Use.bStandsAlone && !bNoted)
            {
                Reading.Macros.Unknown.emplace_back(Use.Name, Line);
            }
        }
        // The constructor a macro declares, when the body declares none itself: the first the expansion shows that a
        // macro's definition gave.
        if (!bOwnConstructor && Reading.Constructor.Kind == 0)
        {
            for (const FConstructorSite& Site :
                 FindConstructorsInClassBody(Wrapped, 0, Wrapped.size() - 1, ClassName, Body->bStruct))
            {
                // ParametersOpen - 1 turns the Wrapped position of the parameters' "(" into its
                // Expanded position, so Piece is the piece that holds that "(".
                const FExpandedPiece* Piece = Expanded.PieceAt(Site.ParametersOpen - 1);
                // Constructors that appear as written, or that are flagged bDeclaredByClassMacro,
                // are passed over; only those that a macro's expansion produced are taken.
                if (Site.bDeclaredByClassMacro || Piece == nullptr || Piece->bAsWritten)
                {
                    continue;
                }
                // The macro is the use whose position is the piece's origin; when none matches,
                // the macro name is left empty while its line is still given.
                const auto Use = std::find_if(Expanded.Uses.begin(), Expanded.Uses.end(),
                                              [&](const FRegionMacroUse& Each) { return Each.Position == Piece->Origin; });
                Reading.Constructor.Kind = ConstructorKindOf(Wrapped, Site);
                Reading.Constructor.Access = Site.Access;
                Reading.Macros.ConstructorMacro = Use != Expanded.Uses.end() ? Use->Name : std::wstring();
                Reading.Macros.ConstructorLine = Header.LineAt(Piece->Origin);
                Reading.Macros.ConstructorKind = Reading.Constructor.Kind;
                // True when the constructor has a body or its bodiless form is anything but
                // Declared.
                Reading.Macros.bConstructorBody =
                    Site.BodyOpen != NotFound || BodilessFormOf(Wrapped, Site) != EBodilessForm::Declared;
                break;
            }
        }
        // The set sorts and merges defined names across builds; misses are kept in full here and
        // merged in WhereLookedText; problems keep the order they were first met.
        Defined.insert(Expanded.Defined.begin(), Expanded.Defined.end());
        Missed.insert(Missed.end(), Expanded.Missed.begin(), Expanded.Missed.end());
        for (const std::wstring& Problem : Expanded.Problems)
        {
            if (std::find(Problems.begin(), Problems.end(), Problem) == Problems.end())
            {
                Problems.push_back(Problem);
            }
        }
    }
    Reading.Defined.assign(Defined.begin(), Defined.end());
    // The where-looked text is built only when some macro stayed unknown.
    if (!Reading.Macros.Unknown.empty())
    {
        Reading.Macros.WhereLooked = WhereLookedText(HeaderPath, SearchText, Missed, Problems);
    }
    return Reading;
}
} // namespace Quorify
