// Loading a package that is not loaded from its saved file (Editor/PackageFiles.h): its objects made anew, every
// reference to another package found by path among the objects the editor has now, every value read in the type its
// member has now, and every graph node rebuilt against the classes as they are now, as the editor does on load.

#include "StandInHost/Editor/PackageFiles.h"

#include "StandInHost/Builders/AssetBuilder.h"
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
#include "StandInHost/Objects/ValueImport.h"
#include "StandInHost/Scenario.h"

#include "Host/QCW_Flags.h"
#include "TextConversion.h"

#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace StandIn
{
namespace
{
using FLines = std::vector<std::vector<std::wstring>>;

// The outer's path of an object path: before the last ':', else before the last '.' (the package).
std::wstring OuterPathOf(const std::wstring& Path)
{
    // The outer is everything before the last ':' when there is one, else everything before the
    // last '.'. For example, "/Game/M.M:Level:Node" gives "/Game/M.M:Level", and "/Game/M.M" gives
    // the package "/Game/M". When a path has neither character, rfind yields npos and the whole
    // path is returned.
    const std::size_t Colon = Path.rfind(L':');
    return Path.substr(0, Colon != std::wstring::npos ? Colon : Path.rfind(L'.'));
}

// The name is the text after the last ':' or '.'. For example, "/Game/A.A:EventGraph" gives
// "EventGraph" and "/Game/A.A" gives "A". A path with neither character is its own name.
std::wstring NameOf(const std::wstring& Path)
{
    const std::size_t Cut = Path.find_last_of(L":.");
    return Cut == std::wstring::npos ? Path : Path.substr(Cut + 1);
}

// Reads four whitespace-separated numbers into A, B, C, D in that order. Once a field fails to
// parse, extraction stops, and the remaining parts stay as the guid was constructed.
Quorify::FHostGuid ReadGuid(const std::wstring& Text)
{
    Quorify::FHostGuid Guid;
    std::wistringstream In(Text);
    In >> Guid.A >> Guid.B >> Guid.C >> Guid.D;
    return Guid;
}

// An index past the end of the line gives empty text, so optional trailing fields read as empty. A
// std::stoi or std::stoul applied to that empty text throws std::invalid_argument.
std::wstring FieldAt(const std::vector<std::wstring>& Fields, std::size_t Index)
{
    return Index < Fields.size() ? Fields[Index] : std::wstring();
}

// Loads one package, once. Made maps each saved path to the object made for it, and Nodes keeps
// the nodes in the order their lines appear, for the linking and rebuilding passes.
class FPackageLoad
{
public:
    // The saved lines are read once here. Made is seeded with the package itself, so that
    // top-level objects, whose outer path is the package path, find their outer in OuterOf.
    FPackageLoad(Scenario& InScene, const std::shared_ptr<PackageRecord>& InPackage)
        : Scene(InScene), Package(InPackage), Lines(PackageFileFormat::SavedLines(*InPackage))
    {
        Made[Package->PathName()] = Package;
    }

    // The passes must run in this order. All objects are made before any fact is read, so a fact
    // may name an object of this package listed later. Pins exist only after the facts are read,
    // so links come after them, and rebuilding comes last.
    void Load()
    {
        for (const std::vector<std::wstring>& Fields : Lines)
        {
            // Only object lines with a kind are made here. Each object's outer must appear on an
            // earlier line, or OuterOf throws.
            if (Fields[0] == L"Object" && Fields.size() >= 3)
            {
                MakeObject(Fields);
            }
        }
        for (const std::vector<std::wstring>& Fields : Lines)
        {
            // Object lines are read again in this pass, because their cross references (generated
            // class, super, archetype) may name objects made after them.
            ReadFact(Fields);
        }
        // Links join pins of nodes made above; then every node is rebuilt as the editor rebuilds it on load: a pin
        // whose member is gone stays an orphan while it is linked.
        for (const std::vector<std::wstring>& Fields : Lines)
        {
            if (Fields[0] == L"Link" && Fields.size() >= 5)
            {
                // The source pin is looked up with direction 1 on the node of field 1, and the
                // target with direction 0 on the node of field 3. A link is skipped if either node
                // was not loaded or either pin was not made.
                const std::shared_ptr<PinRecord> From = PinOf(Fields[1], Fields[2], 1);
                const std::shared_ptr<PinRecord> To = PinOf(Fields[3], Fields[4], 0);
                if (From && To)
                {
                    GraphEdit::Link(From, To);
                }
            }
        }
        // Each rebuild is an edit of the log (a test may fail the load there, half-way).
        for (const std::shared_ptr<NodeRecord>& Node : Nodes)
        {
            // Nodes are rebuilt in the order their object lines appear. The edit is logged before
            // the rebuild runs.
            LogEdit(L"RebuildOnLoad:" + Node->Name);
            GraphEdit::ReconstructNode(Node);
        }
    }

private:
    // An object of the package by its path, else one the editor has now.
    std::shared_ptr<EngineObject> Resolve(const std::wstring& Path) const
    {
        // Empty text and "None" both stand for no reference.
        if (Path.empty() || Path == L"None")
        {
            return nullptr;
        }
        // Objects made by this load are looked up first; only paths not made here go to the
        // editor's registry.
        const auto Found = Made.find(Path);
        return Found != Made.end() ? Found->second : Scene.Objects.FindByPath(Path);
    }
    template <typename R>
    std::shared_ptr<R> ResolveAs(const std::wstring& Path) const
    {
        // Gives null both when nothing has that path and when the object found is of another type,
        // so a saved class path that now names a non-class reads as none.
        return std::dynamic_pointer_cast<R>(Resolve(Path));
    }
    std::shared_ptr<PinTypeRecord> TypeOf(const std::wstring& Text) const
    {
        // Object paths inside a pin type are resolved the same way as every other reference, so
        // they see this package's objects first.
        return PackageFileFormat::ReadPinType(Text, [this](const std::wstring& Path) { return Resolve(Path); });
    }
    std::shared_ptr<EngineObject> OuterOf(const std::wstring& Path) const
    {
        // Only objects made by this load can be outers; an outer missing from Made stops the whole
        // load.
        const auto Found = Made.find(OuterPathOf(Path));
        if (Found == Made.end())
        {
            throw std::logic_error("stand-in editor: the saved file of " + Quorify::WideToUtf8(Package->PathName()) +
                                   " names " + Quorify::WideToUtf8(Path) + " before its outer");
        }
        return Found->second;
    }
    template <typename R>
    std::shared_ptr<R> Make(const std::wstring& Path)
    {
        // The record is kept in the registry and entered in Made under its full saved path. For
        // example, "/Game/A.A:EventGraph" is named "EventGraph", with Made["/Game/A.A"] as its
        // outer.
        auto Record = Scene.Objects.Keep(MakeRecord<R>(NameOf(Path), OuterOf(Path)));
        Made[Path] = Record;
        return Record;
    }

    void MakeObject(const std::vector<std::wstring>& Fields)
    {
        const std::wstring& Path = Fields[1];
        const std::wstring& Kind = Fields[2];
        Builder Build(Scene.Objects);
        if (Kind == L"World")
        {
            Make<WorldRecord>(Path)->Class = Build.WorldClass().Record();
        }
        else if (Kind == L"Level")
        {
            auto Level = Make<LevelRecord>(Path);
            Level->Class = AssetBuilder(Scene.Objects).EngineClass(L"Level", Build.Object(), L"Engine").Record();
            // A level whose outer is a world becomes that world's persistent level, so a level's
            // line must follow its world's line.
            if (auto World = std::dynamic_pointer_cast<WorldRecord>(Level->Outer))
            {
                World->PersistentLevel = Level;
            }
        }
        else if (Kind == L"Actor" && Fields.size() >= 4)
        {
            // An actor whose class the editor no longer has is not loaded.
            const auto Class = ResolveAs<ClassRecord>(Fields[3]);
            if (!Class)
            {
                return;
            }
            auto Actor = Make<InstanceRecord>(Path);
            Actor->Kind = EInstanceKind::Actor;
            Actor->Class = Class;
        }
        else if (Kind == L"DataAsset" && Fields.size() >= 4)
        {
            // A data asset whose class the editor no longer has is not loaded.
            const auto Class = ResolveAs<ClassRecord>(Fields[3]);
            if (!Class)
            {
                return;
            }
            auto Asset = Make<GenericAssetRecord>(Path);
            Asset->Kind = EAssetKind::DataAsset;
            Asset->Class = Class;
        }
        else if (Kind == L"Blueprint")
        {
            auto Blueprint = Make<BlueprintRecord>(Path);
            // Field 4 holds the Blueprint type; if it is missing, std::stoi throws and the load
            // stops.
            Blueprint->BlueprintType = std::stoi(FieldAt(Fields, 4));
            // A level's script Blueprint is the one inside it.
            if (auto Level = std::dynamic_pointer_cast<LevelRecord>(Blueprint->Outer))
            {
                Level->LevelScriptBlueprint = Blueprint;
            }
        }
        else if (Kind == L"Class")
        {
            auto Class = Make<ClassRecord>(Path);
            // Field 6 equal to "generated" marks the class as Blueprint-generated; field 4 holds
            // its class flags, truncated to 32 bits.
            Class->bBlueprintGenerated = FieldAt(Fields, 6) == L"generated";
            Class->ClassFlags = static_cast<uint32_t>(std::stoul(FieldAt(Fields, 4)));
            NoteClassLayoutChanged();
        }
        else if (Kind == L"Function")
        {
            auto Function = Make<FunctionRecord>(Path);
            Function->FunctionFlags = static_cast<uint32_t>(std::stoul(FieldAt(Fields, 3)));
        }
        else if (Kind == L"Graph")
        {
            Make<GraphRecord>(Path);
        }
        else if (Kind == L"Node")
        {
            auto Node = Make<NodeRecord>(Path);
            // The node kind is saved as its number, and field 4 holds the function name. Every
            // node made is kept for the linking and rebuilding passes.
            Node->Kind = static_cast<ENodeKind>(std::stoi(FieldAt(Fields, 3)));
            Node->FunctionName = FieldAt(Fields, 4);
            Nodes.push_back(Node);
        }
        else
        {
            // Any other kind stops the load. Objects already made stay in the registry, because
            // each one was kept as it was made.
            throw std::logic_error("stand-in editor: loading " + Quorify::WideToUtf8(Kind) + " objects (" +
                                   Quorify::WideToUtf8(Path) + ") is not modelled");
        }
    }

    std::shared_ptr<PinRecord> PinOf(const std::wstring& NodePath, const std::wstring& PinName, int32_t Direction) const
    {
        // Gives null when the node path names no node.
        const auto Node = std::dynamic_pointer_cast<NodeRecord>(Resolve(NodePath));
        return Node ? Node->FindPin(PinName, Direction) : nullptr;
    }

    // The object a value line is of: one made here, or the default object of a class made here (":Default").
    std::shared_ptr<EngineObject> ValueHolder(const std::wstring& Path, std::shared_ptr<ClassRecord>& OutClass) const
    {
        // A path ending in ":Default" names a class's default object. For example,
        // "/Game/B.B_C:Default" looks up "/Game/B.B_C". That class must have been made by this
        // load; OutClass is set to the class itself.
        const std::wstring Suffix = L":Default";
        if (Path.ends_with(Suffix))
        {
            const auto Class =
                std::dynamic_pointer_cast<ClassRecord>(Made.count(Path.substr(0, Path.size() - Suffix.size()))
                                                           ? Made.at(Path.substr(0, Path.size() - Suffix.size()))
                                                           : nullptr);
            OutClass = Class;
            return Class ? ClassDefaultObjectOf(Class) : nullptr;
        }
        // A path not made here leaves OutClass untouched; ReadValue passes it in as null.
        const auto Found = Made.find(Path);
        if (Found == Made.end())
        {
            return nullptr;
        }
        const auto* Instance = dynamic_cast<const InstanceRecord*>(Found->second.get());
        const auto* Asset = dynamic_cast<const AssetRecord*>(Found->second.get());
        // The class of an instance or an asset holds the values. Any other object gets no class,
        // so its values are dropped.
        OutClass = Instance ? Instance->Class.lock() : Asset ? Asset->Class.lock() : nullptr;
        return Found->second;
    }

    void ReadMember(const std::vector<std::wstring>& Fields)
    {
        // The owner must be a struct made by this load, and the line must have at least 10 fields.
        // The fields are: 2 name, 3 kind, 4 type object, 5 default text, 6 flags, 7 authored name,
        // 8 meta class, 9 rep-notify function.
        const auto Owner = ResolveAs<StructRecord>(Fields[1]);
        if (!Owner || !Made.count(Fields[1]) || Fields.size() < 10)
        {
            return;
        }
        std::shared_ptr<PropertyRecord> Member =
            MakePropertyRecord(static_cast<EPropertyKind>(std::stoi(Fields[3])), Fields[2]);
        Member->TypeObject = Resolve(Fields[4]);
        Member->DefaultText = Fields[5];
        Member->Flags = std::stoull(Fields[6]);
        Member->AuthoredName = Fields[7];
        Member->MetaClass = Resolve(Fields[8]);
        Member->RepNotifyFunc = Fields[9];
        Member->Owner = Owner;
        // Members are appended in file order, so a class's member order follows the save.
        Owner->Properties.push_back(Member);
    }

    void ReadNodeData(NodeRecord& Node, const std::vector<std::wstring>& Fields)
    {
        // Fields 2 and 3 are the variable and wildcard pin types.
        Node.VariableType = TypeOf(Fields[2]);
        Node.WildcardType = TypeOf(Fields[3]);
        // A multicast-delegate node saves its reference: loaded, it stands for the member the reference names now
        // (none when its class has no such member any more).
        const std::shared_ptr<MemberReferenceRecord>& Reference = Node.Reference;
        // The scope depends on the node's reference. With a self context it is the class of the
        // Blueprint that owns the node; otherwise it is the reference's parent class; with no
        // reference there is none. Facts are read in file order, so the scope is used only if the
        // node's "Reference" line came before this line.
        const std::shared_ptr<ClassRecord> Scope = !Reference                ? nullptr
                                                   : Reference->bSelfContext ? OwningBlueprintClass(Node)
                                                                             : Reference->ParentClass.lock();
        // "None" leaves DelegateProperty as the new record had it.
        if (Fields[4] != L"None")
        {
            const auto Owner = ResolveAs<StructRecord>(Fields[4]);
            // With a scope, the member is found by the reference's member name. Without one, it is
            // found on the struct of field 4 by the name in field 5.
            Node.DelegateProperty = Scope   ? Scope->FindProperty(Reference->MemberName)
                                    : Owner ? Owner->FindProperty(Fields[5])
                                            : nullptr;
        }
        // It has that member's signature; a node without one keeps the signature it was saved with.
        Node.DelegateSignature = ResolveAs<FunctionRecord>(Fields[6]);
        const std::shared_ptr<PropertyRecord> Delegate = Node.DelegateProperty.lock();
        if (const auto Signature =
                Delegate ? std::dynamic_pointer_cast<FunctionRecord>(Delegate->TypeObject.lock()) : nullptr)
        {
            Node.DelegateSignature = Signature;
        }
        Node.PinsFunction = ResolveAs<FunctionRecord>(Fields[7]);
        // Position and height must be numbers, or std::stoi throws. Fields 12 and 15 are flags,
        // set only by the words "entry" and "noorphans".
        Node.PosX = std::stoi(Fields[8]);
        Node.PosY = std::stoi(Fields[9]);
        Node.Height = std::stoi(Fields[10]);
        Node.Comment = Fields[11];
        Node.bEntryFlag = Fields[12] == L"entry";
        Node.ComponentPropertyName = Fields[13];
        Node.DelegatePropertyName = Fields[14];
        Node.bDisableOrphanPinSaving = Fields[15] == L"noorphans";
    }

    // Dispatches one line by its kind; the first matching branch wins. bOwn limits edits to
    // objects made by this load, so a line whose path names an editor object outside the package
    // changes nothing. That is why the casts are null when bOwn is false.
    void ReadFact(const std::vector<std::wstring>& Fields)
    {
        const std::wstring& Kind = Fields[0];
        const std::shared_ptr<EngineObject> Object = Fields.size() >= 2 ? Resolve(Fields[1]) : nullptr;
        const bool bOwn = Fields.size() >= 2 && Made.count(Fields[1]) != 0;
        auto* Blueprint = bOwn ? dynamic_cast<BlueprintRecord*>(Object.get()) : nullptr;
        auto* Class = bOwn ? dynamic_cast<ClassRecord*>(Object.get()) : nullptr;
        auto* Function = bOwn ? dynamic_cast<FunctionRecord*>(Object.get()) : nullptr;
        auto* Graph = bOwn ? dynamic_cast<GraphRecord*>(Object.get()) : nullptr;
        const auto Node = bOwn ? std::dynamic_pointer_cast<NodeRecord>(Object) : nullptr;
        if (Kind == L"Object" && Blueprint != nullptr)
        {
            // On a Blueprint's object line, field 3 is its generated class, found first among this
            // package's objects, then among the editor's.
            Blueprint->GeneratedClass = ResolveAs<ClassRecord>(Fields[3]);
        }
        else if (Kind == L"Object" && Class != nullptr && Fields.size() >= 6)
        {
            // On a class's object line, field 3 is its super struct and field 5 the object that
            // generated it.
            Class->SetSuper(ResolveAs<StructRecord>(Fields[3]));
            Class->GeneratedBy = Resolve(Fields[5]);
        }
        else if (Kind == L"Object" && Function != nullptr && Fields.size() >= 6)
        {
            // On a function's object line, field 4 is its super struct and field 5 its declaring
            // node.
            Function->SetSuper(ResolveAs<StructRecord>(Fields[4]));
            Function->DeclaringNode = Resolve(Fields[5]);
        }
        else if (Kind == L"Object" && Object && bOwn && Fields.size() >= 5 && Fields[2] == L"Actor")
        {
            // Only actors that MakeObject made are in Made, so the cast matches the InstanceRecord
            // made there. An actor skipped for a missing class fails the bOwn test. Field 4 is the
            // archetype.
            static_cast<InstanceRecord&>(*Object).Archetype = Resolve(Fields[4]);
        }
        else if (Kind == L"Member")
        {
            ReadMember(Fields);
        }
        else if (Kind == L"MemberMeta" && bOwn && Fields.size() >= 5)
        {
            // The metadata pair in fields 3 and 4 goes to every member named by field 2, so
            // duplicate names all get it.
            for (const std::shared_ptr<PropertyRecord>& Member : static_cast<StructRecord&>(*Object).Properties)
            {
                if (Member && Member->Name == Fields[2])
                {
                    Member->MetaData[Fields[3]] = Fields[4];
                }
            }
        }
        else if (Kind == L"Function" && Class != nullptr)
        {
            // Functions are appended in file order.
            Class->Functions.push_back(ResolveAs<FunctionRecord>(Fields[2]));
        }
        else if (Kind == L"Variable" && Blueprint != nullptr && Fields.size() >= 6)
        {
            // Variable field layout: 2 name, 3 default value, 4 member name, 5 guid. The member is
            // looked up on the generated class, so the Blueprint's object line, which sets that
            // class, must come earlier. Without a generated class the variable has no property,
            // and when several members share the name, the last one wins.
            auto Variable = std::make_shared<VariableDescriptionRecord>();
            Variable->VarName = Fields[2];
            Variable->DefaultValue = Fields[3];
            const std::shared_ptr<ClassRecord> Generated = Blueprint->GeneratedClass.lock();
            for (const std::shared_ptr<PropertyRecord>& Member :
                 Generated ? Generated->Properties : MemberList<std::shared_ptr<PropertyRecord>>())
            {
                if (Member && Member->Name == Fields[4])
                {
                    Variable->Property = Member;
                }
            }
            Variable->Guid = ReadGuid(Fields[5]);
            Blueprint->NewVariables.push_back(Variable);
        }
        else if (Kind == L"Graph" && Blueprint != nullptr && Fields.size() >= 4)
        {
            const auto Held = ResolveAs<GraphRecord>(Fields[3]);
            // Field 2 gives the graph's role. Any word other than Event, Function or Signature
            // makes it the user construction script, with the last such line winning.
            if (Fields[2] == L"Event")
            {
                Blueprint->EventGraphs.push_back(Held);
            }
            else if (Fields[2] == L"Function")
            {
                Blueprint->FunctionGraphs.push_back(Held);
            }
            else if (Fields[2] == L"Signature")
            {
                Blueprint->SignatureGraphs.push_back(Held);
            }
            else
            {
                Blueprint->UserConstructionScript = Held;
            }
        }
        else if (Kind == L"InGraph" && Graph != nullptr)
        {
            // A node path that names no node made here or in the editor is skipped.
            if (const auto Held = ResolveAs<NodeRecord>(Fields[2]))
            {
                Graph->Nodes.push_back(Held);
            }
        }
        else if (Kind == L"Reference" && Node && Fields.size() >= 8)
        {
            // Reference field layout: 2 member name, 3 parent class, 4 "self" for a self context,
            // 5 scope name, 6 "local", 7 guid. A later "Reference" line for the same node replaces
            // this one.
            Node->Reference = MakeMemberReference(Fields[2], ResolveAs<ClassRecord>(Fields[3]), Fields[4] == L"self");
            Node->Reference->ScopeName = Fields[5];
            Node->Reference->bLocalScope = Fields[6] == L"local";
            Node->Reference->Guid = ReadGuid(Fields[7]);
        }
        else if (Kind == L"NodeData" && Node && Fields.size() >= 16)
        {
            ReadNodeData(*Node, Fields);
        }
        else if (Kind == L"Object" && Node && Fields.size() >= 6)
        {
            // Reached only by a node's object line, since the branches above take Blueprints,
            // classes, functions and actors. Field 5 is the node's type object.
            Node->TypeObject = Resolve(Fields[5]);
        }
        else if (Kind == L"Spec" && Node && Fields.size() >= 7)
        {
            // Spec fields: 2 name, 3 direction, 4 type, 5 default, 6 "ignores".
            Node->Definition.push_back(
                PinSpec{Fields[2], std::stoi(Fields[3]), TypeOf(Fields[4]), Fields[5], Fields[6] == L"ignores"});
        }
        else if (Kind == L"UserPin" && Node && Fields.size() >= 6)
        {
            auto UserPin = std::make_shared<UserPinRecord>();
            UserPin->Name = Fields[2];
            UserPin->Direction = std::stoi(Fields[3]);
            UserPin->Type = TypeOf(Fields[4]);
            UserPin->DefaultValue = Fields[5];
            Node->UserPins.push_back(UserPin);
        }
        else if (Kind == L"Pin" && Node && Fields.size() >= 12)
        {
            // The pin is added with name, direction and type from fields 2 to 4 and the spec
            // default from field 10. It then gets its default value, default text and default
            // object from fields 5 to 7; field 9 marks it orphaned.
            const std::shared_ptr<PinRecord> Pin =
                GraphEdit::AddPin(Node, PinSpec{Fields[2], std::stoi(Fields[3]), TypeOf(Fields[4]), Fields[10],
                                                Fields[11] == L"ignores"});
            Pin->DefaultValue = Fields[5];
            Pin->DefaultTextValue = Fields[6];
            Pin->DefaultObject = Resolve(Fields[7]);
            Pin->bOrphaned = Fields[9] == L"orphaned";
        }
        else if (Kind == L"Flags" && bOwn)
        {
            // The saved flags replace the object's flags entirely.
            Object->Flags = std::stoi(Fields[2]);
        }
        else if (Kind == L"Meta" && bOwn && Fields.size() >= 4)
        {
            Object->MetaData[Fields[2]] = Fields[3];
        }
        else if (Kind == L"Value" && Fields.size() >= 4)
        {
            ReadValue(Fields);
        }
    }

    // Read into the member of that name the class has now, in its type; no such member, or a value it cannot read,
    // and the value is dropped.
    void ReadValue(const std::vector<std::wstring>& Fields)
    {
        // Each part can drop the value: no holder, no class, no member of that name on the class
        // as it is now, or text ReadValueText cannot read (it returns no value then). The stored
        // entry is keyed by holder id, then member id, so a repeated line for the same pair wins
        // over earlier ones.
        std::shared_ptr<ClassRecord> Class;
        const std::shared_ptr<EngineObject> Holder = ValueHolder(Fields[1], Class);
        const std::shared_ptr<PropertyRecord> Member = Class ? Class->FindProperty(Fields[2]) : nullptr;
        std::wstring Problem;
        const std::optional<std::wstring> Read =
            Member ? ReadValueText(*Member, Fields[3], Problem) : std::optional<std::wstring>();
        if (Holder && Read)
        {
            Scene.Editing.PropertyValues[Holder->Id][Member->Id] = *Read;
        }
    }

    Scenario& Scene;
    std::shared_ptr<PackageRecord> Package;
    FLines Lines;
    // Keyed by saved path. It holds the package and every object this load made, and it decides
    // which lines may edit an object.
    std::map<std::wstring, std::shared_ptr<EngineObject>> Made;
    std::vector<std::shared_ptr<NodeRecord>> Nodes;
};
} // namespace

// Gives null when the path names no package; a package already loaded is returned as it is.
std::shared_ptr<PackageRecord> LoadPackage(Scenario& Scene, const std::wstring& PackagePath)
{
    const auto Package = std::dynamic_pointer_cast<PackageRecord>(Scene.Objects.FindByPath(PackagePath));
    if (!Package || Package->bLoaded)
    {
        return Package;
    }
    // What the package imports is loaded first, as the editor loads a package's dependencies: a child Blueprint's
    // parent, the Blueprints a level places. Marked loaded meanwhile, so that a cycle of imports ends.
    Package->bLoaded = true;
    for (const std::vector<std::wstring>& Fields : PackageFileFormat::SavedLines(*Package))
    {
        // An import line names an object by path; if that object's outermost package is not
        // loaded, the package is loaded first, recursively.
        const std::shared_ptr<EngineObject> Imported =
            Fields[0] == L"Import" && Fields.size() >= 2 ? Scene.Objects.FindByPath(Fields[1]) : nullptr;
        const auto* Dependency = Imported ? dynamic_cast<const PackageRecord*>(&Imported->Outermost()) : nullptr;
        if (Dependency != nullptr && !Dependency->bLoaded)
        {
            LoadPackage(Scene, Dependency->PathName());
        }
    }
    // The path is recorded before the load runs, so a load that throws half-way still lists it.
    Scene.Assets.LoadedPackages.push_back(PackagePath);
    FPackageLoad(Scene, Package).Load();
    // A package just loaded matches its file, so it is not dirty.
    Package->bDirty = false;
    Scene.Objects.NoteTouched(*Package);
    return Package;
}
} // namespace StandIn
