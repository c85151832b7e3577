// What a save of a package writes, saving it, and closing it (Editor/PackageFiles.h); loading it back is
// Editor/PackageLoading.cpp.

#include "StandInHost/Editor/PackageFiles.h"

#include "StandInHost/Editor/AssetRegistry.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Editor/PackageFileFormat.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Assets.h"
#include "StandInHost/Objects/LevelAssets.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"

#include "Host/QCW_Flags.h"
#include "TextConversion.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace StandIn
{
namespace
{
using PackageFileFormat::Line;
using PackageFileFormat::PathOf;
using PackageFileFormat::PinTypeText;

// Closing a package sets this flag rather than removing its objects, so every walk in this file
// skips flagged objects.
bool IsNotGarbage(const EngineObject& Object)
{
    return (Object.Flags & Quorify::ObjectFlags::Garbage) == 0;
}

// A boolean becomes either a word or an empty field. For example, Flag(true, L"split") gives
// "split" and Flag(false, L"split") gives "". Either way the line keeps the same number of fields.
std::wstring Flag(bool bSet, const wchar_t* Text)
{
    return bSet ? Text : L"";
}

// The live objects inside the package, in creation order.
std::vector<std::shared_ptr<EngineObject>> ObjectsIn(const ObjectRegistry& Objects, const EngineObject& Package)
{
    // Scans the whole registry, so the cost follows the registry's size, not the package's. The
    // package itself is left out, and membership is decided by comparing the address of Outermost.
    std::vector<std::shared_ptr<EngineObject>> Found;
    for (const std::shared_ptr<EngineObject>& Object : Objects.All())
    {
        if (Object.get() != &Package && &Object->Outermost() == &Package && IsNotGarbage(*Object))
        {
            Found.push_back(Object);
        }
    }
    return Found;
}

// The members of every class and struct, by id: a value an object holds is saved under its member's name.
std::map<uint64_t, const PropertyRecord*> MembersById(const ObjectRegistry& Objects)
{
    // Members are keyed by id in a std::map. emplace keeps the first member seen for an id, so
    // with a repeated id the class earliest in Classes() order supplies the name.
    std::map<uint64_t, const PropertyRecord*> Members;
    for (const std::shared_ptr<ClassRecord>& Type : Objects.Classes())
    {
        for (const std::shared_ptr<PropertyRecord>& Member : Type->Properties)
        {
            if (Member)
            {
                Members.emplace(Member->Id, Member.get());
            }
        }
    }
    return Members;
}

// The object's own values, by member name (a value of a member no class has any more by its id).
void WriteValues(std::wstring& Out, const EditorState& Editor, const std::wstring& Path, uint64_t ObjectId,
                 const std::map<uint64_t, const PropertyRecord*>& Members)
{
    // An object with no held values writes no Value lines.
    const auto Values = Editor.PropertyValues.find(ObjectId);
    if (Values == Editor.PropertyValues.end())
    {
        return;
    }
    std::vector<std::pair<std::wstring, std::wstring>> Named;
    for (const auto& [MemberId, Text] : Values->second)
    {
        const auto Member = Members.find(MemberId);
        // A member no class has any more is saved by its id. For example, a value held under
        // member id 42 with no such member is saved under the name "#42".
        Named.emplace_back(Member != Members.end() ? Member->second->Name : L"#" + std::to_wstring(MemberId), Text);
    }
    // The lines are sorted by name, then by text, so their order does not depend on the order in
    // which the values are held.
    std::sort(Named.begin(), Named.end());
    for (const auto& [Name, Text] : Named)
    {
        Out += Line({L"Value", Path, Name, Text});
    }
}

// A member of a class or function: its kind, type, default, flags and names, then its metadata.
void WriteMember(std::wstring& Out, const std::wstring& OwnerPath, const PropertyRecord& Member)
{
    // The last field records only that Inner or Value is set; the container's own types are not
    // written. CheckLoadable refuses classes and functions that have such members before a close.
    Out += Line({L"Member", OwnerPath, Member.Name, std::to_wstring(static_cast<int>(Member.Kind)),
                 PathOf(Member.TypeObject), Member.DefaultText, std::to_wstring(Member.Flags), Member.AuthoredName,
                 PathOf(Member.MetaClass), Member.RepNotifyFunc, Flag(Member.Inner || Member.Value, L"container")});
    // Each metadata line follows its member's line and is keyed by the owner's path and the
    // member's name.
    for (const auto& [Key, Value] : Member.MetaData)
    {
        Out += Line({L"MemberMeta", OwnerPath, Member.Name, Key, Value});
    }
}

std::wstring GuidText(const Quorify::FHostGuid& Guid)
{
    // The four parts are separated by spaces, so the whole GUID fits in one field.
    return std::to_wstring(Guid.A) + L" " + std::to_wstring(Guid.B) + L" " + std::to_wstring(Guid.C) + L" " +
           std::to_wstring(Guid.D);
}

void WriteBlueprint(std::wstring& Out, const std::wstring& Path, const BlueprintRecord& Blueprint)
{
    Out += Line(
        {L"Object", Path, L"Blueprint", PathOf(Blueprint.GeneratedClass), std::to_wstring(Blueprint.BlueprintType)});
    for (const std::shared_ptr<VariableDescriptionRecord>& Variable : Blueprint.NewVariables)
    {
        Out +=
            Line({L"Variable", Path, Variable->VarName, Variable->DefaultValue,
                  Variable->Property.expired() ? L"None" : Variable->Property.lock()->Name, GuidText(Variable->Guid)});
    }
    for (const std::shared_ptr<InterfaceDescriptionRecord>& Interface : Blueprint.ImplementedInterfaces)
    {
        Out += Line({L"Interface", Path, PathOf(Interface->InterfaceClass)});
    }
    // The three graph lists are paired with their roles so that one loop writes them all. Each
    // Graph line names its role, and the graphs keep their order within a role.
    for (const auto& [Role, Graphs] :
         {std::pair{L"Event", &Blueprint.EventGraphs}, std::pair{L"Function", &Blueprint.FunctionGraphs},
          std::pair{L"Signature", &Blueprint.SignatureGraphs}})
    {
        for (const std::weak_ptr<GraphRecord>& Graph : *Graphs)
        {
            Out += Line({L"Graph", Path, Role, PathOf(Graph)});
        }
    }
    if (!Blueprint.UserConstructionScript.expired())
    {
        Out += Line({L"Graph", Path, L"ConstructionScript", PathOf(Blueprint.UserConstructionScript)});
    }
}

void WriteClass(std::wstring& Out, const EditorState& Editor, const std::wstring& Path,
                const std::shared_ptr<ClassRecord>& Class, const std::map<uint64_t, const PropertyRecord*>& Members)
{
    // The Class line holds the super class path, the class flags, the path of what generated the
    // class, and "generated" for a Blueprint-generated class.
    Out += Line({L"Object", Path, L"Class", PathOf(Class->Super), std::to_wstring(Class->ClassFlags),
                 PathOf(Class->GeneratedBy), Flag(Class->bBlueprintGenerated, L"generated")});
    for (const std::shared_ptr<PropertyRecord>& Member : Class->Properties)
    {
        if (Member)
        {
            WriteMember(Out, Path, *Member);
        }
    }
    for (const std::weak_ptr<FunctionRecord>& Function : Class->Functions)
    {
        Out += Line({L"Function", Path, PathOf(Function)});
    }
    for (const std::weak_ptr<ClassRecord>& Interface : Class->Interfaces)
    {
        Out += Line({L"Implements", Path, PathOf(Interface)});
    }
    // The default object's values are saved under the class's path with ":Default" appended. For
    // example, /Game/A.A_C gives /Game/A.A_C:Default.
    if (const std::shared_ptr<EngineObject> DefaultObject = ClassDefaultObjectOf(Class))
    {
        WriteValues(Out, Editor, Path + L":Default", DefaultObject->Id, Members);
    }
}

void WriteFunction(std::wstring& Out, const std::wstring& Path, const FunctionRecord& Function)
{
    Out += Line({L"Object", Path, L"Function", std::to_wstring(Function.FunctionFlags), PathOf(Function.Super),
                 PathOf(Function.DeclaringNode)});
    for (const std::shared_ptr<PropertyRecord>& Parameter : Function.Properties)
    {
        if (Parameter)
        {
            WriteMember(Out, Path, *Parameter);
        }
    }
}

void WriteGraph(std::wstring& Out, const std::wstring& Path, const GraphRecord& Graph)
{
    Out += Line({L"Object", Path, L"Graph"});
    for (const std::weak_ptr<GraphRecord>& Sub : Graph.SubGraphs)
    {
        Out += Line({L"SubGraph", Path, PathOf(Sub)});
    }
    // Only live nodes are listed, and only by path. Each node's own lines are written when the
    // walk over the package reaches that node.
    for (const std::shared_ptr<NodeRecord>& Node : Graph.LiveNodes())
    {
        Out += Line({L"InGraph", Path, Node->PathName()});
    }
}

void WriteNode(std::wstring& Out, const std::wstring& Path, const NodeRecord& Node)
{
    Out += Line({L"Object", Path, L"Node", std::to_wstring(static_cast<int>(Node.Kind)), Node.FunctionName,
                 PathOf(Node.TypeObject)});
    if (const std::shared_ptr<MemberReferenceRecord>& Reference = Node.Reference)
    {
        Out += Line({L"Reference", Path, Reference->MemberName, PathOf(Reference->ParentClass),
                     Flag(Reference->bSelfContext, L"self"), Reference->ScopeName,
                     Flag(Reference->bLocalScope, L"local"), GuidText(Reference->Guid)});
    }
    // The delegate property is written as two fields, its owner's path and its name. When the
    // property has expired, these are "None" and "".
    const std::shared_ptr<PropertyRecord> Delegate = Node.DelegateProperty.lock();
    Out +=
        Line({L"NodeData", Path, PinTypeText(Node.VariableType), PinTypeText(Node.WildcardType),
              Delegate ? PathOf(Delegate->Owner) : L"None", Delegate ? Delegate->Name : L"",
              PathOf(Node.DelegateSignature), PathOf(Node.PinsFunction), std::to_wstring(Node.PosX),
              std::to_wstring(Node.PosY), std::to_wstring(Node.Height), Node.Comment, Flag(Node.bEntryFlag, L"entry"),
              Node.ComponentPropertyName, Node.DelegatePropertyName, Flag(Node.bDisableOrphanPinSaving, L"noorphans"),
              PathOf(Node.ComponentTemplate), std::to_wstring(Node.LocalVariables.size() + Node.ShowPins.size())});
    for (const PinSpec& Spec : Node.Definition)
    {
        Out += Line({L"Spec", Path, Spec.Name, std::to_wstring(Spec.Direction), PinTypeText(Spec.Type),
                     Spec.FriendlyName, Flag(Spec.bIgnoresDefaultValue, L"ignores")});
    }
    for (const std::shared_ptr<UserPinRecord>& UserPin : Node.UserPins)
    {
        Out += Line({L"UserPin", Path, UserPin->Name, std::to_wstring(UserPin->Direction), PinTypeText(UserPin->Type),
                     UserPin->DefaultValue});
    }
    for (const std::shared_ptr<PinRecord>& Pin : Node.Pins)
    {
        if (!Pin)
        {
            continue;
        }
        Out +=
            Line({L"Pin", Path, Pin->Name, std::to_wstring(Pin->Direction), PinTypeText(Pin->Type), Pin->DefaultValue,
                  Pin->DefaultTextValue, PathOf(Pin->DefaultObject), Flag(!Pin->SubPins.empty(), L"split"),
                  Flag(Pin->bOrphaned, L"orphaned"), Pin->FriendlyName, Flag(Pin->bIgnoresDefaultValue, L"ignores")});
    }
    // Each link once, from its output.
    for (const std::shared_ptr<PinRecord>& Pin : Node.Pins)
    {
        // Pins with Direction 1 walk their links; every other pin walks an empty vector. The
        // conditional yields a temporary, which the range-for keeps alive for the whole loop.
        for (const std::weak_ptr<PinRecord>& Linked :
             Pin && Pin->Direction == 1 ? Pin->LinkedTo : std::vector<std::weak_ptr<PinRecord>>())
        {
            const std::shared_ptr<PinRecord> Other = Linked.lock();
            const std::shared_ptr<NodeRecord> OtherNode = Other ? Other->OwningNode.lock() : nullptr;
            // A link whose pin or node has expired writes nothing.
            if (OtherNode)
            {
                Out += Line({L"Link", Path, Pin->Name, OtherNode->PathName(), Other->Name});
            }
        }
    }
}

void WriteObject(std::wstring& Out, const EditorState& Editor, const std::shared_ptr<EngineObject>& Object,
                 const std::map<uint64_t, const PropertyRecord*>& Members)
{
    const std::wstring Path = Object->PathName();
    // The order of these tests decides which line an object gets. A generic asset that is not a
    // data asset falls through the later tests, and unless it matches one of them it is written as
    // "Other". The class test uses dynamic_pointer_cast because WriteClass needs the shared
    // pointer to find the default object.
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
        // Every kind other than Actor and Object is written as "Component".
        const wchar_t* Kind = Instance->Kind == EInstanceKind::Actor    ? L"Actor"
                              : Instance->Kind == EInstanceKind::Object ? L"Instance"
                                                                        : L"Component";
        Out += Line({L"Object", Path, Kind, PathOf(Instance->Class), PathOf(Instance->Archetype)});
    }
    else if (const auto* Asset = dynamic_cast<const GenericAssetRecord*>(Object.get());
             Asset != nullptr && Asset->Kind == EAssetKind::DataAsset)
    {
        Out += Line({L"Object", Path, L"DataAsset", PathOf(Asset->Class)});
    }
    else if (const auto* Blueprint = dynamic_cast<const BlueprintRecord*>(Object.get()))
    {
        WriteBlueprint(Out, Path, *Blueprint);
    }
    else if (const auto Class = std::dynamic_pointer_cast<ClassRecord>(Object))
    {
        WriteClass(Out, Editor, Path, Class, Members);
    }
    else if (const auto* Function = dynamic_cast<const FunctionRecord*>(Object.get()))
    {
        WriteFunction(Out, Path, *Function);
    }
    else if (const auto* Graph = dynamic_cast<const GraphRecord*>(Object.get()))
    {
        WriteGraph(Out, Path, *Graph);
    }
    else if (const auto* Node = dynamic_cast<const NodeRecord*>(Object.get()))
    {
        WriteNode(Out, Path, *Node);
    }
    else
    {
        Out += Line({L"Object", Path, L"Other"});
    }
    // A Flags line is written only for non-zero flags. The garbage flag never appears here,
    // because ObjectsIn leaves garbage out.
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
    // Returns empty when the path names nothing or names an object that is not a package.
    return std::dynamic_pointer_cast<PackageRecord>(Objects.FindByPath(PackagePath));
}

// A package that holds a live world is a level.
bool HoldsWorld(const ObjectRegistry& Objects, const EngineObject& Package)
{
    // A world marked as garbage does not count. So a package whose world was closed is filed as
    // .uasset.
    const std::vector<std::shared_ptr<EngineObject>>& Worlds = Objects.OfKind<WorldRecord>();
    return std::any_of(Worlds.begin(), Worlds.end(), [&](const std::shared_ptr<EngineObject>& World) {
        return &World->Outermost() == &Package && IsNotGarbage(*World);
    });
}

// Content/<path below /Game/>.umap for a package that holds a world, .uasset for another.
std::filesystem::path FileOf(const Scenario& Scene, const std::wstring& PackagePath, bool bLevel)
{
    // For example, /Game/Maps/Start holding a live world maps to Content/Maps/Start.umap under the
    // project root.
    const std::wstring Root = L"/Game/";
    const std::wstring Relative = PackagePath.starts_with(Root) ? PackagePath.substr(Root.size()) : PackagePath;
    return Scene.Project.Root() / "Content" / (Quorify::WideToUtf8(Relative) + (bLevel ? ".umap" : ".uasset"));
}

[[noreturn]] void RefuseUnload(const EngineObject& Object, const std::string& Why)
{
    // The message names the package being closed, the object that stops it, and the reason.
    throw std::logic_error("stand-in editor: closing " + Quorify::WideToUtf8(Object.Outermost().PathName()) +
                           " is not modelled: " + Quorify::WideToUtf8(Object.PathName()) + " " + Why);
}

bool HoldsContainers(const StructRecord& Type)
{
    // A member counts as a container when it has an Inner or a Value.
    return std::any_of(
        Type.Properties.begin(), Type.Properties.end(),
        [](const std::shared_ptr<PropertyRecord>& Member) { return Member && (Member->Inner || Member->Value); });
}

// What loading reads back (Editor/PackageLoading.cpp): worlds, levels and their actors, data assets of values alone,
// plain Blueprints with their generated classes, functions, graphs and nodes. Anything else would come back otherwise
// than it was saved.
void CheckLoadable(const EngineObject& Object)
{
    // Worlds and levels are accepted as they are.
    if (dynamic_cast<const WorldRecord*>(&Object) != nullptr || dynamic_cast<const LevelRecord*>(&Object) != nullptr)
    {
        return;
    }
    if (const auto* Asset = dynamic_cast<const GenericAssetRecord*>(&Object))
    {
        // A data asset passes only when its References list is empty.
        if (Asset->Kind != EAssetKind::DataAsset || !Asset->References.empty())
        {
            RefuseUnload(Object, "is an asset other than a data asset of values alone");
        }
        return;
    }
    if (const auto* Instance = dynamic_cast<const InstanceRecord*>(&Object))
    {
        // Only actors pass, and only when they have no components.
        if (Instance->Kind != EInstanceKind::Actor || !Instance->Components.empty())
        {
            RefuseUnload(Object, "is an instance other than an actor without components");
        }
        return;
    }
    if (const auto* Blueprint = dynamic_cast<const BlueprintRecord*>(&Object))
    {
        if (Blueprint->bAnimBlueprint || !Blueprint->ImplementedInterfaces.empty() ||
            !Blueprint->InheritableComponentHandler.expired())
        {
            RefuseUnload(Object, "is an animation Blueprint, implements interfaces or overrides components");
        }
        return;
    }
    if (const auto* Class = dynamic_cast<const ClassRecord*>(&Object))
    {
        // Only plain Blueprint-generated classes pass. A class fails if it is a widget class, or
        // has interfaces, a construction script, default subobjects, default object values or
        // container members.
        if (!Class->bBlueprintGenerated || Class->bWidgetBlueprintGenerated || !Class->Interfaces.empty() ||
            !Class->ConstructionScript.expired() || !Class->DefaultSubobjects.empty() ||
            !Class->DefaultObjectValues.empty() || HoldsContainers(*Class))
        {
            RefuseUnload(Object, "is a class with components, interfaces, object defaults or containers");
        }
        return;
    }
    if (const auto* Function = dynamic_cast<const FunctionRecord*>(&Object))
    {
        if (HoldsContainers(*Function))
        {
            RefuseUnload(Object, "has container parameters");
        }
        return;
    }
    if (const auto* Graph = dynamic_cast<const GraphRecord*>(&Object))
    {
        if (!Graph->SubGraphs.empty())
        {
            RefuseUnload(Object, "has sub-graphs");
        }
        return;
    }
    if (const auto* Node = dynamic_cast<const NodeRecord*>(&Object))
    {
        // A pin on either side of a split counts: one with sub-pins, or one with a parent pin.
        const bool bSplit =
            std::any_of(Node->Pins.begin(), Node->Pins.end(), [](const std::shared_ptr<PinRecord>& Pin) {
                return Pin && (!Pin->SubPins.empty() || !Pin->ParentPin.expired());
            });
        if (!Node->LocalVariables.empty() || !Node->ShowPins.empty() || !Node->ComponentTemplate.expired() || bSplit)
        {
            RefuseUnload(Object, "has local variables, shown members, a component template or split pins");
        }
        return;
    }
    // Any kind not matched above is refused. Since every check throws, a close stops at the first
    // object that loading would not make again.
    RefuseUnload(Object, "is of a kind loading does not make");
}
} // namespace

std::wstring PackageText(const Scenario& Scene, const EngineObject& Package)
{
    // The id-to-member map is built once per text and shared by every WriteValues call.
    const std::map<uint64_t, const PropertyRecord*> Members = MembersById(Scene.Objects);
    const std::vector<std::shared_ptr<EngineObject>> Inside = ObjectsIn(Scene.Objects, Package);
    // What the package's assets refer to outside it, as the editor writes a package's imports.
    std::set<std::wstring> Imports;
    // The imports come from ReferencedObjectsOf over every object inside. The std::set writes each
    // outside path once, in sorted order.
    for (const std::shared_ptr<EngineObject>& Object : Inside)
    {
        for (const std::shared_ptr<EngineObject>& Referenced : ReferencedObjectsOf(*Object, Scene.Objects))
        {
            if (&Referenced->Outermost() != &Package)
            {
                Imports.insert(Referenced->PathName());
            }
        }
    }
    std::wstring Out;
    // All Import lines come before the object lines.
    for (const std::wstring& Import : Imports)
    {
        Out += Line({L"Import", Import});
    }
    // Objects are written in creation order, each through WriteObject.
    for (const std::shared_ptr<EngineObject>& Object : Inside)
    {
        WriteObject(Out, Scene.Editing, Object, Members);
    }
    return Out;
}

void SavePackage(Scenario& Scene, const std::wstring& PackagePath)
{
    const std::shared_ptr<PackageRecord> Package = PackageAt(Scene.Objects, PackagePath);
    // Saving needs a package that exists and is loaded; anything else throws before a file is
    // touched.
    if (!Package || !Package->bLoaded)
    {
        throw std::logic_error("stand-in editor: no loaded package " + Quorify::WideToUtf8(PackagePath) + " to save");
    }
    // The file name depends on whether the package holds a live world: .umap if it does, .uasset
    // if not.
    const std::filesystem::path File = FileOf(Scene, PackagePath, HoldsWorld(Scene.Objects, *Package));
    std::filesystem::create_directories(File.parent_path());
    // The whole text is written as UTF-8, and any earlier save is truncated. The temporary stream
    // closes at the end of this statement, before SavedFile is recorded.
    std::ofstream(File, std::ios::binary | std::ios::trunc) << Quorify::WideToUtf8(PackageText(Scene, *Package));
    // Recording SavedFile is what lets UnloadPackage, PackageFile and SavedReferences find the
    // file.
    Package->SavedFile = File;
    Package->bDirty = false;
    // An entry is appended on every save, so a package saved twice is listed twice.
    Scene.Assets.SavedPackages.push_back(PackagePath);
    // Noting the package as touched makes the object query index look again at its entries before
    // its next answer.
    Scene.Objects.NoteTouched(*Package);
}

std::filesystem::path PackageFile(const Scenario& Scene, const std::wstring& PackagePath)
{
    const std::shared_ptr<PackageRecord> Package = PackageAt(Scene.Objects, PackagePath);
    // A package listed in PackagesWithoutFile gets an empty path, even after it has been saved.
    if (!Package || Scene.Assets.PackagesWithoutFile.contains(PackagePath))
    {
        return {};
    }
    // A recorded saved file takes precedence over the path computed from the package's name.
    if (!Package->SavedFile.empty())
    {
        return Package->SavedFile;
    }
    // Only the project's content is saved to files; native types' and the transient package have none.
    return PackagePath.starts_with(L"/Game/") ? FileOf(Scene, PackagePath, HoldsWorld(Scene.Objects, *Package))
                                              : std::filesystem::path();
}

void UnloadPackage(Scenario& Scene, const std::wstring& PackagePath)
{
    const std::shared_ptr<PackageRecord> Package = PackageAt(Scene.Objects, PackagePath);
    // Only a saved package can be closed. Every check up to the marking loop below throws before
    // anything changes, so a refused close leaves the package as it was.
    if (!Package || Package->SavedFile.empty())
    {
        throw std::logic_error("stand-in editor: " + Quorify::WideToUtf8(PackagePath) + " was never saved");
    }
    const std::vector<std::shared_ptr<EngineObject>> Inside = ObjectsIn(Scene.Objects, *Package);
    // Every object inside is checked before any other package is looked at.
    for (const std::shared_ptr<EngineObject>& Object : Inside)
    {
        CheckLoadable(*Object);
    }
    // What another loaded package holds of it keeps it loaded, as a class its loaded children derive from or that
    // actors placed elsewhere are of.
    const auto InIt = [&](const EngineObject* Object) {
        return Object != nullptr && &Object->Outermost() == Package.get();
    };
    // For example, a live class in another package whose super class is in this one refuses the
    // close.
    for (const std::shared_ptr<ClassRecord>& Class : Scene.Objects.Classes())
    {
        if (IsNotGarbage(*Class) && !InIt(Class.get()) && InIt(Class->Super.get()))
        {
            RefuseUnload(*Class->Super, "is the parent of the loaded class " + Quorify::WideToUtf8(Class->PathName()));
        }
    }
    for (const std::shared_ptr<EngineObject>& Record : Scene.Objects.OfKind<InstanceRecord>())
    {
        const auto& Instance = static_cast<const InstanceRecord&>(*Record);
        // An instance whose class has expired locks to null, which InIt treats as outside.
        if (IsNotGarbage(Instance) && !InIt(&Instance) && InIt(Instance.Class.lock().get()))
        {
            RefuseUnload(*Instance.Class.lock(), "is the class of " + Quorify::WideToUtf8(Instance.PathName()));
        }
    }
    // Closing marks objects as garbage rather than removing them, and erases the values held for
    // them.
    for (const std::shared_ptr<EngineObject>& Object : Inside)
    {
        Object->Flags |= Quorify::ObjectFlags::Garbage;
        Scene.Editing.PropertyValues.erase(Object->Id);
        if (const auto Class = std::dynamic_pointer_cast<ClassRecord>(Object))
        {
            // The class's default object is marked and cleared too, whether or not ObjectsIn
            // listed it.
            if (const std::shared_ptr<EngineObject> DefaultObject = ClassDefaultObjectOf(Class))
            {
                DefaultObject->Flags |= Quorify::ObjectFlags::Garbage;
                Scene.Editing.PropertyValues.erase(DefaultObject->Id);
            }
        }
        // Each object is noted as touched, so the query index looks at it again.
        Scene.Objects.NoteTouched(*Object);
    }
    Package->bLoaded = false;
    Package->bDirty = false;
    Scene.Objects.NoteTouched(*Package);
}

std::vector<std::shared_ptr<EngineObject>> SavedReferences(const ObjectRegistry& Objects, const PackageRecord& Package)
{
    std::vector<std::shared_ptr<EngineObject>> Found;
    // A loaded package, or one never saved, gives nothing. Only a closed package's references are
    // read, and they come from its file.
    if (Package.bLoaded || Package.SavedFile.empty())
    {
        return Found;
    }
    for (const std::vector<std::wstring>& Fields : PackageFileFormat::SavedLines(Package))
    {
        // FieldsOf always returns at least one field, so Fields[0] is always there; the size test
        // guards Fields[1].
        if (Fields[0] == L"Import" && Fields.size() >= 2)
        {
            // An import whose path the registry no longer finds is skipped.
            if (std::shared_ptr<EngineObject> Imported = Objects.FindByPath(Fields[1]))
            {
                Found.push_back(std::move(Imported));
            }
        }
    }
    return Found;
}
} // namespace StandIn
