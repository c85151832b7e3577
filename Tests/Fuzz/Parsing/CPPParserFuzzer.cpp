// Runs every query and insertion of the C++ source parser, the native header text search and the scope words of the
// module source index on arbitrary text. They must end, raise nothing but the declaration error, and change a text only
// by inserting the given code (with at most a line end before it); code for a constructor goes
// only where the queries find one.
#include "FuzzChecks.h"
#include "HostAllocation.h"

#include "Parsing/CPPParser.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppTypeScan.h"
#include "Parsing/NativeCodeFiles.h"
#include "Parsing/NativeHeaderText.h"
#include "QuorifyCoreExceptions.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
const QRFY_FString ClassName(L"AMyActor");
const QRFY_FString ModuleName(L"MyGame");
const QRFY_FString Code(L"/*Q*/");

CPPParser Make(const std::wstring& Text)
{
    return CPPParser(QRFY_FString(Text), ClassName, ModuleName);
}

void CheckInsertion(const std::wstring& Text, const std::function<bool(CPPParser&)>& Insert)
{
    CPPParser Parser = Make(Text);
    bool bInserted = false;
    try
    {
        bInserted = Insert(Parser);
    }
    catch (const CPPParserException&)
    {
        FuzzChecks::Require(Parser.Content.GetData() == Text, "a failed insertion changed the text");
        return;
    }
    const std::wstring& Edited = Parser.Content.GetData();
    FuzzChecks::Require(Parser.ContentLength == Parser.Content.Len(), "content length out of step");
    if (!bInserted)
    {
        FuzzChecks::Require(Edited == Text, "an insertion that found no place changed the text");
        return;
    }
    const std::size_t Added = Edited.size() - Text.size();
    FuzzChecks::Require(Edited.size() >= Text.size() + Code.GetData().size() && Added <= Code.GetData().size() + 2,
                        "inserted text has the wrong length");
    FuzzChecks::Require(FuzzChecks::IsPureInsertion(Text, Edited), "the edit is not an insertion");
    FuzzChecks::Require(Edited.find(Code.GetData()) != std::wstring::npos, "the code is missing");
}

template <typename Query>
void Ask(const std::wstring& Text, Query&& Run)
{
    CPPParser Parser = Make(Text);
    try
    {
        Run(Parser);
    }
    catch (const CPPParserException&)
    {
    }
    FuzzChecks::Require(Parser.Content.GetData() == Text, "a query changed the text");
}
// The merge's reading of a file: what one pass over all the names finds is what a pass per name finds; definitions,
// bodies and places lie in the text in order; a block of a body's lines is found in it.
void CheckFileModel(const std::wstring& Text)
{
    FCppFileQuestions Questions;
    Questions.Types = {ClassName.GetData(), L"FOther", L"EKind"};
    Questions.Scopes = {ClassName.GetData(), L"FOther"};
    Questions.ForwardDeclarations = {L"class UStaticMesh;"};
    const CppFileModel Model(Text, Questions);
    for (const std::wstring& Name : Questions.Types)
    {
        const FTypeDefinitions* Found = Model.TypeDefinitionsOf(Name);
        const std::vector<FTypeDefinition> Classes = FindTypeDefinitions(Text, Name, ETypeKeyword::ClassOrStruct, 2);
        const std::vector<FTypeDefinition> Enums = FindTypeDefinitions(Text, Name, ETypeKeyword::Enum, 2);
        FuzzChecks::Require((Found ? Found->Classes.size() : 0) == Classes.size() &&
                                (Found ? Found->Enums.size() : 0) == Enums.size(),
                            "one pass for all names finds other definitions than a pass per name");
        for (std::size_t Index = 0; Found != nullptr && Index < Classes.size(); ++Index)
        {
            FuzzChecks::Require(Found->Classes[Index].BodyOpen == Classes[Index].BodyOpen &&
                                    Found->Classes[Index].BodyClose == Classes[Index].BodyClose &&
                                    Found->Classes[Index].Namespaces == Classes[Index].Namespaces,
                                "a definition read otherwise in one pass for all names");
        }
        const std::size_t Unreadable = FindUnreadableTypeHead(Text, Name, ETypeKeyword::ClassOrStruct);
        FuzzChecks::Require((Found ? Found->UnreadableHead : std::wstring::npos) == Unreadable,
                            "an unreadable head read otherwise in one pass for all names");
        if (const FCppClassBody* Body = Model.ClassBodyOf(Name))
        {
            const FTypeDefinition& Definition = Body->Definition;
            FuzzChecks::Require(Body->HeadEnd <= Definition.BodyOpen && Definition.BodyOpen < Definition.BodyClose &&
                                    Definition.BodyClose < Text.size(),
                                "class body out of place");
            for (const FSubobjectCreation& Created : Body->Subobjects)
            {
                FuzzChecks::Require(Created.Call > Definition.BodyOpen && Created.Call < Definition.BodyClose,
                                    "subobject outside the class body");
            }
            const CodeLineIndex Lines(Text, Definition.BodyOpen, Definition.BodyClose);
            const std::wstring Inside = Text.substr(Definition.BodyOpen + 1, Definition.BodyClose - Definition.BodyOpen - 1);
            Lines.Contains(Inside);
            Lines.Contains(L"\tFrame = CreateDefaultSubobject(TEXT(\"Frame\"));\n\tSetRootComponent(Frame);\n");
        }
    }
    // Each member definition is a qualified name followed by parameters and a body, in text order, each after the last.
    std::size_t Last = 0;
    for (const FMemberDefinition& Definition : Model.MemberDefinitions())
    {
        const FConstructorSite& Site = Definition.Site;
        FuzzChecks::Require(Questions.Scopes.contains(Definition.Scope) && Site.ParametersOpen >= Last &&
                                Text[Site.ParametersOpen] == L'(' && Site.ParametersClose < Site.BodyOpen &&
                                Text[Site.BodyOpen] == L'{' &&
                                (Site.BodyClose == std::wstring::npos || Text[Site.BodyClose] == L'}'),
                            "member definition out of place");
        Last = Site.BodyClose == std::wstring::npos ? Text.size() : Site.BodyClose;
        // Its qualified name stands in the code before its parameters.
        std::size_t NameEnd = 0;
        const std::size_t Named = FindQualifiedName(Text, Definition.Scope, Definition.Name, 0, NameEnd);
        FuzzChecks::Require(Named != std::wstring::npos && NameEnd <= Site.ParametersOpen,
                            "a member definition without its qualified name");
        Model.SubobjectsOf(Definition);
    }
    const std::size_t HeaderPlace = Model.HeaderIncludePlace();
    FuzzChecks::Require(HeaderPlace == std::wstring::npos || HeaderPlace < Text.size(), "header include place");
    for (const std::size_t Line : {Model.LineAfterGeneratedInclude(), Model.LineAfterLastGeneratedInclude()})
    {
        FuzzChecks::Require(Line == std::wstring::npos || (Line <= Text.size() && Line > 0), "line out of the text");
    }
    FuzzChecks::Require(Model.LineAt(0) == 1 && Model.LineAt(Text.size()) >= Model.LineAt(Text.size() / 2),
                        "lines out of order");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::wstring Text = Utf8ToWide(std::string(reinterpret_cast<const char*>(Data), Size));

    Ask(Text, [](CPPParser& Parser) {
        const ConstructorInfo Found = Parser.FindConstructor();
        FuzzChecks::Require(Found.Kind >= 0 && Found.Kind <= 2 && Found.Access >= 0 && Found.Access <= 3,
                            "constructor info out of range");
    });
    Ask(Text, [](CPPParser& Parser) { Parser.GetConstructorKind(); });
    Ask(Text, [](CPPParser& Parser) { Parser.HasGetLifetimeReplicatedProps(); });
    Ask(Text, [](CPPParser& Parser) { Parser.Contains(QRFY_FString(L"#include")); });
    Ask(Text, [](CPPParser& Parser) {
        Parser.ContainsCode(QRFY_FString(L"\tFrame = CreateDefaultSubobject(TEXT(\"Frame\"));\n"));
        Parser.HasForwardDeclaration(QRFY_FString(L"class UStaticMesh;"));
        FuzzChecks::Require(!Parser.DeclaresDelegateTypeInClass(QRFY_FString(L"FOnOpened")) ||
                                Parser.DeclaresDelegateType(QRFY_FString(L"FOnOpened")),
                            "a delegate of the class that the text does not declare");
        // A definition the text has is a qualified name in it, at a place in its code.
        for (const wchar_t* Name : {L"AMyActor::Close", L"AMyActor::AMyActor"})
        {
            std::size_t NameEnd = 0;
            const std::wstring Member = std::wstring(Name).substr(10);
            const std::size_t Found = FindQualifiedName(Parser.Content.GetData(), L"AMyActor", Member, 0, NameEnd);
            FuzzChecks::Require(!Parser.DefinesFunction(QRFY_FString(Name)) || Found != std::wstring::npos,
                                "a definition without its name");
            FuzzChecks::Require(
                Found == std::wstring::npos ||
                    (NameEnd > Found && NameEnd <= Parser.Content.GetData().size() &&
                     Parser.Content.GetData().compare(NameEnd - Member.size(), Member.size(), Member) == 0),
                "qualified name out of place");
        }
        int32_t Line = 0;
        const EConstructorForm Form = Parser.ConstructorForm(Line);
        FuzzChecks::Require((Form == EConstructorForm::None) == (Line == 0), "constructor line out of step");
    });
    Ask(Text, [](CPPParser& Parser) {
        // The includes in force where new ones go are includes of the text; a region blocks only a text without place.
        for (int32_t FileKind : {0, 1})
        {
            for (const std::wstring& Path : Parser.IncludesHoldingAtIncludePlace(FileKind))
            {
                FuzzChecks::Require(Parser.Content.GetData().find(Path) != std::wstring::npos,
                                    "include out of the text");
            }
        }
        FuzzChecks::Require(Parser.LineOfRegionHoldingFirstCode() == 0 || !Parser.HasIncludePlace(1),
                            "a blocking region beside a place for includes");
    });
    Ask(Text, [](CPPParser& Parser) {
        // Where includes and appended definitions go: places in the text, the definitions' at a line start after the
        // includes', and a region that splits them only beside a place for the includes.
        const FIncludePlace Places = Parser.SourcePlaces();
        const std::wstring& Data = Parser.Content.GetData();
        FuzzChecks::Require(Places.Line == std::wstring::npos || Places.Line <= Data.size(),
                            "include place out of text");
        if (Places.AppendAt != std::wstring::npos)
        {
            FuzzChecks::Require(Places.Line != std::wstring::npos && Places.AppendAt >= Places.Line &&
                                    Places.AppendAt < Data.size() &&
                                    (Places.AppendAt == 0 || Data[Places.AppendAt - 1] == L'\n'),
                                "definition place out of place");
        }
        FuzzChecks::Require(Places.AppendRegion == std::wstring::npos ||
                                (Places.Line != std::wstring::npos && Places.AppendAt == std::wstring::npos &&
                                 Data[Places.AppendRegion] == L'#' && Parser.LineOfRegionSplittingDefinitions() > 0),
                            "splitting region out of place");
        FuzzChecks::Require(Places.CodeAbove == std::wstring::npos ||
                                (Places.Line != std::wstring::npos && Places.CodeAbove < Places.Line),
                            "code above the includes out of place");
        // The subobjects of the constructor are calls in its body, named by literals of the text.
        const int32_t BodyEnd = Parser.ConstructorBodyEnd();
        for (const FSubobjectCreation& Created : Parser.ConstructorSubobjects())
        {
            FuzzChecks::Require(BodyEnd != -1 && Created.Call < static_cast<std::size_t>(BodyEnd) &&
                                    Data.compare(Created.Call, 6, L"Create") == 0 &&
                                    (Created.Name.empty() || Data.find(Created.Name) != std::wstring::npos),
                                "subobject out of place");
        }
        const int32_t ReplicationEnd = Parser.ReplicationBodyEnd();
        FuzzChecks::Require(ReplicationEnd == -1 || Data[static_cast<std::size_t>(ReplicationEnd)] == L'}',
                            "replication body out of place");
    });
    for (const std::wstring& Word : ScopeWords(Text))
    {
        FuzzChecks::Require(!Word.empty() && Text.find(Word) != std::wstring::npos, "scope word out of the text");
    }
    Ask(Text, [](CPPParser& Parser) { Parser.HasClassDefinition(); });
    Ask(Text, [](CPPParser& Parser) {
        const bool bReadable = Parser.WhyNoClassBody(QRFY_FString(L"H")).IsEmpty();
        FuzzChecks::Require(!bReadable || Parser.HasClassDefinition(), "a class body without the class's definition");
        Parser.NamesBase(QRFY_FString(L"AActor"));
        FuzzChecks::Require(!Parser.HasBaseClause() || Parser.HasClassDefinition(), "bases without a definition");
        Parser.ClassNamespaces();
    });
    for (const ETypeKeyword Keyword :
         {ETypeKeyword::ClassOrStruct, ETypeKeyword::Class, ETypeKeyword::Struct, ETypeKeyword::Enum})
    {
        FTypeDefinition Definition;
        if (FindTypeDefinition(Text, ClassName.GetData(), Keyword, Definition))
        {
            FuzzChecks::Require(Definition.Keyword < Definition.BodyOpen && Text[Definition.BodyOpen] == L'{' &&
                                    (Definition.BodyClose == std::wstring::npos ||
                                     (Definition.BodyClose > Definition.BodyOpen && Text[Definition.BodyClose] == L'}')),
                                "type definition out of place");
        }
    }

    CheckInsertion(Text, [&Text](CPPParser& P) {
        const bool bInserted = P.AddCodeToConstructor(Code);
        // Code goes only into the body of a constructor the queries also find.
        FuzzChecks::Require(!bInserted || Make(Text).FindConstructor().Kind != 0, "code inserted without a constructor");
        return bInserted;
    });
    // Every definition of the name lies after the one before it; a head that cannot be read starts with its keyword.
    const std::vector<FTypeDefinition> Definitions =
        FindTypeDefinitions(Text, ClassName.GetData(), ETypeKeyword::ClassOrStruct, 3);
    for (std::size_t Index = 1; Index < Definitions.size(); ++Index)
    {
        FuzzChecks::Require(Definitions[Index].Keyword > Definitions[Index - 1].BodyOpen, "definitions out of order");
    }
    // A member's type is a word of the class's body.
    FTypeDefinition Defined;
    if (FindTypeDefinition(Text, ClassName.GetData(), ETypeKeyword::ClassOrStruct, Defined))
    {
        const std::wstring MemberType = FindMemberTypeName(Text, Defined, L"OnOpened");
        FuzzChecks::Require(MemberType.empty() || Text.find(MemberType, Defined.BodyOpen) < Defined.BodyClose,
                            "member type outside the body");
    }
    DeclaresTypeName(Text, L"FOnOpened");
    const std::size_t Unreadable = FindUnreadableTypeHead(Text, ClassName.GetData(), ETypeKeyword::ClassOrStruct);
    FuzzChecks::Require(Unreadable == std::wstring::npos || Text.compare(Unreadable, 5, L"class") == 0 ||
                            Text.compare(Unreadable, 6, L"struct") == 0,
                        "unreadable head out of place");

    CheckFileModel(Text);

    CheckInsertion(Text, [](CPPParser& P) { return P.AddCodeToGetLifetimeReplicatedProps(Code); });
    CheckInsertion(Text, [&Text](CPPParser& P) {
        const bool bInserted = P.AddCodeToClassHead(Code);
        FuzzChecks::Require(bInserted == Make(Text).HasClassDefinition(), "class head without the class's definition");
        return bInserted;
    });
    CheckInsertion(Text, [&Text](CPPParser& P) {
        const bool bInserted = P.AddCodeToClassBody(Code);
        // Members go only into a class the text defines.
        FuzzChecks::Require(bInserted == Make(Text).HasClassDefinition(), "class body without the class's definition");
        return bInserted;
    });
    CheckInsertion(Text, [](CPPParser& P) { return P.AddCodeAfterGeneratedInclude(Code); });
    CheckInsertion(Text, [](CPPParser& P) { return P.AddCodeAfterLastGeneratedInclude(Code); });
    CheckInsertion(Text, [&Text](CPPParser& P) {
        const bool bInserted = P.AddIncludes(Code, 0);
        // The place a merge asks for before it writes is the one the insertion takes.
        FuzzChecks::Require(bInserted == Make(Text).HasIncludePlace(0), "header include place");
        return bInserted;
    });
    CheckInsertion(Text, [&Text](CPPParser& P) {
        const bool bInserted = P.AddIncludes(Code, 1);
        FuzzChecks::Require(bInserted == Make(Text).HasIncludePlace(1), "source include place");
        return bInserted;
    });
    CheckInsertion(Text, [](CPPParser& P) { return P.AddCodeAtEnd(Code); });
    CheckInsertion(Text, [&Text](CPPParser& P) {
        const bool bInserted = P.AddDefinitionsAtEnd(Code);
        FuzzChecks::Require(bInserted == (!Text.empty() && Make(Text).LineOfRegionSplittingDefinitions() == 0),
                            "definitions refused without a splitting region");
        return bInserted;
    });

    // One parser serving every operation in turn, as a merge uses it.
    CPPParser Shared = Make(Text);
    try
    {
        Shared.AddIncludes(Code, 0);
        Shared.AddCodeAfterGeneratedInclude(Code);
        Shared.AddCodeToConstructor(Code);
        Shared.AddCodeToGetLifetimeReplicatedProps(Code);
        Shared.AddCodeToClassBody(Code);
        Shared.FindConstructor();
    }
    catch (const CPPParserException&)
    {
    }

    // The native header text search, with the linear comment test checked against the plain one.
    const QRFY_FString Own(Text);
    // The index of a class body answers as the search does, for every name.
    const MemberNameIndex Members(Own, ClassName, ModuleName);
    for (const EMemberUse Use :
         {EMemberUse::Function, EMemberUse::AnyMember, EMemberUse::HandWrittenMember, EMemberUse::Variable})
    {
        const int32_t Position = FindMemberDeclarationIn(Own, ClassName, ModuleName, QRFY_FString(L"Tick"), Use);
        FuzzChecks::Require(
            Position == -1 ||
                (Position >= 0 && Own.GetData().compare(static_cast<std::size_t>(Position), 4, L"Tick") == 0),
            "member declaration position");
        FuzzChecks::Require(Members.Find(QRFY_FString(L"Tick"), Use) == Position, "member index");
        FuzzChecks::Require(Members.Find(QRFY_FString(L"Count"), Use) ==
                                FindMemberDeclarationIn(Own, ClassName, ModuleName, QRFY_FString(L"Count"), Use),
                            "member index");
    }
    // A function or a hand-written member is a member, found no earlier than the first declaration of the name.
    for (const wchar_t* Name : {L"Tick", L"Count"})
    {
        const int32_t Any = Members.Find(QRFY_FString(Name), EMemberUse::AnyMember);
        for (const EMemberUse Use : {EMemberUse::Function, EMemberUse::HandWrittenMember, EMemberUse::Variable})
        {
            const int32_t Found = Members.Find(QRFY_FString(Name), Use);
            FuzzChecks::Require(Found == -1 || (Any != -1 && Any <= Found), "member uses out of step");
        }
        // The first member of a name is its first function or its first variable.
        const int32_t Function = Members.Find(QRFY_FString(Name), EMemberUse::Function);
        const int32_t Variable = Members.Find(QRFY_FString(Name), EMemberUse::Variable);
        FuzzChecks::Require(Any == (Function == -1   ? Variable
                                    : Variable == -1 ? Function
                                                     : std::min(Function, Variable)),
                            "member uses out of step");
    }
    if (Text.size() <= 2048)
    {
        CommentTracker Tracker(Text);
        for (int32_t Index = 0; Index < static_cast<int32_t>(Text.size()); Index += 7)
        {
            FuzzChecks::Require(Tracker.IsInsideComment(Index) == IsInsideComment(Own, Index), "comment tracker");
        }
    }
    return 0;
}
