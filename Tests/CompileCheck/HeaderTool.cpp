/*
 * Builds the text of a ".generated.h" for one header. Comments and literals are blanked first, so
 * that brace and parenthesis matching cannot be thrown off by text inside them. Each
 * GENERATED_BODY or GENERATED_UCLASS_BODY is then traced back to the "{" of its type. The type's
 * head gives ThisClass and Super, and its UFUNCTION and UPROPERTY macros give the extra
 * declarations and checks. All helpers work on character offsets into the same masked text, so a
 * position found by one helper is valid in the others.
 */
#include "CompileCheck/HeaderTool.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace CompileCheck
{
namespace
{
bool IsIdentifierChar(char Character)
{
    // The cast to unsigned char keeps std::isalnum defined for bytes above 127, which a plain char
    // may hold as negative values.
    return std::isalnum(static_cast<unsigned char>(Character)) != 0 || Character == '_';
}

// Positions of Word in Text where it stands as a whole word.
std::vector<std::size_t> FindWords(const std::string& Text, const std::string& Word, std::size_t From,
                                   std::size_t To)
{
    std::vector<std::size_t> Found;
    // Each search restarts one past the last hit, so a rejected hit inside a longer identifier
    // does not hide a later one. A hit counts only if it ends at or before To. For example,
    // "MyUFUNCTION" is skipped because 'y' precedes the word.
    for (std::size_t At = Text.find(Word, From); At != std::string::npos && At + Word.size() <= To;
         At = Text.find(Word, At + 1))
    {
        const bool StartsWord = At == 0 || !IsIdentifierChar(Text[At - 1]);
        const bool EndsWord = At + Word.size() >= Text.size() || !IsIdentifierChar(Text[At + Word.size()]);
        if (StartsWord && EndsWord)
        {
            Found.push_back(At);
        }
    }
    return Found;
}

// The index of the bracket that closes the one at Open, or npos.
std::size_t MatchingClose(const std::string& Text, std::size_t Open, char OpenChar, char CloseChar)
{
    // Assumes Text[Open] is OpenChar and counts nesting from it. For example, "(a(b))" from 0
    // returns 5, and an unclosed bracket returns npos.
    int Depth = 0;
    for (std::size_t Index = Open; Index < Text.size(); ++Index)
    {
        if (Text[Index] == OpenChar)
        {
            ++Depth;
        }
        else if (Text[Index] == CloseChar && --Depth == 0)
        {
            return Index;
        }
    }
    return std::string::npos;
}

std::string Trim(const std::string& Text)
{
    const std::size_t First = Text.find_first_not_of(" \t\r\n");
    if (First == std::string::npos)
    {
        return std::string();
    }
    // Strips blanks at both ends, so "  int32 \n" gives "int32". Text made only of blanks gives an
    // empty string.
    return Text.substr(First, Text.find_last_not_of(" \t\r\n") - First + 1);
}

// Line feeds and carriage returns become blanks: the text goes into a one-line macro.
std::string OneLine(std::string Text)
{
    for (char& Character : Text)
    {
        if (Character == '\n' || Character == '\r')
        {
            Character = ' ';
        }
    }
    return Text;
}

// Splits the text into runs of identifier characters. For example, "(ReplicatedUsing =
// OnRep_Ammo)" gives ReplicatedUsing and OnRep_Ammo.
std::vector<std::string> Identifiers(const std::string& Text)
{
    std::vector<std::string> Words;
    std::string Current;
    for (const char Character : Text)
    {
        if (IsIdentifierChar(Character))
        {
            Current.push_back(Character);
        }
        else if (!Current.empty())
        {
            Words.push_back(Current);
            Current.clear();
        }
    }
    if (!Current.empty())
    {
        Words.push_back(Current);
    }
    return Words;
}

// Name and Super stay empty when no keyword or no base is found. Callers then emit "using
// ThisClass = ;" with an empty name, or leave out Super.
struct FTypeHead
{
    bool IsStruct = false;
    std::string Name;
    std::string Super;
};

// The type whose body opens at Brace: "class|struct [X_API] Name [: public Base, ...]".
FTypeHead ReadTypeHead(const std::string& Code, std::size_t Brace)
{
    // Walks back only to the end of the previous statement or brace, so earlier declarations in
    // the scope are not read as this type's head.
    std::size_t Start = Brace;
    while (Start > 0 && Code[Start - 1] != ';' && Code[Start - 1] != '}' && Code[Start - 1] != '{')
    {
        --Start;
    }
    FTypeHead Head;
    std::size_t Keyword = std::string::npos;
    for (const char* Word : {"class", "struct"})
    {
        const std::vector<std::size_t> Found = FindWords(Code, Word, Start, Brace);
        // The later of the two keywords wins. For example, "template <class T> struct FPair" is
        // read as a struct.
        if (!Found.empty() && (Keyword == std::string::npos || Found.back() > Keyword))
        {
            Keyword = Found.back();
            Head.IsStruct = std::string(Word) == "struct";
        }
    }
    if (Keyword == std::string::npos)
    {
        return Head;
    }
    const std::string Rest = Code.substr(Keyword, Brace - Keyword);
    const std::size_t Colon = Rest.find(':');
    // The last identifier before ':' that is not a keyword, an "_API" macro or "final" is the
    // name. For example, "class MOD_API AFoo final" gives AFoo.
    for (const std::string& Word : Identifiers(Rest.substr(0, Colon)))
    {
        if (Word != "class" && Word != "struct" && !Word.ends_with("_API") && Word != "final")
        {
            Head.Name = Word;
        }
    }
    if (Colon != std::string::npos)
    {
        const std::string Bases = Rest.substr(Colon + 1);
        // Only the text before the first comma is read, so "public ABar, public IFoo" gives ABar
        // as Super.
        for (const std::string& Word : Identifiers(Bases.substr(0, Bases.find(','))))
        {
            if (Word != "public" && Word != "protected" && Word != "private" && Word != "virtual")
            {
                Head.Super = Word;
                break;
            }
        }
    }
    return Head;
}

// The access label in effect at Position of the body whose "{" is at Brace: the last "public", "protected" or
// "private" label at the body's own level before it, or empty when there is none.
std::string AccessLabelBefore(const std::string& Code, std::size_t Brace, std::size_t Position)
{
    std::string Label;
    int Depth = 0;
    // Depth counts every kind of bracket, so labels and words inside nested bodies, parameter
    // lists or subscripts are ignored.
    for (std::size_t Index = Brace + 1; Index < Position; ++Index)
    {
        const char Character = Code[Index];
        if (Character == '{' || Character == '(' || Character == '[')
        {
            ++Depth;
        }
        else if (Character == '}' || Character == ')' || Character == ']')
        {
            --Depth;
        }
        else if (Depth == 0 && IsIdentifierChar(Character) && !IsIdentifierChar(Code[Index - 1]))
        {
            std::size_t End = Index;
            while (End < Position && IsIdentifierChar(Code[End]))
            {
                ++End;
            }
            const std::string Word = Code.substr(Index, End - Index);
            const std::size_t Colon = Code.find_first_not_of(" \t\r\n", End);
            // A word counts as a label only if a single colon follows it before Position; "::"
            // marks a qualifier, not a label.
            const bool bLabel = Colon < Position && Code[Colon] == ':' &&
                                (Colon + 1 >= Code.size() || Code[Colon + 1] != ':');
            if (bLabel && (Word == "public" || Word == "protected" || Word == "private"))
            {
                Label = Word;
            }
            // Jumps past the rest of the word, so none of its characters is read as the start of
            // another word.
            Index = End - 1;
        }
    }
    return Label;
}

// The declarations the header tool adds for the native events and remote functions declared in the body.
std::string FunctionImplementations(const std::string& Code, std::size_t BodyOpen, std::size_t BodyClose)
{
    std::string Declarations;
    // Each UFUNCTION in the body is checked for BlueprintNativeEvent or a Server, Client or
    // NetMulticast specifier. For example, "UFUNCTION(Server, Reliable, WithValidation) void
    // ServerFire(int32 A) const;" gives "virtual void ServerFire_Implementation(int32 A) const;
    // virtual bool ServerFire_Validate(int32 A) const; ".
    for (const std::size_t Macro : FindWords(Code, "UFUNCTION", BodyOpen, BodyClose))
    {
        const std::size_t Open = Code.find('(', Macro);
        const std::size_t Close = Open == std::string::npos ? std::string::npos : MatchingClose(Code, Open, '(', ')');
        if (Close == std::string::npos)
        {
            continue;
        }
        bool NativeEvent = false;
        bool Remote = false;
        bool Validated = false;
        for (const std::string& Word : Identifiers(Code.substr(Open, Close - Open)))
        {
            NativeEvent = NativeEvent || Word == "BlueprintNativeEvent";
            Remote = Remote || Word == "Server" || Word == "Client" || Word == "NetMulticast";
            Validated = Validated || Word == "WithValidation";
        }
        if (!NativeEvent && !Remote)
        {
            continue;
        }
        const std::size_t End = Code.find(';', Close);
        // The declaration is the text between the macro's ")" and the next ";".
        const std::string Declaration = Code.substr(Close + 1, End - Close - 1);
        const std::size_t ParametersOpen = Declaration.find('(');
        const std::size_t ParametersClose =
            ParametersOpen == std::string::npos ? std::string::npos
                                                : MatchingClose(Declaration, ParametersOpen, '(', ')');
        if (ParametersClose == std::string::npos)
        {
            continue;
        }
        // The name is the run of identifier characters just before the parameter list. Everything
        // before it is the return type, minus a leading "virtual " (eight characters).
        const std::string Head = Trim(Declaration.substr(0, ParametersOpen));
        std::size_t NameStart = Head.size();
        while (NameStart > 0 && IsIdentifierChar(Head[NameStart - 1]))
        {
            --NameStart;
        }
        std::string ReturnType = Trim(Head.substr(0, NameStart));
        if (ReturnType.starts_with("virtual "))
        {
            ReturnType = Trim(ReturnType.substr(8));
        }
        const std::string Name = Head.substr(NameStart);
        const std::string Parameters = Declaration.substr(ParametersOpen, ParametersClose - ParametersOpen + 1);
        // "const" is looked for as a whole word only after the parameter list, so a const
        // parameter does not make the function const.
        const bool Const = !FindWords(Declaration, "const", ParametersClose, Declaration.size()).empty();
        Declarations += "virtual " + ReturnType + " " + Name + "_Implementation" + Parameters +
                        (Const ? " const" : "") + "; ";
        if (Validated)
        {
            Declarations += "virtual bool " + Name + "_Validate" + Parameters + (Const ? " const" : "") + "; ";
        }
    }
    // The declaration text may span several lines, but the expansion goes into a single #define
    // line.
    return OneLine(Declarations);
}

// The header tool refuses a property whose "ReplicatedUsing" names no function of its class: one check per such
// property, in a member function body, where the whole class is known.
std::string NotificationChecks(const std::string& Code, std::size_t BodyOpen, std::size_t BodyClose)
{
    std::string Checks;
    // Only a word that directly follows "ReplicatedUsing" is taken as the function name.
    for (const std::size_t Macro : FindWords(Code, "UPROPERTY", BodyOpen, BodyClose))
    {
        const std::size_t Open = Code.find('(', Macro);
        const std::size_t Close = Open == std::string::npos ? std::string::npos : MatchingClose(Code, Open, '(', ')');
        if (Close == std::string::npos)
        {
            continue;
        }
        const std::vector<std::string> Words = Identifiers(Code.substr(Open, Close - Open));
        for (std::size_t Index = 0; Index + 1 < Words.size(); ++Index)
        {
            if (Words[Index] == "ReplicatedUsing")
            {
                const std::string& Name = Words[Index + 1];
                // The offset of the UPROPERTY macro keeps each check function's name unique within
                // the class. Naming a data member fails the static_assert, and naming nothing
                // makes "&ThisClass::Name" ill-formed, so either way the class fails to compile.
                Checks += "void QRFY_RepNotify_" + std::to_string(Macro) +
                          "() const { static_assert(std::is_member_function_pointer_v<decltype(&ThisClass::" + Name +
                          ")>, \"ReplicatedUsing names no function: " + Name + "\"); } ";
            }
        }
    }
    return Checks;
}
} // namespace

std::string MaskCommentsAndLiterals(const std::string& Text)
{
    std::string Masked(Text);
    std::size_t Index = 0;
    // Line feeds are kept so that line counts stay the same; every other character becomes a
    // blank, so all offsets stay the same too.
    const auto Blank = [&Masked](std::size_t At) {
        if (Masked[At] != '\n')
        {
            Masked[At] = ' ';
        }
    };
    while (Index < Text.size())
    {
        if (Text.compare(Index, 2, "//") == 0)
        {
            // A line comment ends at a carriage return as well as at a line feed.
            while (Index < Text.size() && Text[Index] != '\n' && Text[Index] != '\r')
            {
                Blank(Index++);
            }
        }
        else if (Text.compare(Index, 2, "/*") == 0)
        {
            const std::size_t End = Text.find("*/", Index + 2);
            const std::size_t Stop = End == std::string::npos ? Text.size() : End + 2;
            while (Index < Stop)
            {
                Blank(Index++);
            }
        }
        else if (Text[Index] == '"' || Text[Index] == '\'')
        {
            const char Quote = Text[Index];
            Blank(Index++);
            while (Index < Text.size() && Text[Index] != Quote && Text[Index] != '\n')
            {
                // A backslash and the character after it are blanked together, so an escaped quote
                // does not end the literal.
                if (Text[Index] == '\\' && Index + 1 < Text.size())
                {
                    Blank(Index++);
                }
                Blank(Index++);
            }
            if (Index < Text.size() && Text[Index] == Quote)
            {
                Blank(Index++);
            }
        }
        else
        {
            ++Index;
        }
    }
    return Masked;
}

std::string MakeGeneratedHeader(const std::string& FileId, const std::string& HeaderText)
{
    const std::string Code = MaskCommentsAndLiterals(HeaderText);
    // <type_traits> provides std::is_member_function_pointer_v for the checks written by
    // NotificationChecks. CURRENT_FILE_ID is undefined first, so that an earlier generated
    // header's value is replaced rather than redefined.
    std::string Out = "#include <type_traits>\n#ifdef CURRENT_FILE_ID\n#undef CURRENT_FILE_ID\n#endif\n"
                      "#define CURRENT_FILE_ID " +
                      FileId + "\n";
    // GENERATED_BODY, and the older GENERATED_UCLASS_BODY, which also declares the public constructor that takes an
    // FObjectInitializer (its definition is the source's) and leaves the members after it public.
    for (const bool bLegacy : {false, true})
    {
        const std::string Macro = bLegacy ? "GENERATED_UCLASS_BODY" : "GENERATED_BODY";
        for (const std::size_t Body : FindWords(Code, Macro, 0, Code.size()))
        {
            // Walks backwards from the macro and counts each "}" passed. The first "{" reached at
            // depth zero opens the enclosing body. For example, in "class A { void F() {}
            // GENERATED_BODY()", the "{}" of F is skipped.
            int Depth = 0;
            std::size_t Brace = std::string::npos;
            for (std::size_t Index = Body; Index-- > 0;)
            {
                if (Code[Index] == '}')
                {
                    ++Depth;
                }
                else if (Code[Index] == '{' && Depth-- == 0)
                {
                    Brace = Index;
                    break;
                }
            }
            if (Brace == std::string::npos)
            {
                continue;
            }
            const FTypeHead Head = ReadTypeHead(Code, Brace);
            // An unbalanced body gives npos, and the scans then run to the end of the code.
            const std::size_t BodyClose = MatchingClose(Code, Brace, '{', '}');
            std::string Expansion = "public: using ThisClass = " + Head.Name + "; ";
            if (!Head.Super.empty())
            {
                Expansion += "using Super = " + Head.Super + "; ";
            }
            // The reflection data every generated class and struct answers for.
            if (Head.IsStruct)
            {
                Expansion += "static UScriptStruct* StaticStruct(); ";
            }
            else if (!Head.Super.empty())
            {
                // StaticClass is declared only for a class with a base, so a class with no base
                // does not get a second declaration of it.
                Expansion += "static UClass* StaticClass(); ";
            }
            const std::size_t BodyEnd = BodyClose == std::string::npos ? Code.size() : BodyClose;
            Expansion += FunctionImplementations(Code, Brace, BodyEnd);
            Expansion += NotificationChecks(Code, Brace, BodyEnd);
            if (bLegacy)
            {
                Expansion += Head.Name + "(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()); ";
            }
            // The older macro leaves the members after it public; GENERATED_BODY keeps the access in effect before
            // it: a label's, else the default of a class or struct.
            const std::string Label = AccessLabelBefore(Code, Brace, Body);
            // GENERATED_UCLASS_BODY always ends in public. Otherwise the label in effect before
            // the macro is restored, and without a label the default is public for a struct and
            // private for a class.
            Expansion += bLegacy            ? "public:"
                         : !Label.empty()   ? Label + ":"
                         : Head.IsStruct    ? "public:"
                                            : "private:";
            // Lines counted as the compiler counts them: a carriage return alone ends one too.
            std::size_t Line = 1;
            for (std::size_t Index = 0; Index < Body; ++Index)
            {
                // For example, "\r\n" adds one line through its '\n', while a '\r' on its own adds
                // one by itself.
                const bool bLoneReturn = Code[Index] == '\r' && (Index + 1 >= Code.size() || Code[Index + 1] != '\n');
                Line += Code[Index] == '\n' || bLoneReturn ? 1 : 0;
            }
            // The define is keyed by the file's id and the line the macro is on, so two bodies in
            // one header get distinct names.
            Out += "#define " + FileId + "_" + std::to_string(Line) + (bLegacy ? "_GENERATED_BODY_LEGACY " : "_GENERATED_BODY ") +
                   Expansion + "\n";
        }
    }
    return Out;
}
} // namespace CompileCheck
