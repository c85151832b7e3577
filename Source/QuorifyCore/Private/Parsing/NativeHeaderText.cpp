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

// Whether a word that opens a statement and is followed by "(" is a macro rather than the class's constructor: spelled
// like one, or a delegate declaration macro, and not the class's own name.
bool IsStatementMacro(std::wstring_view Word, std::wstring_view ClassName)
{
    return Word != ClassName && (IsMacroLike(Word) || Word.starts_with(L"DECLARE_"));
}

// Whether a macro whose use ends at End (past its name, or its arguments' ")") stands as a declaration of its own: what
// follows ends its statement (a ";", the body's "}" or end) or begins another one on a line of its own (an access label,
// another macro spelled as such, not a member's reflection macro: "UPROPERTY(...)" begins the declaration the macro
// goes on into). Otherwise the declaration it precedes goes on after it, and it is a specifier of it.
bool StandsAlone(const std::wstring& Data, std::size_t End, std::size_t BodyEnd, std::wstring_view ClassName)
{
    const std::size_t Next = SkipTrivia(Data, End, BodyEnd);
    if (Next >= BodyEnd || Data[Next] == L';' || Data[Next] == L'}')
    {
        return true;
    }
    if (!IsCppIdentifierChar(Data[Next]) || Data.find(L'\n', End) >= Next)
    {
        return false;
    }
    std::size_t WordEnd = Next;
    while (WordEnd < BodyEnd && IsCppIdentifierChar(Data[WordEnd]))
    {
        ++WordEnd;
    }
    const std::wstring_view Word = std::wstring_view(Data).substr(Next, WordEnd - Next);
    const std::size_t After = SkipTrivia(Data, WordEnd, BodyEnd);
    const bool bLabel = (Word == L"public" || Word == L"protected" || Word == L"private") && After < BodyEnd &&
                        Data[After] == L':';
    // The reflection macros of a member begin its declaration; the others begin a statement of their own.
    const bool bMemberReflection = Word == L"UPROPERTY" || Word == L"UFUNCTION" || Word == L"UPARAM" ||
                                   Word == L"UMETA" || Word == L"UDELEGATE";
    return bLabel || (IsStatementMacro(Word, ClassName) && !bMemberReflection);
}

// The names the class body from BodyStart (its "{") to BodyEnd (its "}") declares at its own level, in text order: each
// declarator of a member declaration ("int32 Rows, Columns;", "float Width = 2.f;", "int32 Values[4];", "uint8 bOn :
// 1;", "FInner {"), a function's name before its parameters, a nested type's name. Nothing inside brackets counts
// (parameters, bodies, specifier and metadata lists of reflection macros, attributes, template arguments), nor
// initializers, comments, literals or preprocessor lines; a macro that opens a statement ("UPROPERTY(...)") is no
// name, nor is one the header tool reads where it stands inside a declaration ("static UPARAM(ref) float& Get();").
// Where a conditional region chooses a declaration's head per build ("#if WITH_EDITOR" one head "#else" another, then
// one body), every branch's head is read from the state the region began in. Visit is called with each
// FDeclaredName, VisitMacro with each macro that opens a statement (not one the header tool reads): its name's range
// and whether it stands alone (StandsAlone).
template <typename Visitor, typename MacroVisitor>
void ForEachDeclaredName(const std::wstring& Data, std::size_t BodyStart, std::size_t BodyEnd,
                         std::wstring_view ClassName, Visitor&& Visit, MacroVisitor&& VisitMacro)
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
    // Where the statement being read stands, which a conditional region's branches each start from again.
    struct FState
    {
        EMode Mode = EMode::Head;
        EGroup Group = EGroup::Other;
        EGroup Pending = EGroup::Other;
        wchar_t GroupOpen = L'(';
        bool bFirstWord = true;
        bool bOperator = false;
        bool bInitializerList = false;
        bool bBraceInitializer = false;
        int64_t Angles = 0;
        wchar_t LastSignificant = L'{';
        // The macro whose arguments are open: its name's range.
        std::size_t MacroStart = std::wstring::npos;
        std::size_t MacroEnd = 0;
    };
    FState State;
    EMode& Mode = State.Mode;
    EGroup& Group = State.Group;
    EGroup& Pending = State.Pending;
    wchar_t& GroupOpen = State.GroupOpen;
    bool& bFirstWord = State.bFirstWord;
    bool& bOperator = State.bOperator;
    bool& bInitializerList = State.bInitializerList;
    bool& bBraceInitializer = State.bBraceInitializer;
    int64_t& Angles = State.Angles;
    wchar_t& LastSignificant = State.LastSignificant;
    std::size_t& MacroStart = State.MacroStart;
    std::size_t& MacroEnd = State.MacroEnd;
    const auto NewStatement = [&] {
        Mode = EMode::Head;
        bFirstWord = true;
        bOperator = false;
        bInitializerList = false;
        Angles = 0;
    };
    // The state at the start of each open conditional region met at the body's own level, and after its first branch.
    struct FRegion
    {
        FState AtStart;
        FState AfterFirst;
        bool bPastFirst = false;
        bool bOwnLevel = false;
    };
    std::vector<FRegion> Regions;

    CodeCursor Cursor(Data, ECodeLanguage::Cpp, BodyStart + 1);
    BranchAwareDepth Depth;
    std::size_t WordEnd = 0;
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos && Position < BodyEnd;
         Position = Cursor.Next())
    {
        const EDirective Directive = Cursor.PassedDirective();
        if (Directive == EDirective::If)
        {
            Regions.push_back(FRegion{State, State, false, Depth.Depth == 0});
        }
        else if (Directive == EDirective::Else && !Regions.empty() && Regions.back().bOwnLevel)
        {
            FRegion& Region = Regions.back();
            if (!Region.bPastFirst)
            {
                Region.AfterFirst = State;
                Region.bPastFirst = true;
            }
            State = Region.AtStart;
        }
        else if (Directive == EDirective::EndIf && !Regions.empty())
        {
            if (Regions.back().bOwnLevel && Regions.back().bPastFirst)
            {
                State = Regions.back().AfterFirst;
            }
            Regions.pop_back();
        }
        Depth.OnDirective(Directive);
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
                    if (MacroStart != std::wstring::npos)
                    {
                        VisitMacro(MacroStart, MacroEnd, StandsAlone(Data, Position + 1, BodyEnd, ClassName));
                        MacroStart = std::wstring::npos;
                    }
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
            if (bWasFirst && Mark != L'(' && IsMacroLike(Word) && Word != ClassName)
            {
                // An object-like macro standing as a declaration; one alone on its line ends its statement there.
                if (!IsReadByTheHeaderTool(Word))
                {
                    VisitMacro(Position, End, StandsAlone(Data, End, BodyEnd, ClassName));
                }
                if (Mark != L';' && Data.find(L'\n', End) < Next)
                {
                    NewStatement();
                    continue;
                }
            }
            if (Mark == L'(')
            {
                if (bWasFirst && IsStatementMacro(Word, ClassName))
                {
                    Pending = EGroup::MacroArguments;
                    MacroStart = IsReadByTheHeaderTool(Word) ? std::wstring::npos : Position;
                    MacroEnd = End;
                }
                else if (Word == L"alignas" || Word == L"decltype" || Word == L"static_assert" ||
                         Word == L"__declspec" || Word == L"__attribute__" || IsReadByTheHeaderTool(Word))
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
} // namespace

bool IsReadByTheHeaderTool(std::wstring_view Name)
{
    static constexpr std::wstring_view Reflection[] = {
        L"UPROPERTY",      L"UFUNCTION",      L"UPARAM",         L"UMETA",          L"UDELEGATE",
        L"UCLASS",         L"USTRUCT",        L"UENUM",          L"UINTERFACE",     L"GENERATED_BODY",
        L"GENERATED_UCLASS_BODY", L"GENERATED_USTRUCT_BODY", L"GENERATED_BODY_LEGACY",
        L"GENERATED_IINTERFACE_BODY", L"GENERATED_UINTERFACE_BODY"};
    if (std::find(std::begin(Reflection), std::end(Reflection), Name) != std::end(Reflection))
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
        Index(Text.GetData(), static_cast<std::size_t>(BodyStart), static_cast<std::size_t>(BodyEnd),
              ClassName.GetData());
    }
}

MemberNameIndex::MemberNameIndex(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd,
                                 const std::wstring& ClassName)
{
    if (BodyStart < BodyEnd && BodyEnd < Text.size())
    {
        Index(Text, BodyStart, BodyEnd, ClassName);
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

void MemberNameIndex::Index(const std::wstring& Data, std::size_t BodyStart, std::size_t BodyEnd,
                            std::wstring_view ClassName)
{
    EarlierOutputTracker EarlierOutput(Data, BodyStart);
    ForEachDeclaredName(
        Data, BodyStart, BodyEnd, ClassName,
        [&](const FDeclaredName& Name) {
            const std::wstring Declared = Data.substr(Name.Start, Name.End - Name.Start);
            const auto Known = FirstUses.find(Declared);
            const bool bHandWrittenKnown = Known != FirstUses.end() &&
                                           Known->second[static_cast<std::size_t>(EMemberUse::HandWrittenMember)] != -1;
            Note(Declared, static_cast<int32_t>(Name.Start), Name.bFunction,
                 !bHandWrittenKnown && !EarlierOutput.IsEarlierOutput(Name.Start));
        },
        [&](std::size_t Start, std::size_t End, bool bStandsAlone) {
            Macros.push_back(FMacroUse{Data.substr(Start, End - Start), Start, bStandsAlone});
        });
}

int32_t MemberNameIndex::Find(const QRFY_FString& Name, EMemberUse Use) const
{
    const auto Found = FirstUses.find(Name.GetData());
    return Found == FirstUses.end() ? -1 : Found->second[static_cast<std::size_t>(Use)];
}

} // namespace Quorify
