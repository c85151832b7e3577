// The C++ preprocessor of the native code reading, over Boost.Wave: the only source that includes the library (it
// takes long to compile), behind Parsing/Preprocessor.h.

#include "Parsing/Preprocessor.h"

#include "TextConversion.h"

#include <boost/wave.hpp>
#include <boost/wave/cpplexer/cpp_lex_iterator.hpp>
#include <boost/wave/cpplexer/cpp_lex_token.hpp>

#include <algorithm>
#include <exception>
#include <new>
#include <set>
#include <string>
#include <utility>

namespace Quorify
{
namespace
{
namespace wave = boost::wave;
using FToken = wave::cpplexer::lex_token<>;
using FLexIterator = wave::cpplexer::lex_iterator<FToken>;

constexpr std::size_t NotFound = std::wstring::npos;
// The include the synthetic main input opens the main file with; found only as that.
constexpr const char* MainInclude = "__quorify_main__";
// The preprocessor goes on past a problem it can recover from; a text that keeps giving problems is read no further.
constexpr std::size_t MostProblems = 64;

// The main file's lines: where each starts, and the lines a "#define" directive of it spans. The preprocessor counts
// columns in the UTF-8 bytes it reads, which a line's characters convert to.
class FMainLines
{
public:
    explicit FMainLines(const std::wstring& InText) : Text(InText)
    {
        // A line ends at a line feed, or at a carriage return alone, as the preprocessor reads it.
        Starts.push_back(0);
        for (std::size_t Index = 0; Index < Text.size(); ++Index)
        {
            if (Text[Index] == L'\n' || (Text[Index] == L'\r' && (Index + 1 >= Text.size() || Text[Index + 1] != L'\n')))
            {
                Starts.push_back(Index + 1);
            }
        }
        ReadDefineLines();
    }

    // The wide offset of a 1-based line and byte column; npos outside the text.
    std::size_t OffsetOf(std::size_t Line, std::size_t Column) const
    {
        if (Line == 0 || Line > Starts.size() || Column == 0)
        {
            return NotFound;
        }
        std::size_t At = Starts[Line - 1];
        const std::size_t LineEnd = Line < Starts.size() ? Starts[Line] : Text.size();
        for (std::size_t Bytes = 1; Bytes < Column && At < LineEnd; ++At)
        {
            // Its UTF-8 length, as the text is given to the preprocessor (a value that is no Unicode scalar as the
            // replacement character).
            const auto Character = static_cast<char32_t>(Text[At]);
            Bytes += Character < 0x80 ? 1 : Character < 0x800 ? 2 : Character >= 0x10000 && Character < 0x110000 ? 4 : 3;
        }
        return At;
    }

    // Whether the offset lies on a line of a "#define" directive (with its continuation lines).
    bool InDefine(std::size_t Offset) const
    {
        const auto After = std::upper_bound(Defines.begin(), Defines.end(), std::make_pair(Offset, NotFound));
        return After != Defines.begin() && Offset < std::prev(After)->second;
    }

private:
    void ReadDefineLines()
    {
        for (std::size_t Line = 0; Line < Starts.size(); ++Line)
        {
            std::size_t At = Starts[Line];
            while (At < Text.size() && (Text[At] == L' ' || Text[At] == L'\t'))
            {
                ++At;
            }
            if (At >= Text.size() || Text[At] != L'#')
            {
                continue;
            }
            ++At;
            while (At < Text.size() && (Text[At] == L' ' || Text[At] == L'\t'))
            {
                ++At;
            }
            if (Text.compare(At, 6, L"define") != 0)
            {
                continue;
            }
            // The directive runs on while a line ends in a backslash.
            std::size_t End = Starts[Line];
            for (;;)
            {
                const std::size_t LineFeed = Text.find(L'\n', End);
                if (LineFeed == NotFound)
                {
                    End = Text.size();
                    break;
                }
                std::size_t Last = LineFeed;
                while (Last > End && (Text[Last - 1] == L'\r' || Text[Last - 1] == L' ' || Text[Last - 1] == L'\t'))
                {
                    --Last;
                }
                End = LineFeed + 1;
                if (Last == 0 || Text[Last - 1] != L'\\')
                {
                    break;
                }
            }
            Defines.emplace_back(Starts[Line], End);
        }
    }

    const std::wstring& Text;
    std::vector<std::size_t> Starts;
    std::vector<std::pair<std::size_t, std::size_t>> Defines;
};

// The state of one reading, which the input policy and the hooks share through the context's hooks object.
struct FReading
{
    const FPreprocessorFiles* Files = nullptr;
    std::string MainName;
    const std::wstring* MainText = nullptr;
    const FMainLines* Lines = nullptr;
    std::size_t RegionStart = 0;
    std::size_t RegionEnd = 0;
    FPreprocessed* Out = nullptr;
    // The file the include being opened was found at.
    std::string Located;
    // The macros defined so far, the build's own two aside.
    std::set<std::string> Defined;
    // The macro use of the region whose expansion is being read: where its name stands and where the use ends.
    std::size_t UseStart = NotFound;
    std::size_t UseEnd = NotFound;
    // The last code of the main file read lay in the region.
    bool bInRegion = false;

    // The offset in the main file of a token that stands there as written (not on a "#define" line, and the file holds
    // the token there); npos otherwise.
    std::size_t OwnOffsetOf(const FToken& Token) const
    {
        const auto& Position = Token.get_position();
        if (Position.get_file() != MainName.c_str())
        {
            return NotFound;
        }
        const std::size_t Offset = Lines->OffsetOf(Position.get_line(), Position.get_column());
        if (Offset == NotFound || Lines->InDefine(Offset))
        {
            return NotFound;
        }
        const auto& Value = Token.get_value();
        for (std::size_t Index = 0; Index < Value.size(); ++Index)
        {
            const auto Byte = static_cast<unsigned char>(Value[Index]);
            if (Byte >= 0x80)
            {
                break;
            }
            if (Offset + Index >= MainText->size() || (*MainText)[Offset + Index] != static_cast<wchar_t>(Byte))
            {
                return NotFound;
            }
        }
        return Offset;
    }

    // A macro about to be expanded: noted when the region uses it where it is written.
    void OnExpanding(const FToken& Call)
    {
        const std::size_t Offset = OwnOffsetOf(Call);
        if (Offset == NotFound || Offset < RegionStart || Offset >= RegionEnd)
        {
            return;
        }
        const std::string& Name = Call.get_value().c_str();
        Out->Uses.push_back(FRegionMacroUse{Utf8ToWide(Name), Offset});
        bInRegion = true;
        if (UseStart != NotFound && Offset > UseStart && Offset < UseEnd)
        {
            // A use inside the arguments of the use being expanded: its text belongs to the outer use.
            return;
        }
        UseStart = Offset;
        UseEnd = UseEndAt(Offset + Name.size());
    }

    // Where a use whose name ends at NameEnd ends: after its arguments' ")" when "(" follows the name.
    std::size_t UseEndAt(std::size_t NameEnd) const
    {
        const std::wstring& Text = *MainText;
        std::size_t At = NameEnd;
        while (At < Text.size() && (Text[At] == L' ' || Text[At] == L'\t' || Text[At] == L'\n' || Text[At] == L'\r'))
        {
            ++At;
        }
        if (At >= Text.size() || Text[At] != L'(')
        {
            return NameEnd;
        }
        int64_t Depth = 0;
        for (; At < Text.size(); ++At)
        {
            Depth += Text[At] == L'(' ? 1 : Text[At] == L')' ? -1 : 0;
            if (Depth == 0)
            {
                return At + 1;
            }
        }
        return Text.size();
    }

    // A problem of the text, at a line of the file that holds it (the main file's for the line that opens it).
    void Problem(const std::string& What, const std::string& File, std::size_t Line)
    {
        const bool bOpening = File.empty() || File.ends_with("<quorify>");
        Out->Problems.push_back(Utf8ToWide(What) + L" at line " + std::to_wstring(bOpening ? 1 : Line) + L" of " +
                                Utf8ToWide(bOpening ? MainName : File));
    }
};

// A "#pragma" with nothing after it on its line made an empty directive of it: the library reads past the end of such a
// pragma's words. Its "pragma" is blanked (same length, so that every column stays), which leaves the null directive
// "#", as the compilers treat an unknown pragma: as nothing.
void BlankEmptyPragmas(std::string& Text)
{
    const auto SkipBlanks = [&](std::size_t At) {
        while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t'))
        {
            ++At;
        }
        return At;
    };
    for (std::size_t LineStart = 0; LineStart < Text.size();)
    {
        const std::size_t Hash = SkipBlanks(LineStart);
        if (Hash < Text.size() && Text[Hash] == '#')
        {
            const std::size_t Word = SkipBlanks(Hash + 1);
            const std::size_t After = Word + 6;
            if (Text.compare(Word, 6, "pragma") == 0 &&
                (After >= Text.size() || Text[After] == '\n' || Text[After] == '\r'))
            {
                Text.replace(Word, 6, 6, ' ');
            }
        }
        const std::size_t LineFeed = Text.find('\n', LineStart);
        LineStart = LineFeed == std::string::npos ? Text.size() : LineFeed + 1;
    }
}

// Every file the preprocessor opens is read through the caller: the host's file operations.
struct FInputPolicy
{
    template <typename IterationContextT>
    class inner
    {
    public:
        template <typename PositionT>
        static void init_iterators(IterationContextT& Context, const PositionT& Position,
                                   wave::language_support Language)
        {
            using FIterator = typename IterationContextT::iterator_type;
            const FReading& Reading = *Context.ctx.get_hooks().Reading;
            const std::string Name = Context.filename.c_str();
            const std::wstring* Text = Name == Reading.MainName ? Reading.MainText
                                                                 : Reading.Files->Read(Utf8ToWide(Name));
            if (Text == nullptr)
            {
                BOOST_WAVE_THROW_CTX(Context.ctx, wave::preprocess_exception, bad_include_file, Name.c_str(),
                                     Position);
                return;
            }
            WideToUtf8Into(*Text, Context.instring);
            // The last line needs no line end, as for the compilers.
            if (!Context.instring.empty() && Context.instring.back() != '\n')
            {
                Context.instring.push_back('\n');
            }
            BlankEmptyPragmas(Context.instring);
            Context.first = FIterator(Context.instring.begin(), Context.instring.end(), PositionT(Context.filename),
                                      Language);
            Context.last = FIterator();
        }

    private:
        std::string instring;
    };
};

// What the preprocessor tells while it reads: includes found through the caller, macros defined and expanded, the
// macros left as written, "#error" and "#warning" noted instead of ending the reading.
class FHooks : public wave::context_policies::default_preprocessing_hooks
{
public:
    FReading* Reading = nullptr;

    template <typename ContextT>
    bool found_include_directive(const ContextT& Context, const std::string& Written, bool)
    {
        Reading->Located.clear();
        if (Written.size() < 2)
        {
            return true;
        }
        const std::string Include = Written.substr(1, Written.size() - 2);
        if (Include == MainInclude)
        {
            Reading->Located = Reading->MainName;
            return false;
        }
        const std::wstring Found = Reading->Files->Locate(Utf8ToWide(Include), Written.front() == '<',
                                                          Utf8ToWide(Context.get_current_filename()));
        if (Found.empty())
        {
            Reading->Out->Missed.emplace_back(Utf8ToWide(Written), Utf8ToWide(Context.get_current_filename()));
            // Passed over: what it would define stays undefined.
            return true;
        }
        Reading->Located = WideToUtf8(Found);
        return false;
    }

    template <typename ContextT>
    bool locate_include_file(ContextT&, std::string&, bool, const char*, std::string& Folder, std::string& Native)
    {
        if (Reading->Located.empty())
        {
            return false;
        }
        Native = Reading->Located;
        const std::size_t Slash = Native.find_last_of("/\\");
        Folder = Slash == std::string::npos ? std::string(".") : Native.substr(0, Slash);
        return true;
    }

    template <typename ContextT, typename TokenT, typename ContainerT, typename IteratorT>
    bool expanding_function_like_macro(const ContextT&, const TokenT&, const std::vector<TokenT>&, const ContainerT&,
                                       const TokenT& Call, const std::vector<ContainerT>&, const IteratorT&,
                                       const IteratorT&)
    {
        return Expanding(Call);
    }

    template <typename ContextT, typename TokenT, typename ContainerT>
    bool expanding_object_like_macro(const ContextT&, const TokenT&, const ContainerT&, const TokenT& Call)
    {
        return Expanding(Call);
    }

    template <typename ContextT, typename TokenT, typename ParametersT, typename DefinitionT>
    void defined_macro(const ContextT&, const TokenT& Name, bool, const ParametersT&, const DefinitionT&,
                       bool bPredefined)
    {
        if (!bPredefined)
        {
            Reading->Defined.insert(Name.get_value().c_str());
        }
    }

    template <typename ContextT, typename TokenT>
    void undefined_macro(const ContextT&, const TokenT& Name)
    {
        Reading->Defined.erase(Name.get_value().c_str());
    }

    template <typename ContextT, typename ContainerT>
    bool found_error_directive(const ContextT& Context, const ContainerT& Message)
    {
        std::string Text = "#error";
        for (const auto& Token : Message)
        {
            Text += Token.get_value().c_str();
        }
        while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r' || Text.back() == ' '))
        {
            Text.pop_back();
        }
        Reading->Problem(Text, Context.get_current_filename(), Context.get_main_pos().get_line());
        return true;
    }

    template <typename ContextT, typename ContainerT>
    bool found_warning_directive(const ContextT&, const ContainerT&)
    {
        return true;
    }

private:
    bool Expanding(const FToken& Call)
    {
        if (Reading->Files->LeftAsWritten && Reading->Files->LeftAsWritten(Utf8ToWide(Call.get_value().c_str())))
        {
            return true;
        }
        Reading->OnExpanding(Call);
        return false;
    }
};

using FContext = wave::context<std::string::iterator, FLexIterator, FInputPolicy, FHooks>;

// Builds the region's text from the tokens the preprocessor gives, in order.
class FRegionText
{
public:
    explicit FRegionText(FReading& InReading) : Reading(InReading), Out(*InReading.Out) {}

    void Take(const FToken& Token)
    {
        const wave::token_id Id = wave::token_id(Token);
        if (Id == wave::T_EOF || Id == wave::T_EOI)
        {
            return;
        }
        const std::size_t Own = Reading.OwnOffsetOf(Token);
        if (Own != NotFound)
        {
            Reading.bInRegion = Own >= Reading.RegionStart && Own < Reading.RegionEnd;
            if (Own >= Reading.RegionEnd)
            {
                Out.bRegionRead = true;
            }
            if (Reading.UseEnd != NotFound && (Own < Reading.UseStart || Own >= Reading.UseEnd))
            {
                Reading.UseStart = NotFound;
                Reading.UseEnd = NotFound;
            }
        }
        if (!Reading.bInRegion)
        {
            return;
        }
        // A directive the preprocessor passes on ("#pragma", one it could not read), and the "_Pragma" operator with
        // its argument, are no code.
        const bool bLineStart = bAtLineStart;
        bAtLineStart = Id == wave::T_NEWLINE || (bLineStart && (Id == wave::T_SPACE || Id == wave::T_SPACE2));
        if (bSkippingLine)
        {
            bSkippingLine = Id != wave::T_NEWLINE;
            return;
        }
        if (IS_CATEGORY(Id, wave::PPTokenType) || (bLineStart && Id == wave::T_POUND))
        {
            bSkippingLine = true;
            return;
        }
        const std::string& Value = Token.get_value().c_str();
        if (PragmaDepth >= 0)
        {
            PragmaDepth += Value == "(" ? 1 : Value == ")" ? -1 : 0;
            if (PragmaDepth == 0 && Value == ")")
            {
                PragmaDepth = -1;
            }
            return;
        }
        if (Id == wave::T_IDENTIFIER && Value == "_Pragma")
        {
            PragmaDepth = 0;
            return;
        }
        const std::size_t At = Out.Text.size();
        Out.Text += Utf8ToWide(Value);
        const bool bOwn = Own != NotFound;
        const std::size_t Origin = bOwn ? Own : Reading.UseStart != NotFound ? Reading.UseStart : LastOrigin;
        // Text of the file as written continues the piece before it when it follows it there.
        const bool bContinues = !Out.Pieces.empty() && bOwn && bLastOwn &&
                                Out.Pieces.back().Origin + (At - Out.Pieces.back().At) == Origin;
        const bool bSameUse = !Out.Pieces.empty() && !bOwn && !bLastOwn && Out.Pieces.back().Origin == Origin;
        if (!bContinues && !bSameUse)
        {
            Out.Pieces.push_back(FExpandedPiece{At, Origin, bOwn});
        }
        bLastOwn = bOwn;
        LastOrigin = Origin;
    }

private:
    FReading& Reading;
    FPreprocessed& Out;
    bool bSkippingLine = false;
    bool bAtLineStart = true;
    int64_t PragmaDepth = -1;
    bool bLastOwn = false;
    std::size_t LastOrigin = 0;
};
} // namespace

const wchar_t* BuildName(EBuild Build)
{
    return Build == EBuild::Editor ? L"editor" : L"game";
}

const FExpandedPiece* FPreprocessed::PieceAt(std::size_t Offset) const
{
    const auto After = std::upper_bound(Pieces.begin(), Pieces.end(), Offset,
                                        [](std::size_t Value, const FExpandedPiece& Piece) { return Value < Piece.At; });
    return After == Pieces.begin() ? nullptr : &*std::prev(After);
}

std::size_t FPreprocessed::OriginAt(std::size_t Offset) const
{
    const FExpandedPiece* Piece = PieceAt(Offset);
    if (Piece == nullptr)
    {
        return Pieces.empty() ? 0 : Pieces.front().Origin;
    }
    // A piece of expansion stands at its use whatever its length; text as written keeps its own places.
    return Piece->bAsWritten ? Piece->Origin + (Offset - Piece->At) : Piece->Origin;
}

FPreprocessed Preprocess(const std::wstring& MainPath, const std::wstring& MainText, std::size_t RegionStart,
                         std::size_t RegionEnd, EBuild Build, const FPreprocessorFiles& Files)
{
    FPreprocessed Out;
    const FMainLines Lines(MainText);
    FReading Reading;
    Reading.Files = &Files;
    Reading.MainName = WideToUtf8(MainPath);
    Reading.MainText = &MainText;
    Reading.Lines = &Lines;
    Reading.RegionStart = RegionStart;
    Reading.RegionEnd = RegionEnd;
    Reading.Out = &Out;
    FRegionText Region(Reading);

    // The main file is opened as an include of a line of its own, so that everything it holds is read past the first
    // token, where the preprocessor can recover from what it refuses.
    std::string Input = std::string("__quorify_start\n#include \"") + MainInclude + "\"\n";
    try
    {
        FContext Context(Input.begin(), Input.end(), "<quorify>");
        Context.get_hooks().Reading = &Reading;
        Context.set_language(wave::language_support(
            wave::support_cpp20 | wave::support_option_variadics | wave::support_option_long_long |
            wave::support_option_insert_whitespace | wave::support_option_include_guard_detection));
        const char* Value = Build == EBuild::Editor ? "1" : "0";
        Context.add_macro_definition(std::string("WITH_EDITOR=") + Value);
        Context.add_macro_definition(std::string("WITH_EDITORONLY_DATA=") + Value);
        FContext::iterator_type Token = Context.begin();
        const FContext::iterator_type End = Context.end();
        for (bool bDone = false; !bDone;)
        {
            try
            {
                for (; Token != End; ++Token)
                {
                    Region.Take(*Token);
                }
                bDone = true;
            }
            catch (const wave::cpp_exception& Error)
            {
                Reading.Problem(std::string(Error.description()), Error.file_name(), Error.line_no());
                bDone = !Error.is_recoverable() || Out.Problems.size() >= MostProblems;
                Out.bStopped = bDone;
            }
            catch (const wave::cpplexer::lexing_exception& Error)
            {
                Reading.Problem(std::string(Error.description()), Error.file_name(), Error.line_no());
                bDone = !Error.is_recoverable() || Out.Problems.size() >= MostProblems;
                Out.bStopped = bDone;
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        throw;
    }
    catch (const wave::cpp_exception& Error)
    {
        Reading.Problem(std::string(Error.description()), Error.file_name(), Error.line_no());
        Out.bStopped = true;
    }
    catch (const std::exception& Error)
    {
        Reading.Problem(Error.what(), Reading.MainName, 0);
        Out.bStopped = true;
    }
    Reading.Defined.erase("WITH_EDITOR");
    Reading.Defined.erase("WITH_EDITORONLY_DATA");
    for (const std::string& Name : Reading.Defined)
    {
        Out.Defined.push_back(Utf8ToWide(Name));
    }
    return Out;
}
} // namespace Quorify
