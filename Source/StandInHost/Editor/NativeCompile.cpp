#include "StandInHost/Editor/NativeCompile.h"

#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/MemberList.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace StandIn
{
namespace
{
// Widens char by char, which leaves the ASCII identifiers and literals taken from the source
// unchanged.
std::wstring Wide(const std::string& Text)
{
    return std::wstring(Text.begin(), Text.end());
}

// The module's headers and sources, each without the branches "#if 0" disables, by path.
std::map<std::filesystem::path, std::string> ModuleCode(const std::filesystem::path& ModuleFolder)
{
    std::map<std::filesystem::path, std::string> Code;
    // Lazy, so a disabled block ends at the first "#endif" line after it; both directives must be
    // followed directly by a newline.
    static const std::regex Disabled("#if 0\n[\\s\\S]*?#endif\n");
    // Walks subfolders too; the iterator throws filesystem_error when the folder cannot be opened.
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(ModuleFolder))
    {
        const std::string Extension = Entry.path().extension().string();
        if (Entry.is_regular_file() && (Extension == ".h" || Extension == ".cpp"))
        {
            std::ifstream In(Entry.path());
            std::stringstream Text;
            Text << In.rdbuf();
            // Keyed by path in a std::map, so later steps meet the files in sorted path order.
            Code[Entry.path()] = std::regex_replace(Text.str(), Disabled, "");
        }
    }
    return Code;
}

// The text between the bracket at At and the one that closes it; npos past the end when it is not closed.
std::size_t ClosingBracket(const std::string& Text, std::size_t At, char Open, char Close)
{
    // At must point at an Open bracket, since depth is 0 before the first step; with "(a(b))" and
    // At 0 the depth runs 1,1,2,2,1,0 and the result is 5. Brackets inside strings and comments
    // count too.
    int Depth = 0;
    for (std::size_t Index = At; Index < Text.size(); ++Index)
    {
        Depth += Text[Index] == Open ? 1 : Text[Index] == Close ? -1 : 0;
        if (Depth == 0)
        {
            return Index;
        }
    }
    return std::string::npos;
}

// The body of the function whose parameter list opens at OpenParen, or none for a declaration.
std::optional<std::string> BodyAfterParameters(const std::string& Text, std::size_t OpenParen)
{
    const std::size_t CloseParen = ClosingBracket(Text, OpenParen, '(', ')');
    if (CloseParen == std::string::npos)
    {
        // No matching parenthesis is treated as no body.
        return std::nullopt;
    }
    // An initializer list holds brackets of its own but no braces.
    std::size_t At = CloseParen + 1;
    // Scans to the first brace or semicolon, jumping over whole bracketed groups: in
    // "ADoor::ADoor() : Super(Init) {" the scan skips "(Init)" and stops at the brace.
    while (At < Text.size() && Text[At] != '{' && Text[At] != ';')
    {
        At = Text[At] == '(' ? ClosingBracket(Text, At, '(', ')') + 1 : At + 1;
    }
    // A semicolon first, or running off the end, means a declaration such as "ADoor();".
    if (At >= Text.size() || Text[At] != '{')
    {
        return std::nullopt;
    }
    const std::size_t End = ClosingBracket(Text, At, '{', '}');
    // The braces themselves are left out of the returned body.
    return End == std::string::npos ? std::nullopt : std::optional<std::string>(Text.substr(At + 1, End - At - 1));
}

// Every body the module gives the member of the class: out of the class ("ADoor::Member(") or, for the constructor,
// inside its body.
std::vector<std::string> MemberBodies(const std::map<std::filesystem::path, std::string>& Code,
                                      const std::string& CppName, const std::string& Member);

// Every body the module gives the class's constructor, with the bodies of the class's functions it calls ("CreateHinge();"),
// which run while the object is constructed.
std::vector<std::string> ConstructorBodies(const std::map<std::filesystem::path, std::string>& Code,
                                           const std::string& CppName)
{
    // Only one level deep: calls are found in the constructor bodies alone, so functions reached
    // from a called function are not added.
    std::vector<std::string> Bodies = MemberBodies(Code, CppName, CppName);
    // Matches a call with no arguments that is not preceded by a word character, '.', '>' or ':',
    // so "CreateHinge();" counts while "Door->Open();" and "Super::Init();" do not.
    static const std::regex Call("(^|[^\\w.>:])(\\w+)\\s*\\(\\s*\\)\\s*;");
    std::vector<std::string> Called;
    for (const std::string& Body : Bodies)
    {
        for (auto It = std::sregex_iterator(Body.begin(), Body.end(), Call); It != std::sregex_iterator(); ++It)
        {
            // The constructor's own name is skipped, and each function is looked up once however
            // often it is called.
            if ((*It)[2].str() != CppName &&
                std::find(Called.begin(), Called.end(), (*It)[2].str()) == Called.end())
            {
                Called.push_back((*It)[2].str());
            }
        }
    }
    for (const std::string& Function : Called)
    {
        for (std::string& Body : MemberBodies(Code, CppName, Function))
        {
            Bodies.push_back(std::move(Body));
        }
    }
    return Bodies;
}

std::vector<std::string> MemberBodies(const std::map<std::filesystem::path, std::string>& Code,
                                      const std::string& CppName, const std::string& Member)
{
    std::vector<std::string> Bodies;
    const std::regex OutOfClass("\\b" + CppName + "\\s*::\\s*" + Member + "\\s*\\(");
    // Catches a constructor defined inside the class body, after a newline, brace or semicolon; it
    // does not match "ADoor::ADoor(", whose second name follows ':', so no body is taken twice.
    const std::regex InClass("[\\n{};]\\s*" + CppName + "\\s*\\(");
    for (const auto& [Path, Text] : Code)
    {
        for (const std::regex* Form : {&OutOfClass, &InClass})
        {
            // The in-class form only ever names the constructor, so other members use the
            // out-of-class form alone.
            if (Form == &InClass && Member != CppName)
            {
                continue;
            }
            for (auto It = std::sregex_iterator(Text.begin(), Text.end(), *Form); It != std::sregex_iterator(); ++It)
            {
                // Both patterns end on the '(' that opens the parameter list, so the match's last
                // character is that bracket.
                const std::size_t OpenParen = static_cast<std::size_t>(It->position() + It->length() - 1);
                // Declarations and unclosed lists give no body and are dropped.
                if (std::optional<std::string> Body = BodyAfterParameters(Text, OpenParen))
                {
                    Bodies.push_back(std::move(*Body));
                }
            }
        }
    }
    return Bodies;
}

// The text without the header tool's specifiers of a declaration's parts ("UPARAM(ref)", "UMETA(...)"), which the
// compiler reads as nothing: "static UPARAM(DisplayName = \"Angle\") float OpenAngle(UPARAM(ref) float& Speed);".
std::string WithoutPartSpecifiers(const std::string& Text)
{
    std::string Out;
    static const std::regex Specifier("\\b(UPARAM|UMETA)\\s*\\(");
    std::size_t From = 0;
    // The search starts at From, so positions in Found count from From. The text before each
    // specifier is copied, and the specifier with its bracketed arguments is skipped: "UPARAM(ref)
    // float& Speed" becomes " float& Speed".
    for (std::smatch Found; std::regex_search(Text.begin() + static_cast<std::ptrdiff_t>(From), Text.end(), Found,
                                              Specifier);)
    {
        const std::size_t Open = From + static_cast<std::size_t>(Found.position() + Found.length() - 1);
        Out += Text.substr(From, From + static_cast<std::size_t>(Found.position()) - From);
        const std::size_t Close = ClosingBracket(Text, Open, '(', ')');
        // When a specifier's bracket never closes, everything after it is dropped.
        From = Close == std::string::npos ? Text.size() : Close + 1;
    }
    // From may already equal the text's size, hence the min.
    return Out + Text.substr(std::min(From, Text.size()));
}

// The functions the class body declares with UFUNCTION, as the header tool reads them: each name with the text of its
// parameter list, the specifiers of its parts left out.
std::vector<std::pair<std::string, std::string>> DeclaredFunctions(
    const std::map<std::filesystem::path, std::string>& Code, const std::string& CppName)
{
    std::vector<std::pair<std::string, std::string>> Names;
    // The first "class [word] Name ... {" in each header opens the body, so one word such as an
    // export macro may stand between "class" and the name.
    const std::regex Head("class\\s+(\\w+\\s+)?" + CppName + "\\b[^;{]*\\{");
    // Anchored at the end, it takes the word directly before the parameter list's '('.
    static const std::regex Declarator("(\\w+)\\s*\\($");
    for (const auto& [Path, Text] : Code)
    {
        std::smatch Found;
        if (Path.extension() != ".h" || !std::regex_search(Text, Found, Head))
        {
            continue;
        }
        const std::size_t Open = static_cast<std::size_t>(Found.position() + Found.length() - 1);
        // The body runs from the opening brace to its match, and the specifiers of parts are
        // removed before any UFUNCTION is read.
        const std::string Body = WithoutPartSpecifiers(Text.substr(Open, ClosingBracket(Text, Open, '{', '}') - Open));
        for (std::size_t At = Body.find("UFUNCTION("); At != std::string::npos; At = Body.find("UFUNCTION(", At + 1))
        {
            // At + 9 is the '(' of "UFUNCTION(", whose specifier list this skips.
            const std::size_t Specifiers = ClosingBracket(Body, At + 9, '(', ')');
            // The next '(' after the specifiers opens the parameter list:
            // "UFUNCTION(BlueprintCallable) void Open(float Angle);" yields "Open" with "float
            // Angle".
            const std::size_t Parameters = Body.find('(', Specifiers + 1);
            std::smatch Name;
            const std::string Before = Body.substr(Specifiers + 1, Parameters + 1 - (Specifiers + 1));
            if (Parameters != std::string::npos && std::regex_search(Before, Name, Declarator))
            {
                const std::size_t Close = ClosingBracket(Body, Parameters, '(', ')');
                // An unclosed parameter list keeps the name with an empty list.
                Names.emplace_back(Name[1].str(), Close == std::string::npos
                                                      ? std::string()
                                                      : Body.substr(Parameters + 1, Close - Parameters - 1));
            }
        }
    }
    return Names;
}

// One parameter of a list, "[const ]Type[&] Name" with blanks around each part: its type, its name and whether it is
// an output (a reference that is not const); nothing when the text has another form (a pointer, a template, a
// default value, no name).
struct FPlainParameter
{
    // Both views point into the text that was read and are only valid while that text lives.
    std::string_view Type;
    std::string_view Name;
    bool bOut = false;
};

std::optional<FPlainParameter> ReadPlainParameter(std::string_view Item)
{
    std::size_t At = 0;
    // Returns how many blanks it skipped; a 0 right after "const" rejects the item.
    const auto SkipBlanks = [&] {
        const std::size_t From = At;
        while (At < Item.size() && std::isspace(static_cast<unsigned char>(Item[At])) != 0)
        {
            ++At;
        }
        return At - From;
    };
    const auto Word = [&] {
        const std::size_t From = At;
        while (At < Item.size() && (std::isalnum(static_cast<unsigned char>(Item[At])) != 0 || Item[At] == '_'))
        {
            ++At;
        }
        return Item.substr(From, At - From);
    };
    FPlainParameter Read;
    SkipBlanks();
    // " const FString& Name " reads as type FString and name Name, not an output. "float& Out" is
    // an output. "float* P" fails because no name follows the type before '*'. "int32 Count = 0"
    // fails because text remains.
    Read.Type = Word();
    const bool bConst = Read.Type == "const";
    // After "const", a blank and a second word must follow, and the type is read again as that
    // word.
    if (bConst && (SkipBlanks() == 0 || (Read.Type = Word()).empty()))
    {
        return std::nullopt;
    }
    SkipBlanks();
    const bool bReference = At < Item.size() && Item[At] == '&';
    At += bReference ? 1 : 0;
    SkipBlanks();
    Read.Name = Word();
    SkipBlanks();
    if (Read.Type.empty() || Read.Name.empty() || At != Item.size())
    {
        return std::nullopt;
    }
    // Only a reference without const is an output; a const reference is an input.
    Read.bOut = bReference && !bConst;
    return Read;
}

// Gives the function the parameters the list declares when each is of a plain type the stand-in knows (a number, a
// bool or a string, by value, const reference or, as an output, by reference); otherwise none.
void AddPlainParameters(FunctionRef Function, const std::string& List)
{
    // std::less<> lets the map be searched with the string_view type directly.
    static const std::map<std::string, EPropertyKind, std::less<>> Kinds{
        {"float", EPropertyKind::Float}, {"double", EPropertyKind::Double}, {"int32", EPropertyKind::Int},
        {"int", EPropertyKind::Int},     {"bool", EPropertyKind::Bool},     {"FString", EPropertyKind::Str}};
    struct FParameter
    {
        EPropertyKind Kind;
        std::string Name;
        bool bOut;
    };
    std::vector<FParameter> Parameters;
    std::stringstream Items(List);
    // An empty list yields no item, so the function keeps no parameters.
    for (std::string Item; std::getline(Items, Item, ',');)
    {
        const std::optional<FPlainParameter> Read = ReadPlainParameter(Item);
        // The views in Read point into Item, so their text is used or copied before the next
        // getline overwrites it.
        const auto Kind = Read ? Kinds.find(Read->Type) : Kinds.end();
        if (Kind == Kinds.end())
        {
            // All or nothing: one item of another form or type leaves the function with no
            // parameters, since none has been added yet.
            return;
        }
        Parameters.push_back({Kind->second, std::string(Read->Name), Read->bOut});
    }
    for (const FParameter& Each : Parameters)
    {
        PropertyRef Made = Function.Param(Each.Kind, Wide(Each.Name));
        if (Each.bOut)
        {
            // Outputs get OutParm; inputs keep the flags Param gives them.
            Made.Flags(Quorify::PropertyFlags::OutParm);
        }
    }
}

// Compares the class's prefix joined to its name, so a record named ArrowComponent with prefix U
// matches "UArrowComponent"; the first match wins and null entries are skipped.
std::shared_ptr<ClassRecord> ClassOfCppName(const Scenario& Scene, const std::wstring& CppName)
{
    for (const std::shared_ptr<ClassRecord>& Class : Scene.Objects.Classes())
    {
        if (Class && std::wstring(Class->EffectivePrefix()) + Class->Name == CppName)
        {
            return Class;
        }
    }
    return nullptr;
}

// What the default object holds in the member: the class's own entry, else its super classes'.
std::shared_ptr<ComponentObjectRecord> SubobjectOfMember(const ClassRecord& Class, const std::wstring& Member)
{
    // Structs that are not classes are passed over, but the walk still goes on to their super.
    for (const StructRecord* Current = &Class; Current != nullptr; Current = Current->Super.get())
    {
        const auto* AsClass = dynamic_cast<const ClassRecord*>(Current);
        if (AsClass == nullptr)
        {
            continue;
        }
        const auto Found = AsClass->DefaultObjectValues.find(Member);
        if (Found != AsClass->DefaultObjectValues.end())
        {
            // The first class that lists the member decides: an expired object, or one that is not
            // a component, gives null without looking further up.
            return std::dynamic_pointer_cast<ComponentObjectRecord>(Found->second.lock());
        }
    }
    return nullptr;
}

// Each actor of the class or a descendant gets a component for every default subobject it has none made from.
void ReinstanceActors(Scenario& Scene, const ClassRecord& Class)
{
    InstanceBuilder Instances(Scene);
    // Matching actors are gathered before any component is made, so the scan runs over the objects
    // as they were.
    std::vector<std::shared_ptr<InstanceRecord>> Actors;
    for (const std::shared_ptr<EngineObject>& Object : Scene.Objects.OfKind<InstanceRecord>())
    {
        const auto Actor = std::static_pointer_cast<InstanceRecord>(Object);
        const std::shared_ptr<ClassRecord> ActorClass = Actor->Class.lock();
        if (Actor->Kind == EInstanceKind::Actor && ActorClass && ActorClass->IsChildOf(Class))
        {
            Actors.push_back(Actor);
        }
    }
    for (const std::shared_ptr<InstanceRecord>& Actor : Actors)
    {
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>> Subobjects;
        // The actor's own class supplies the subobjects, so one added by a subclass is covered as
        // well.
        AppendDefaultSubobjects(*Actor->Class.lock(), Subobjects);
        for (const std::shared_ptr<Quorify::IQCW_UObject>& Subobject : Subobjects)
        {
            const auto Made = std::dynamic_pointer_cast<ComponentObjectRecord>(SharedRecordOf(*Subobject));
            // An actor has the subobject when one of its live components has that very record as
            // archetype, so a second run adds nothing.
            const bool bHas = std::any_of(Actor->Components.begin(), Actor->Components.end(),
                                          [&](const std::weak_ptr<InstanceRecord>& Component) {
                                              const std::shared_ptr<InstanceRecord> Held = Component.lock();
                                              return Held && Held->Archetype.lock() == Made;
                                          });
            if (!Made || bHas)
            {
                continue;
            }
            // The kind follows the subobject's bSceneComponent, and the archetype recorded next is
            // what the check above looks for on a later run.
            const InstanceRef Component = Instances.Component(
                InstanceRef(Actor), Made->Name, ClassRef(Scene.Objects, Made->ComponentClass.lock()),
                Made->bSceneComponent ? EInstanceKind::SceneComponent : EInstanceKind::ActorComponent);
            Instances.Archetype(Component, std::static_pointer_cast<EngineObject>(Made));
        }
    }
}
} // namespace

void CompileNativeClass(Scenario& Scene, const ClassRef& Class, const std::filesystem::path& ModuleFolder)
{
    const std::map<std::filesystem::path, std::string> Code = ModuleCode(ModuleFolder);
    // Each wide character is converted to char one by one, which keeps ASCII names unchanged.
    const std::wstring WideCppName = std::wstring(Class.Record()->EffectivePrefix()) + Class.Record()->Name;
    const std::string CppName(WideCppName.begin(), WideCppName.end());
    ClassRef Compiled = Class;

    // A name held by an FName constant of the module ("const FName ADoor::HingeName(TEXT("Hinge"));") is the
    // literal the constant is defined with.
    std::map<std::string, std::string> Constants;
    // Group 2 is the constant's name without its class and group 5 the literal; "FName Name =
    // TEXT("x")", "= FName(TEXT(...))" and brace forms all match.
    static const std::regex Constant("\\bFName\\s+(\\w+\\s*::\\s*)?(\\w+)\\s*(\\(|=|\\{)\\s*(FName\\s*\\(\\s*)?TEXT\\s*\\(\\s*\"([^\"]*)\"");
    for (const auto& [Path, Text] : Code)
    {
        for (auto It = std::sregex_iterator(Text.begin(), Text.end(), Constant); It != std::sregex_iterator(); ++It)
        {
            // Keys carry no class, so when two files define a constant of one name, the file later
            // in path order wins.
            Constants[(*It)[2].str()] = (*It)[5].str();
        }
    }
    // The name as a literal, an FName constant, or the class's name ("UArrowComponent::StaticClass()->GetFName()").
    static const std::regex Created("(\\w+)\\s*=\\s*Create\\w*DefaultSubobject<(\\w+)>\\(\\s*(this\\s*,\\s*)?(TEXT\\(\"([^\"]*)\"\\)|"
                             "(\\w+\\s*::\\s*)?(\\w+)\\s*\\)|(\\w+)\\s*::\\s*StaticClass\\(\\s*\\)\\s*->\\s*GetFName\\(\\s*\\))");
    // Matches "Door->AttachToComponent(Hinge, ...": group 1 is the child member, group 2 the
    // parent member or "GetRootComponent()".
    static const std::regex Attached("(\\w+)->AttachToComponent\\(\\s*(\\w+(\\(\\))?)\\s*,");
    // Only a bare member name is taken as the argument, and only a body's first SetRootComponent
    // call is read.
    static const std::regex Root("SetRootComponent\\(\\s*(\\w+)\\s*\\)");
    // The default subobjects the class or a super class creates, by name folded once, as names compare.
    std::unordered_set<std::wstring> SubobjectNames;
    // Collected up the whole super chain, so a subobject already made, here or by a parent, is not
    // created a second time.
    for (const StructRecord* Current = Compiled.Record().get(); Current != nullptr; Current = Current->Super.get())
    {
        if (const auto* AsClass = dynamic_cast<const ClassRecord*>(Current))
        {
            for (const std::weak_ptr<EngineObject>& Held : AsClass->DefaultSubobjects)
            {
                if (const auto Subobject = std::dynamic_pointer_cast<ComponentObjectRecord>(Held.lock()))
                {
                    SubobjectNames.insert(FoldedMemberName(Subobject->Name));
                }
            }
        }
    }
    // Created subobjects are recorded in DefaultObjectValues before the attachment and root
    // searches of the same body, which find them there.
    for (const std::string& Body : ConstructorBodies(Code, CppName))
    {
        // Group 1 is the member, 2 the component class, 5 a literal name, 7 a constant (its class
        // in 6) and 8 the class of a StaticClass()->GetFName() name.
        for (auto It = std::sregex_iterator(Body.begin(), Body.end(), Created); It != std::sregex_iterator(); ++It)
        {
            const std::wstring Member = Wide((*It)[1].str());
            const auto Held = (*It)[7].matched ? Constants.find((*It)[7].str()) : Constants.end();
            // A constant the module does not define with TEXT makes this creation be skipped.
            if ((*It)[7].matched && Held == Constants.end())
            {
                continue;
            }
            const std::wstring Name = Wide((*It)[5].matched   ? (*It)[5].str()
                                           : (*It)[8].matched ? (*It)[8].str().substr(1)
                                                              : Held->second);
            const std::shared_ptr<ClassRecord> ComponentClass = ClassOfCppName(Scene, Wide((*It)[2].str()));
            // A component class the scene lacks, or a name already taken once folded, skips the
            // line; "Hinge" created both in the constructor and in a function it calls is made
            // once.
            if (!ComponentClass || SubobjectNames.contains(FoldedMemberName(Name)))
            {
                continue;
            }
            // The object property is added only when the class lacks the member; the subobject is
            // made either way.
            if (!Compiled.Record()->FindProperty(Member))
            {
                Compiled.Property(EPropertyKind::Object, Member).Of(ClassRef(Scene.Objects, ComponentClass));
            }
            const ComponentObjectRef Made = Compiled.DefaultSubobject(Name, ClassRef(Scene.Objects, ComponentClass));
            SubobjectNames.insert(FoldedMemberName(Name));
            // Mapping the member to its subobject is what lets AttachToComponent and
            // SetRootComponent lines resolve it.
            Compiled.Record()->DefaultObjectValues[Member] = Made.Record();
        }
        for (auto It = std::sregex_iterator(Body.begin(), Body.end(), Attached); It != std::sregex_iterator(); ++It)
        {
            const std::shared_ptr<ComponentObjectRecord> Child =
                SubobjectOfMember(*Compiled.Record(), Wide((*It)[1].str()));
            const std::wstring ParentMember = Wide((*It)[2].str());
            const std::shared_ptr<ComponentObjectRecord> Parent = SubobjectOfMember(
                *Compiled.Record(), ParentMember == L"GetRootComponent()" ? L"RootComponent" : ParentMember);
            // If either side is unknown, the attachment stays unchanged.
            if (Child && Parent)
            {
                Child->AttachParent = Parent;
            }
        }
        std::smatch Found;
        if (std::regex_search(Body, Found, Root))
        {
            if (const std::shared_ptr<ComponentObjectRecord> Made =
                    SubobjectOfMember(*Compiled.Record(), Wide(Found[1].str())))
            {
                ComponentObjectRef(Scene.Objects, Made).AsRootComponent();
            }
        }
    }
    for (const auto& [Function, Parameters] : DeclaredFunctions(Code, CppName))
    {
        // Functions the class already has are left alone; a new one is created before its
        // parameters are read, so it remains even when they are not all plain.
        if (!Compiled.Record()->FindFunction(Wide(Function), false))
        {
            AddPlainParameters(Compiled.Function(Wide(Function)), Parameters);
        }
    }
    // Reinstancing runs only when the editor state enables it.
    if (Scene.Editor.bCompileReinstancesActors)
    {
        ReinstanceActors(Scene, *Compiled.Record());
    }
}
} // namespace StandIn
