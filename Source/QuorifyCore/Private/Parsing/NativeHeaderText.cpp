// Searching native header text: a class's body, whole words outside comments, line numbers and member declarations.

#include "Parsing/NativeHeaderText.h"

#include "Foundation/CppNames.h"
#include "Parsing/CodeScan.h"
#include "Parsing/CppTypeScan.h"
#include "Parsing/ParserBase.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Quorify
{
bool FindClassBody(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName,
                   int32_t& BodyStart, int32_t& BodyEnd)
{
    BodyStart = -1;
    BodyEnd = -1;
    const QRFY_FString Module = ModuleName.ToUpper();
    const QRFY_FString Forms[] = {
        QRFY_FString::Printf(L"class %s:", *ClassName),
        QRFY_FString::Printf(L"class %s :", *ClassName),
        QRFY_FString::Printf(L"class %s_API %s:", *Module, *ClassName),
        QRFY_FString::Printf(L"class %s_API %s :", *Module, *ClassName),
    };
    const std::wstring& Data = Text.GetData();
    std::size_t Position = std::wstring::npos;
    for (const QRFY_FString& Form : Forms)
    {
        Position = Data.find(Form.GetData());
        if (Position != std::wstring::npos)
        {
            break;
        }
    }
    if (Position == std::wstring::npos)
    {
        return false;
    }
    const std::size_t Opening = Data.find(L'{', Position);
    if (Opening == std::wstring::npos)
    {
        return false;
    }
    BodyStart = static_cast<int32_t>(Opening);
    BodyEnd = ParserBase::FindMatchingClosingCharIn(Data, BodyStart, L'{', L'}');
    return BodyEnd != -1;
}

namespace
{
// Whether the declaration that holds a position (from the end of the statement or block before it, no further back
// than the body's "{") is one that an earlier run generated: its text, reflection macro included, holds the tag.
// Positions are asked in ascending order; the whole series takes time linear in the text.
class EarlierOutputTracker
{
public:
    EarlierOutputTracker(const std::wstring& InData, std::size_t BodyStart)
        : Data(InData), Cursor(BodyStart + 1), RegionStart(BodyStart + 1), CheckedTo(BodyStart + 1)
    {
    }

    bool IsEarlierOutput(std::size_t Position)
    {
        for (; Cursor < Position; ++Cursor)
        {
            if (Data[Cursor] == L';' || Data[Cursor] == L'{' || Data[Cursor] == L'}')
            {
                RegionStart = Cursor + 1;
                CheckedTo = RegionStart;
                bHolds = false;
            }
        }
        if (!bHolds && CheckedTo < Position)
        {
            // From the start of a word that the last check cut, so that whole words are told as they are.
            std::size_t From = CheckedTo;
            while (From > RegionStart && IsCppIdentifierChar(Data[From - 1]))
            {
                --From;
            }
            bHolds = HoldsQuorifiedDeclaration(Data.substr(From, Position - From));
            CheckedTo = Position;
        }
        return bHolds;
    }

private:
    const std::wstring& Data;
    std::size_t Cursor;
    std::size_t RegionStart;
    std::size_t CheckedTo;
    bool bHolds = false;
};

// The body a member index reads: the class's definition, else FindClassBody's.
bool FindMemberBody(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName,
                    int32_t& BodyStart, int32_t& BodyEnd)
{
    FTypeDefinition Definition;
    if (FindTypeDefinition(Text.GetData(), ClassName.GetData(), ETypeKeyword::ClassOrStruct, Definition) &&
        Definition.BodyClose != std::wstring::npos)
    {
        BodyStart = static_cast<int32_t>(Definition.BodyOpen);
        BodyEnd = static_cast<int32_t>(Definition.BodyClose);
        return true;
    }
    return FindClassBody(Text, ClassName, ModuleName, BodyStart, BodyEnd);
}

// A name a class body declares at its own level: [Start, End) in the text, and whether it names a function.
struct FDeclaredName
{
    std::size_t Start = 0;
    std::size_t End = 0;
    bool bFunction = false;
};

// Whether Word is spelled like a macro: capitals, digits and underscores, with a capital ("UPROPERTY",
// "GENERATED_BODY").
bool IsMacroLike(std::wstring_view Word)
{
    bool bLetter = false;
    for (const wchar_t Character : Word)
    {
        if (Character >= L'A' && Character <= L'Z')
        {
            bLetter = true;
        }
        else if (!(Character >= L'0' && Character <= L'9') && Character != L'_')
        {
            return false;
        }
    }
    return bLetter;
}

// Whether a word that opens a statement and is followed by "(" is a macro rather than a constructor: spelled like one,
// or a delegate declaration macro.
bool IsStatementMacro(std::wstring_view Word)
{
    return IsMacroLike(Word) || Word.starts_with(L"DECLARE_");
}

// The names the class body from BodyStart (its "{") to BodyEnd (its "}") declares at its own level, in text order: each
// declarator of a member declaration ("int32 Rows, Columns;", "float Width = 2.f;", "int32 Values[4];", "uint8 bOn :
// 1;", "FInner {"), a function's name before its parameters, a nested type's name. Nothing inside brackets counts
// (parameters, bodies, specifier and metadata lists of reflection macros, attributes, template arguments), nor
// initializers, comments, literals or preprocessor lines; a macro that opens a statement ("UPROPERTY(...)") is no
// name. Visit is called with each FDeclaredName.
template <typename Visitor, typename MacroVisitor>
void ForEachDeclaredName(const std::wstring& Data, std::size_t BodyStart, std::size_t BodyEnd, Visitor&& Visit,
                         MacroVisitor&& VisitMacro)
{
    // What the statement being read is at: its declaration's head (types and declarators), an initializer (up to the
    // next "," or ";"), or what follows a function's parameters (up to its ";" or its body's end).
    enum class EMode
    {
        Head,
        Initializer,
        FunctionTail
    };
    // What a bracket opened at the body's own level stands for: a function's parameters, a macro's arguments, or
    // anything else (an attribute, an array's size, an initializer).
    enum class EGroup
    {
        Other,
        Parameters,
        MacroArguments
    };
    EMode Mode = EMode::Head;
    // The bracket open at the body's own level, and what a word makes of a "(" right after it.
    EGroup Group = EGroup::Other;
    EGroup Pending = EGroup::Other;
    wchar_t GroupOpen = L'(';
    bool bFirstWord = true;
    bool bOperator = false;
    bool bInitializerList = false;
    bool bBraceInitializer = false;
    int64_t Angles = 0;
    wchar_t LastSignificant = L'{';
    const auto NewStatement = [&] {
        Mode = EMode::Head;
        bFirstWord = true;
        bOperator = false;
        bInitializerList = false;
        Angles = 0;
    };

    CodeCursor Cursor(Data, ECodeLanguage::Cpp, BodyStart + 1);
    BranchAwareDepth Depth;
    std::size_t WordEnd = 0;
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos && Position < BodyEnd;
         Position = Cursor.Next())
    {
        Depth.OnDirective(Cursor.PassedDirective());
        if (Depth.Depth < 0)
        {
            // A branch of a conditional region closed more than it opened.
            Depth.Depth = 0;
        }
        const wchar_t Character = Data[Position];
        if (Position < WordEnd || IsBlankCharacter(Character))
        {
            continue;
        }
        const bool bOpens = Character == L'(' || Character == L'[' || Character == L'{';
        const bool bCloses = Character == L')' || Character == L']' || Character == L'}';
        if (Depth.Depth > 0)
        {
            Depth.OnBracket(Character);
            if (bCloses && Depth.Depth <= 0)
            {
                Depth.Depth = 0;
                if (Mode == EMode::Head && Group == EGroup::Parameters)
                {
                    Mode = EMode::FunctionTail;
                }
                else if (Mode == EMode::Head && Group == EGroup::MacroArguments)
                {
                    NewStatement();
                }
                else if (Mode == EMode::FunctionTail && GroupOpen == L'{' && !bBraceInitializer)
                {
                    // The function's body ends its definition.
                    NewStatement();
                }
                LastSignificant = Character;
            }
            continue;
        }
        if (bOpens)
        {
            GroupOpen = Character;
            bBraceInitializer = Mode == EMode::FunctionTail && Character == L'{' && bInitializerList &&
                                (IsCppIdentifierChar(LastSignificant) || LastSignificant == L'>');
            Group = Character != L'(' ? EGroup::Other
                    : Mode == EMode::Head && bOperator ? EGroup::Parameters
                                                       : Pending;
            Pending = EGroup::Other;
            Depth.OnBracket(Character);
            LastSignificant = Character;
            continue;
        }

        if (IsCppIdentifierChar(Character))
        {
            std::size_t End = Position;
            while (End < BodyEnd && IsCppIdentifierChar(Data[End]))
            {
                ++End;
            }
            WordEnd = End;
            LastSignificant = Data[End - 1];
            const std::wstring_view Word = std::wstring_view(Data).substr(Position, End - Position);
            Pending = EGroup::Other;
            if (Mode != EMode::Head || bOperator || (Word[0] >= L'0' && Word[0] <= L'9'))
            {
                continue;
            }
            const std::size_t Next = SkipTrivia(Data, End, BodyEnd);
            const wchar_t Mark = Next < BodyEnd ? Data[Next] : L'\0';
            const bool bColon = Mark == L':' && !(Next + 1 < Data.size() && Data[Next + 1] == L':');
            const bool bWasFirst = bFirstWord;
            bFirstWord = false;
            if (Word == L"public" || Word == L"protected" || Word == L"private")
            {
                if (bColon)
                {
                    // An access label: the next statement starts after its colon.
                    WordEnd = Next + 1;
                    NewStatement();
                }
                continue;
            }
            if (Word == L"operator")
            {
                // The operator's symbol or type up to its parameters is no name.
                bOperator = true;
                continue;
            }
            if (Word == L"friend")
            {
                // Declares no member of the class.
                Mode = EMode::FunctionTail;
                continue;
            }
            if (Angles > 0)
            {
                continue;
            }
            if (bWasFirst && Mark != L'(' && IsMacroLike(Word))
            {
                // An object-like macro standing as a declaration; one alone on its line ends its statement there.
                const bool bAlone = Mark == L';' || Data.find(L'\n', End) < Next;
                VisitMacro(Position, End, std::wstring::npos, bAlone);
                if (Mark != L';' && Data.find(L'\n', End) < Next)
                {
                    NewStatement();
                    continue;
                }
            }
            if (Mark == L'(')
            {
                if (bWasFirst && IsStatementMacro(Word))
                {
                    Pending = EGroup::MacroArguments;
                    VisitMacro(Position, End, Next, true);
                }
                else if (Word == L"alignas" || Word == L"decltype" || Word == L"static_assert" ||
                         Word == L"__declspec" || Word == L"__attribute__")
                {
                    // Part of the declaration's specifiers.
                }
                else
                {
                    Pending = EGroup::Parameters;
                    Visit(FDeclaredName{Position, End, true});
                }
            }
            else if (Mark == L';' || Mark == L',' || Mark == L'=' || Mark == L'{' || Mark == L'[' || bColon)
            {
                Visit(FDeclaredName{Position, End, false});
            }
            continue;
        }

        LastSignificant = Character;
        Pending = EGroup::Other;
        switch (Mode)
        {
        case EMode::Head:
            if (Character == L';')
            {
                NewStatement();
            }
            else if (bOperator)
            {
                // The operator's symbol.
            }
            else if (Character == L'<')
            {
                ++Angles;
            }
            else if (Character == L'>' && Angles > 0)
            {
                --Angles;
            }
            else if (Angles == 0 && (Character == L'=' ||
                                     (Character == L':' && !(Position + 1 < Data.size() && Data[Position + 1] == L':'))))
            {
                // An initializer, a bit-field's width or a nested type's bases.
                Mode = EMode::Initializer;
            }
            else if (Character == L':')
            {
                // A qualified name: both colons.
                WordEnd = Position + 2;
            }
            break;
        case EMode::Initializer:
            if (Character == L';')
            {
                NewStatement();
            }
            else if (Character == L',')
            {
                // The next declarator of the list.
                Mode = EMode::Head;
            }
            break;
        case EMode::FunctionTail:
            if (Character == L';')
            {
                NewStatement();
            }
            else if (Character == L':' && !(Position + 1 < Data.size() && Data[Position + 1] == L':'))
            {
                bInitializerList = true;
            }
            else if (Character == L':')
            {
                WordEnd = Position + 2;
            }
            break;
        }
    }
}

bool IsPlainIdentifier(const std::wstring& Text)
{
    return !Text.empty() && !(Text[0] >= L'0' && Text[0] <= L'9') &&
           std::all_of(Text.begin(), Text.end(), [](wchar_t Character) { return IsCppIdentifierChar(Character); });
}

// The arguments of a macro use between the "(" at Open and the ")" at Close: where each begins and ends, blanks around
// it left out, split at the commas outside inner brackets.
std::vector<std::pair<std::size_t, std::size_t>> MacroArguments(const std::wstring& Data, std::size_t Open,
                                                                std::size_t Close)
{
    std::vector<std::pair<std::size_t, std::size_t>> Arguments;
    int64_t Depth = 0;
    std::size_t Start = Open + 1;
    const auto Add = [&](std::size_t End) {
        std::size_t From = Start;
        while (From < End && IsBlankCharacter(Data[From]))
        {
            ++From;
        }
        std::size_t To = End;
        while (To > From && IsBlankCharacter(Data[To - 1]))
        {
            --To;
        }
        Arguments.emplace_back(From, To);
    };
    CodeCursor Cursor(Data, ECodeLanguage::Cpp, Open + 1);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos && Position < Close;
         Position = Cursor.Next())
    {
        const wchar_t Character = Data[Position];
        if (Character == L'(' || Character == L'[' || Character == L'{' || Character == L'<')
        {
            ++Depth;
        }
        else if ((Character == L')' || Character == L']' || Character == L'}' || Character == L'>') && Depth > 0)
        {
            --Depth;
        }
        else if (Character == L',' && Depth == 0)
        {
            Add(Position);
            Start = Position + 1;
        }
    }
    Add(Close);
    return Arguments;
}
} // namespace

bool DeclaresNoMember(std::wstring_view Name)
{
    static constexpr std::wstring_view Engine[] = {
        L"UPROPERTY",        L"UFUNCTION",             L"UPARAM",                  L"UMETA",
        L"UDELEGATE",        L"GENERATED_BODY",        L"GENERATED_UCLASS_BODY",   L"GENERATED_USTRUCT_BODY",
        L"GENERATED_BODY_LEGACY", L"GENERATED_IINTERFACE_BODY", L"GENERATED_UINTERFACE_BODY", L"UE_DEPRECATED",
        L"UE_DEPRECATED_FORGAME", L"UE_DEPRECATED_FORENGINE", L"DEPRECATED",
        L"PRAGMA_DISABLE_DEPRECATION_WARNINGS", L"PRAGMA_ENABLE_DEPRECATION_WARNINGS",
        L"PRAGMA_DISABLE_OPTIMIZATION", L"PRAGMA_ENABLE_OPTIMIZATION", L"UE_DISABLE_OPTIMIZATION",
        L"UE_ENABLE_OPTIMIZATION"};
    if (std::find(std::begin(Engine), std::end(Engine), Name) != std::end(Engine))
    {
        return true;
    }
    // The delegate and event families: the family's name, then "_RetVal" and a count of parameters, each optional.
    static constexpr std::wstring_view Families[] = {
        L"DECLARE_DELEGATE",         L"DECLARE_MULTICAST_DELEGATE",         L"DECLARE_TS_MULTICAST_DELEGATE",
        L"DECLARE_DYNAMIC_DELEGATE", L"DECLARE_DYNAMIC_MULTICAST_DELEGATE", L"DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE",
        L"DECLARE_EVENT",            L"DECLARE_DERIVED_EVENT"};
    static constexpr std::wstring_view Counts[] = {L"_OneParam",  L"_TwoParams",   L"_ThreeParams",
                                                   L"_FourParams", L"_FiveParams",  L"_SixParams",
                                                   L"_SevenParams", L"_EightParams", L"_NineParams"};
    for (const std::wstring_view Family : Families)
    {
        if (!Name.starts_with(Family))
        {
            continue;
        }
        std::wstring_view Rest = Name.substr(Family.size());
        if (Rest.starts_with(L"_RetVal"))
        {
            Rest.remove_prefix(7);
        }
        if (Rest.empty() || std::find(std::begin(Counts), std::end(Counts), Rest) != std::end(Counts))
        {
            return true;
        }
    }
    return false;
}

MemberNameIndex::MemberNameIndex(const QRFY_FString& Text, const QRFY_FString& ClassName,
                                 const QRFY_FString& ModuleName)
{
    int32_t BodyStart = -1;
    int32_t BodyEnd = -1;
    if (FindMemberBody(Text, ClassName, ModuleName, BodyStart, BodyEnd))
    {
        Index(Text.GetData(), static_cast<std::size_t>(BodyStart), static_cast<std::size_t>(BodyEnd));
    }
}

MemberNameIndex::MemberNameIndex(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd)
{
    if (BodyStart < BodyEnd && BodyEnd < Text.size())
    {
        Index(Text, BodyStart, BodyEnd);
    }
}

void MemberNameIndex::Note(const std::wstring& Name, int32_t Position, bool bFunction, bool bHandWritten)
{
    std::array<int32_t, 4>& Uses = FirstUses.try_emplace(Name, std::array<int32_t, 4>{-1, -1, -1, -1}).first->second;
    const auto NoteUse = [&Uses, Position](EMemberUse Use) {
        int32_t& First = Uses[static_cast<std::size_t>(Use)];
        First = First == -1 ? Position : First;
    };
    NoteUse(bFunction ? EMemberUse::Function : EMemberUse::Variable);
    NoteUse(EMemberUse::AnyMember);
    if (bHandWritten)
    {
        NoteUse(EMemberUse::HandWrittenMember);
    }
}

void MemberNameIndex::Index(const std::wstring& Data, std::size_t BodyStart, std::size_t BodyEnd)
{
    EarlierOutputTracker EarlierOutput(Data, BodyStart);
    ForEachDeclaredName(
        Data, BodyStart, BodyEnd,
        [&](const FDeclaredName& Name) {
            const std::wstring Declared = Data.substr(Name.Start, Name.End - Name.Start);
            const auto Known = FirstUses.find(Declared);
            const bool bHandWrittenKnown = Known != FirstUses.end() &&
                                           Known->second[static_cast<std::size_t>(EMemberUse::HandWrittenMember)] != -1;
            Note(Declared, static_cast<int32_t>(Name.Start), Name.bFunction,
                 !bHandWrittenKnown && !EarlierOutput.IsEarlierOutput(Name.Start));
        },
        [&](std::size_t Start, std::size_t End, std::size_t Open, bool bStandsAlone) {
            FMacroUse Use;
            Use.Name = Data.substr(Start, End - Start);
            Use.Position = Start;
            Use.bStandsAlone = bStandsAlone;
            if (DeclaresNoMember(Use.Name))
            {
                return;
            }
            const bool bHandWritten = !EarlierOutput.IsEarlierOutput(Start);
            const std::size_t Close =
                Open == std::wstring::npos ? std::wstring::npos
                                           : FindMatchingInCode(Data, Open, L'(', L')', ECodeLanguage::Cpp, BodyEnd);
            if (Close != std::wstring::npos)
            {
                for (const auto& [ArgumentStart, ArgumentEnd] : MacroArguments(Data, Open, Close))
                {
                    std::wstring Argument = Data.substr(ArgumentStart, ArgumentEnd - ArgumentStart);
                    // A name that stands as an argument may be one the macro declares.
                    if (IsPlainIdentifier(Argument))
                    {
                        Use.bGivesNames = true;
                        Note(Argument, static_cast<int32_t>(ArgumentStart), true, bHandWritten);
                        Note(Argument, static_cast<int32_t>(ArgumentStart), false, bHandWritten);
                    }
                    Use.Arguments.push_back(std::move(Argument));
                }
            }
            Macros.push_back(std::move(Use));
        });
}

void MemberNameIndex::AddDeclaredBy(const FMacroDefinition& Definition, const FMacroUse& Use)
{
    // The expansion read as a class body of its own; each name it declares stands where the macro is used.
    const std::wstring Body = L"{" + ExpandMacro(Definition, Use.Arguments) + L"\n}";
    MemberNameIndex Expanded(Body, 0, Body.size() - 1);
    for (const auto& [Name, Uses] : Expanded.FirstUses)
    {
        const int32_t Position = static_cast<int32_t>(Use.Position);
        if (Uses[static_cast<std::size_t>(EMemberUse::Function)] != -1)
        {
            Note(Name, Position, true, true);
        }
        if (Uses[static_cast<std::size_t>(EMemberUse::Variable)] != -1)
        {
            Note(Name, Position, false, true);
        }
    }
}

std::wstring ExpandMacro(const FMacroDefinition& Definition, const std::vector<std::wstring>& Arguments)
{
    const std::wstring& Body = Definition.Body;
    std::wstring Out;
    std::size_t Index = 0;
    while (Index < Body.size())
    {
        const wchar_t Character = Body[Index];
        if (Character == L'#' && Index + 1 < Body.size() && Body[Index + 1] == L'#')
        {
            // Token pasting: what stands on both sides is joined.
            while (!Out.empty() && IsBlankCharacter(Out.back()))
            {
                Out.pop_back();
            }
            Index += 2;
            while (Index < Body.size() && IsBlankCharacter(Body[Index]))
            {
                ++Index;
            }
            continue;
        }
        const bool bStringize = Character == L'#';
        std::size_t Start = bStringize ? Index + 1 : Index;
        while (bStringize && Start < Body.size() && IsBlankCharacter(Body[Start]))
        {
            ++Start;
        }
        if (Start < Body.size() && IsCppIdentifierChar(Body[Start]) &&
            (Start == 0 || !IsCppIdentifierChar(Body[Start - 1]) || bStringize))
        {
            std::size_t End = Start;
            while (End < Body.size() && IsCppIdentifierChar(Body[End]))
            {
                ++End;
            }
            const std::wstring Word = Body.substr(Start, End - Start);
            const auto Parameter = std::find(Definition.Parameters.begin(), Definition.Parameters.end(), Word);
            const std::size_t At = static_cast<std::size_t>(Parameter - Definition.Parameters.begin());
            if (Parameter != Definition.Parameters.end() && At < Arguments.size())
            {
                Out += bStringize ? L"\"" + Arguments[At] + L"\"" : Arguments[At];
            }
            else
            {
                Out += bStringize ? Body.substr(Index, End - Index) : Word;
            }
            Index = End;
            continue;
        }
        Out.push_back(Character);
        ++Index;
    }
    return Out;
}

int32_t MemberNameIndex::Find(const QRFY_FString& Name, EMemberUse Use) const
{
    const auto Found = FirstUses.find(Name.GetData());
    return Found == FirstUses.end() ? -1 : Found->second[static_cast<std::size_t>(Use)];
}

} // namespace Quorify
