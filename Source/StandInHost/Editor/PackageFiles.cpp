#include "StandInHost/Editor/PackageFiles.h"

#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/LevelAssets.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/ValueImport.h"
#include "StandInHost/Scenario.h"

#include "Host/QCW_Flags.h"
#include "TextConversion.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace StandIn
{
namespace
{
bool IsLive(const EngineObject& Object)
{
    return (Object.Flags & Quorify::ObjectFlags::Garbage) == 0;
}

// One line of fields, tab-separated; a backslash, tab or line break inside a field is escaped.
std::wstring Line(std::initializer_list<std::wstring> Fields)
{
    std::wstring Text;
    for (const std::wstring& Field : Fields)
    {
        if (!Text.empty())
        {
            Text += L'\t';
        }
        for (const wchar_t Character : Field)
        {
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

template <typename R>
std::wstring PathOf(const std::weak_ptr<R>& Object)
{
    const std::shared_ptr<R> Locked = Object.lock();
    return Locked ? Locked->PathName() : std::wstring(L"None");
}

std::wstring PathOf(const std::shared_ptr<EngineObject>& Object)
{
    return Object ? Object->PathName() : std::wstring(L"None");
}

// The live objects inside the package, in creation order.
std::vector<std::shared_ptr<EngineObject>> ObjectsIn(const ObjectRegistry& Objects, const EngineObject& Package)
{
    std::vector<std::shared_ptr<EngineObject>> Found;
    for (const std::shared_ptr<EngineObject>& Object : Objects.All())
    {
        if (Object.get() != &Package && &Object->Outermost() == &Package && IsLive(*Object))
        {
            Found.push_back(Object);
        }
    }
    return Found;
}

// The members of every class and struct, by id: a value an object holds is saved under its member's name.
std::map<uint64_t, const PropertyRecord*> MembersById(const ObjectRegistry& Objects)
{
    std::map<uint64_t, const PropertyRecord*> Members;
    const auto Add = [&Members](const std::vector<std::shared_ptr<ClassRecord>>& Types) {
        for (const std::shared_ptr<ClassRecord>& Type : Types)
        {
            for (const std::shared_ptr<PropertyRecord>& Member : Type->Properties)
            {
                if (Member)
                {
                    Members.emplace(Member->Id, Member.get());
                }
            }
        }
    };
    Add(Objects.Classes());
    return Members;
}

// The object's own values, by member name (a value of a member no class has any more by its id).
void WriteValues(std::wstring& Out, const EditorState& Editor, const std::wstring& Path, uint64_t ObjectId,
                 const std::map<uint64_t, const PropertyRecord*>& Members)
{
    const auto Values = Editor.PropertyValues.find(ObjectId);
    if (Values == Editor.PropertyValues.end())
    {
        return;
    }
    std::vector<std::pair<std::wstring, std::wstring>> Named;
    for (const auto& [MemberId, Text] : Values->second)
    {
        const auto Member = Members.find(MemberId);
        Named.emplace_back(Member != Members.end() ? Member->second->Name : L"#" + std::to_wstring(MemberId), Text);
    }
    std::sort(Named.begin(), Named.end());
    for (const auto& [Name, Text] : Named)
    {
        Out += Line({L"Value", Path, Name, Text});
    }
}

void WriteBlueprint(std::wstring& Out, const std::wstring& Path, const BlueprintRecord& Blueprint)
{
    const std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    Out += Line({L"Object", Path, L"Blueprint", Class ? PathOf(Class->Super) : L"None"});
    for (const std::shared_ptr<VariableDescriptionRecord>& Variable : Blueprint.NewVariables)
    {
        const std::shared_ptr<PropertyRecord> Property = Variable->Property.lock();
        Out += Line({L"Variable", Path, Variable->VarName, Variable->DefaultValue,
                     Property ? std::to_wstring(static_cast<int>(Property->Kind)) + L" " + PathOf(Property->TypeObject)
                              : L"None"});
    }
    for (const std::shared_ptr<InterfaceDescriptionRecord>& Interface : Blueprint.ImplementedInterfaces)
    {
        Out += Line({L"Interface", Path, PathOf(Interface->InterfaceClass)});
    }
    for (const std::wstring& Link : LinksOf(Blueprint))
    {
        Out += Line({L"Link", Path, Link});
    }
}

void WriteClass(std::wstring& Out, const EditorState& Editor, const std::wstring& Path,
                const std::shared_ptr<ClassRecord>& Class, const std::map<uint64_t, const PropertyRecord*>& Members)
{
    Out += Line({L"Object", Path, L"Class", PathOf(std::static_pointer_cast<EngineObject>(Class->Super))});
    for (const std::shared_ptr<PropertyRecord>& Member : Class->Properties)
    {
        if (Member)
        {
            Out += Line({L"Member", Path, Member->Name, std::to_wstring(static_cast<int>(Member->Kind)),
                         PathOf(Member->TypeObject), Member->DefaultText});
        }
    }
    for (const std::weak_ptr<FunctionRecord>& Function : Class->Functions)
    {
        Out += Line({L"Function", Path, PathOf(Function)});
    }
    if (const std::shared_ptr<EngineObject> DefaultObject = ClassDefaultObjectOf(Class))
    {
        WriteValues(Out, Editor, Path + L":Default", DefaultObject->Id, Members);
    }
}

void WriteNode(std::wstring& Out, const std::wstring& Path, const NodeRecord& Node)
{
    Out += Line({L"Object", Path, L"Node", std::to_wstring(static_cast<int>(Node.Kind)), Node.FunctionName,
                 Node.Reference ? PathOf(Node.Reference->ParentClass) + L"." + Node.Reference->MemberName : L"None",
                 PathOf(Node.TypeObject)});
    for (const std::shared_ptr<PinRecord>& Pin : Node.Pins)
    {
        if (!Pin)
        {
            continue;
        }
        const std::shared_ptr<PinTypeRecord>& Type = Pin->Type;
        Out += Line({L"Pin", Path, Pin->Name, std::to_wstring(Pin->Direction),
                     Type ? Type->Category + L" " + PathOf(Type->SubCategoryObject) : L"None", Pin->DefaultValue,
                     Pin->DefaultTextValue, PathOf(Pin->DefaultObject), Pin->SubPins.empty() ? L"" : L"split",
                     Pin->bOrphaned ? L"orphaned" : L""});
    }
}

void WriteObject(std::wstring& Out, const EditorState& Editor, const std::shared_ptr<EngineObject>& Object,
                 const std::map<uint64_t, const PropertyRecord*>& Members)
{
    const std::wstring Path = Object->PathName();
    if (dynamic_cast<const WorldRecord*>(Object.get()) != nullptr)
    {
        Out += Line({L"Object", Path, L"World"});
    }
    else if (dynamic_cast<const LevelRecord*>(Object.get()) != nullptr)
    {
        Out += Line({L"Object", Path, L"Level"});
    }
    else if (const auto* Instance = dynamic_cast<const InstanceRecord*>(Object.get()))
    {
        const wchar_t* Kind = Instance->Kind == EInstanceKind::Actor    ? L"Actor"
                              : Instance->Kind == EInstanceKind::Object ? L"Instance"
                                                                        : L"Component";
        Out += Line({L"Object", Path, Kind, PathOf(Instance->Class), PathOf(Instance->Archetype)});
    }
    else if (const auto* Blueprint = dynamic_cast<const BlueprintRecord*>(Object.get()))
    {
        WriteBlueprint(Out, Path, *Blueprint);
    }
    else if (const auto Class = std::dynamic_pointer_cast<ClassRecord>(Object))
    {
        WriteClass(Out, Editor, Path, Class, Members);
    }
    else if (const auto* Node = dynamic_cast<const NodeRecord*>(Object.get()))
    {
        WriteNode(Out, Path, *Node);
    }
    else
    {
        Out += Line({L"Object", Path, L"Other"});
    }
    if (Object->Flags != 0)
    {
        Out += Line({L"Flags", Path, std::to_wstring(Object->Flags)});
    }
    for (const auto& [Key, Value] : Object->MetaData)
    {
        Out += Line({L"Meta", Path, Key, Value});
    }
    WriteValues(Out, Editor, Path, Object->Id, Members);
}

std::shared_ptr<PackageRecord> PackageAt(const ObjectRegistry& Objects, const std::wstring& PackagePath)
{
    return std::dynamic_pointer_cast<PackageRecord>(Objects.FindByPath(PackagePath));
}

// Content/<path below /Game/>.umap for a package that holds a world, .uasset for another.
std::filesystem::path FileOf(const Scenario& Scene, const std::wstring& PackagePath, bool bLevel)
{
    const std::wstring Root = L"/Game/";
    const std::wstring Relative = PackagePath.starts_with(Root) ? PackagePath.substr(Root.size()) : PackagePath;
    return Scene.Project.Root() / "Content" / (Quorify::WideToUtf8(Relative) + (bLevel ? ".umap" : ".uasset"));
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
    for (std::wstring Each; std::getline(Wide, Each);)
    {
        if (!Each.empty())
        {
            Lines.push_back(FieldsOf(Each));
        }
    }
    return Lines;
}

// The outer's path of an object path: before the last ':', else before the last '.' (the package).
std::wstring OuterPathOf(const std::wstring& Path)
{
    const std::size_t Colon = Path.rfind(L':');
    return Path.substr(0, Colon != std::wstring::npos ? Colon : Path.rfind(L'.'));
}

std::wstring NameOf(const std::wstring& Path)
{
    const std::size_t Cut = Path.find_last_of(L":.");
    return Cut == std::wstring::npos ? Path : Path.substr(Cut + 1);
}
} // namespace

std::wstring PackageText(const Scenario& Scene, const EngineObject& Package)
{
    const std::map<uint64_t, const PropertyRecord*> Members = MembersById(Scene.Objects);
    std::wstring Out;
    for (const std::shared_ptr<EngineObject>& Object : ObjectsIn(Scene.Objects, Package))
    {
        WriteObject(Out, Scene.Editing, Object, Members);
    }
    return Out;
}

void SavePackage(Scenario& Scene, const std::wstring& PackagePath)
{
    const std::shared_ptr<PackageRecord> Package = PackageAt(Scene.Objects, PackagePath);
    if (!Package || !Package->bLoaded)
    {
        throw std::logic_error("stand-in editor: no loaded package " + Quorify::WideToUtf8(PackagePath) + " to save");
    }
    const std::vector<std::shared_ptr<EngineObject>> Inside = ObjectsIn(Scene.Objects, *Package);
    const bool bLevel = std::any_of(Inside.begin(), Inside.end(), [](const std::shared_ptr<EngineObject>& Object) {
        return dynamic_cast<const WorldRecord*>(Object.get()) != nullptr;
    });
    const std::filesystem::path File = FileOf(Scene, PackagePath, bLevel);
    std::filesystem::create_directories(File.parent_path());
    std::ofstream(File, std::ios::binary | std::ios::trunc) << Quorify::WideToUtf8(PackageText(Scene, *Package));
    Package->SavedFile = File;
    Package->bDirty = false;
    Scene.Assets.SavedPackages.push_back(PackagePath);
    Scene.Objects.NoteTouched(*Package);
}

void UnloadPackage(Scenario& Scene, const std::wstring& PackagePath)
{
    const std::shared_ptr<PackageRecord> Package = PackageAt(Scene.Objects, PackagePath);
    if (!Package || Package->SavedFile.empty())
    {
        throw std::logic_error("stand-in editor: " + Quorify::WideToUtf8(PackagePath) + " was never saved");
    }
    const std::vector<std::shared_ptr<EngineObject>> Inside = ObjectsIn(Scene.Objects, *Package);
    for (const std::shared_ptr<EngineObject>& Object : Inside)
    {
        const auto* Instance = dynamic_cast<const InstanceRecord*>(Object.get());
        if (dynamic_cast<const WorldRecord*>(Object.get()) == nullptr &&
            dynamic_cast<const LevelRecord*>(Object.get()) == nullptr &&
            (Instance == nullptr || Instance->Kind != EInstanceKind::Actor))
        {
            throw std::logic_error("stand-in editor: unloading is modelled for levels of actors only, not " +
                                   Quorify::WideToUtf8(Object->PathName()));
        }
    }
    for (const std::shared_ptr<EngineObject>& Object : Inside)
    {
        Object->Flags |= Quorify::ObjectFlags::Garbage;
        Scene.Editing.PropertyValues.erase(Object->Id);
        Scene.Objects.NoteTouched(*Object);
    }
    Package->bLoaded = false;
    Package->bDirty = false;
    Scene.Objects.NoteTouched(*Package);
}

std::shared_ptr<PackageRecord> LoadPackage(Scenario& Scene, const std::wstring& PackagePath)
{
    const std::shared_ptr<PackageRecord> Package = PackageAt(Scene.Objects, PackagePath);
    if (!Package || Package->bLoaded)
    {
        return Package;
    }
    Scene.Assets.LoadedPackages.push_back(PackagePath);
    Builder Build(Scene.Objects);
    std::map<std::wstring, std::shared_ptr<EngineObject>> Made{{Package->PathName(), Package}};
    const auto OuterOf = [&](const std::wstring& Path) {
        const auto Found = Made.find(OuterPathOf(Path));
        if (Found == Made.end())
        {
            throw std::logic_error("stand-in editor: the saved file of " + Quorify::WideToUtf8(PackagePath) +
                                   " names " + Quorify::WideToUtf8(Path) + " before its outer");
        }
        return Found->second;
    };
    const std::vector<std::vector<std::wstring>> Lines = SavedLines(*Package);
    for (const std::vector<std::wstring>& Fields : Lines)
    {
        if (Fields[0] != L"Object" || Fields.size() < 3)
        {
            continue;
        }
        const std::wstring& Path = Fields[1];
        const std::wstring& Kind = Fields[2];
        if (Kind == L"World")
        {
            auto World = Scene.Objects.Keep(MakeRecord<WorldRecord>(NameOf(Path), OuterOf(Path)));
            World->Class = Build.WorldClass().Record();
            Made[Path] = World;
        }
        else if (Kind == L"Level")
        {
            auto Level = Scene.Objects.Keep(MakeRecord<LevelRecord>(NameOf(Path), OuterOf(Path)));
            Level->Class = AssetBuilder(Scene.Objects).EngineClass(L"Level", Build.Object(), L"Engine").Record();
            if (auto World = std::dynamic_pointer_cast<WorldRecord>(Level->Outer))
            {
                World->PersistentLevel = Level;
            }
            Made[Path] = Level;
        }
        else if (Kind == L"Actor" && Fields.size() >= 4)
        {
            // An actor whose class the editor no longer has is not loaded.
            const auto Class = std::dynamic_pointer_cast<ClassRecord>(Scene.Objects.FindByPath(Fields[3]));
            if (!Class)
            {
                continue;
            }
            auto Actor = Scene.Objects.Keep(MakeRecord<InstanceRecord>(NameOf(Path), OuterOf(Path)));
            Actor->Kind = EInstanceKind::Actor;
            Actor->Class = Class;
            Made[Path] = Actor;
        }
        else
        {
            throw std::logic_error("stand-in editor: loading " + Quorify::WideToUtf8(Kind) + " objects (" +
                                   Quorify::WideToUtf8(Path) + ") is not modelled");
        }
    }
    for (const std::vector<std::wstring>& Fields : Lines)
    {
        const auto Object = Fields.size() >= 3 ? Made.find(Fields[1]) : Made.end();
        if (Object == Made.end())
        {
            continue;
        }
        if (Fields[0] == L"Flags")
        {
            Object->second->Flags = std::stoi(Fields[2]);
        }
        else if (Fields[0] == L"Meta" && Fields.size() >= 4)
        {
            Object->second->MetaData[Fields[2]] = Fields[3];
        }
        else if (Fields[0] == L"Value" && Fields.size() >= 4)
        {
            // Read into the member of that name the class has now, in its type; no such member, or a value it
            // cannot read, and the value is dropped.
            const auto* Instance = dynamic_cast<const InstanceRecord*>(Object->second.get());
            const std::shared_ptr<ClassRecord> Class = Instance ? Instance->Class.lock() : nullptr;
            const std::shared_ptr<PropertyRecord> Member = Class ? Class->FindProperty(Fields[2]) : nullptr;
            std::wstring Problem;
            const std::optional<std::wstring> Read =
                Member ? ReadValueText(*Member, Fields[3], Problem) : std::optional<std::wstring>();
            if (Read)
            {
                Scene.Editing.PropertyValues[Object->second->Id][Member->Id] = *Read;
            }
        }
    }
    Package->bLoaded = true;
    Package->bDirty = false;
    Scene.Objects.NoteTouched(*Package);
    return Package;
}

std::vector<std::shared_ptr<EngineObject>> SavedReferences(const ObjectRegistry& Objects, const PackageRecord& Package)
{
    std::vector<std::shared_ptr<EngineObject>> Found;
    if (Package.bLoaded || Package.SavedFile.empty())
    {
        return Found;
    }
    for (const std::vector<std::wstring>& Fields : SavedLines(Package))
    {
        if (Fields[0] == L"Object" && Fields.size() >= 4 && (Fields[2] == L"Actor" || Fields[2] == L"Instance"))
        {
            if (std::shared_ptr<EngineObject> Class = Objects.FindByPath(Fields[3]))
            {
                Found.push_back(std::move(Class));
            }
        }
    }
    return Found;
}
} // namespace StandIn
