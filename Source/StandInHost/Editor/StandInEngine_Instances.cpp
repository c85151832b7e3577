// The engine services around instances: their subobject trees (and the class of an entry) and property copies.

#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "QRFY_TArray.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace StandIn
{
using namespace Quorify;

namespace
{
// Wraps one entry of a subobject tree for the editor's subobject view. It holds the entry shared,
// but the entry refers to its object only weakly. An object that has gone therefore wraps as null
// and is named "None".
class SubobjectData final : public DefaultFSubobjectData
{
public:
    explicit SubobjectData(std::shared_ptr<SubobjectEntryRecord> InEntry) : Entry(std::move(InEntry)) {}

    // A class's default subobject goes by the member its default object holds it in; any other entry by its name.
    std::wstring GetVariableName() const override
    {
        // Only an object whose outer is a ClassRecord is looked up among that class's default
        // object members. For any other object the loop runs over an empty map and the name falls
        // back to the object's own.
        const std::shared_ptr<EngineObject> Object = Entry->Object.lock();
        const auto* Owner = Object ? dynamic_cast<const ClassRecord*>(Object->Outer.get()) : nullptr;
        for (const auto& [Member, Held] :
             Owner != nullptr ? Owner->DefaultObjectValues : std::map<std::wstring, std::weak_ptr<EngineObject>>())
        {
            // RootComponent is skipped, so a root also held under another member takes that
            // member's name. Example: with {"Mesh": X, "RootComponent": X} the entry for X is
            // named "Mesh". If X is held only as RootComponent, it is named X's Name.
            if (Member != L"RootComponent" && Held.lock() == Object)
            {
                return Member;
            }
        }
        return Object ? Object->Name : std::wstring(L"None");
    }
    // Both object getters ignore their argument and wrap the entry's object as it is now.
    std::shared_ptr<IQCW_UObject> GetObjectForBlueprint(std::shared_ptr<IQCW_UBlueprint>) const override
    {
        return Wrap(Entry->Object.lock());
    }
    std::shared_ptr<IQCW_UObject> GetObject(bool) const override { return Wrap(Entry->Object.lock()); }
    // Defined after SubobjectDataHandle because it makes handles.
    void GetChildren(QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>>& OutChildren) const override;

private:
    std::shared_ptr<SubobjectEntryRecord> Entry;
};

// Each GetData call makes a fresh SubobjectData over the same entry, so the data objects carry no
// state of their own. GetEntry lets ChangeSubobjectClass reach the record behind a handle it made.
class SubobjectDataHandle final : public DefaultFSubobjectDataHandle
{
public:
    explicit SubobjectDataHandle(std::shared_ptr<SubobjectEntryRecord> InEntry) : Entry(std::move(InEntry)) {}

    std::shared_ptr<IQCW_FSubobjectData> GetData() const override { return std::make_shared<SubobjectData>(Entry); }
    const std::shared_ptr<SubobjectEntryRecord>& GetEntry() const { return Entry; }

private:
    std::shared_ptr<SubobjectEntryRecord> Entry;
};

// Adds one handle per child, in the entry's child order.
void SubobjectData::GetChildren(QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>>& OutChildren) const
{
    for (const std::shared_ptr<SubobjectEntryRecord>& Child : Entry->Children)
    {
        OutChildren.Add(std::make_shared<SubobjectDataHandle>(Child));
    }
}

// The subobject tree of a class's default object as the editor's subobject view lists it when no test scripted one:
// the default subobjects the class and its super classes create, then the templates of each construction script of
// the chain (the class's own last), each node's below its parent's.
std::vector<std::shared_ptr<SubobjectEntryRecord>> DefaultObjectTree(const ClassRecord& Class)
{
    // Default subobjects come first, each as a root entry without children.
    std::vector<std::shared_ptr<SubobjectEntryRecord>> Roots;
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Subobjects;
    AppendDefaultSubobjects(Class, Subobjects);
    for (const std::shared_ptr<IQCW_UObject>& Subobject : Subobjects)
    {
        auto& Entry = Roots.emplace_back(std::make_shared<SubobjectEntryRecord>());
        Entry->Object = SharedRecordOf(*Subobject);
    }
    // The classes of the chain from the top down.
    std::vector<const ClassRecord*> Chain;
    // Walks Super from the class upward and skips structs that are not classes. Chain is therefore
    // bottom-up: for C deriving B deriving A it is [C, B, A].
    for (const StructRecord* Current = &Class; Current != nullptr; Current = Current->Super.get())
    {
        if (const auto* AsClass = Quorify::CachedCast<const ClassRecord>(Current))
        {
            Chain.push_back(AsClass);
        }
    }
    // Reversed, the example visits A, B and then C, so the class's own script templates are listed
    // last.
    for (auto Each = Chain.rbegin(); Each != Chain.rend(); ++Each)
    {
        const ClassRecord* Owner = *Each;
        const std::shared_ptr<ConstructionScriptRecord> Script = Owner->ConstructionScript.lock();
        // A class with no construction script, or one that has expired, adds nothing.
        if (!Script)
        {
            continue;
        }
        // Nodes still to list, with the entry they go below (none for a root).
        std::vector<std::pair<std::shared_ptr<ConstructionScriptNodeRecord>, std::shared_ptr<SubobjectEntryRecord>>>
            Pending;
        // Roots are pushed in reverse so that popping from the back takes them in their own order.
        // Children are pushed the same way, which makes the listing depth-first pre-order.
        // Example: for RootNodes [R1, R2], R2 is pushed and then R1. R1 pops first, its children
        // go on top, and all of R1's subtree is listed before R2.
        for (auto Root = Script->RootNodes.rbegin(); Root != Script->RootNodes.rend(); ++Root)
        {
            Pending.emplace_back(Root->lock(), nullptr);
        }
        while (!Pending.empty())
        {
            // The pair is taken out before pop_back, which destroys the element.
            const auto [Node, Parent] = std::move(Pending.back());
            Pending.pop_back();
            // An expired node is skipped, and so is its whole subtree, since its children are
            // never pushed.
            if (!Node)
            {
                continue;
            }
            auto Entry = std::make_shared<SubobjectEntryRecord>();
            Entry->Object = Node->ComponentTemplate;
            (Parent ? Parent->Children : Roots).push_back(Entry);
            for (auto Child = Node->Children.rbegin(); Child != Node->Children.rend(); ++Child)
            {
                Pending.emplace_back(Child->lock(), Entry);
            }
        }
    }
    return Roots;
}
} // namespace

void Engine::GatherSubobjectData(std::shared_ptr<IQCW_UObject> Object,
                                 QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>>& OutHandles)
{
    // Nothing is added without a record for the object or a current scenario.
    const EngineObject* Record = Object ? RecordOf(*Object) : nullptr;
    if (Record == nullptr || Current == nullptr)
    {
        return;
    }
    // A tree a test scripted for this object id wins. Without one, only a class default object
    // gets a derived tree; any other object gets no handles.
    const auto Found = Current->Editing.SubobjectTrees.find(Record->Id);
    std::vector<std::shared_ptr<SubobjectEntryRecord>> Derived;
    if (Found == Current->Editing.SubobjectTrees.end())
    {
        const auto* DefaultObject = dynamic_cast<const ClassDefaultObjectRecord*>(Record);
        const std::shared_ptr<ClassRecord> Class = DefaultObject != nullptr ? DefaultObject->Class.lock() : nullptr;
        if (Class)
        {
            Derived = DefaultObjectTree(*Class);
        }
    }
    // Derived stays empty when a scripted tree was found, so exactly one of the two vectors
    // supplies the roots.
    for (const std::shared_ptr<SubobjectEntryRecord>& Root :
         Found != Current->Editing.SubobjectTrees.end() ? Found->second : Derived)
    {
        OutHandles.Add(std::make_shared<SubobjectDataHandle>(Root));
    }
}

void Engine::ChangeSubobjectClass(std::shared_ptr<IQCW_FSubobjectDataHandle> Handle, std::shared_ptr<IQCW_UClass> Class)
{
    // Only handles made by this file are accepted. A handle whose entry object has gone, or a
    // class that is not a ClassRecord of this editor, throws instead of being ignored.
    const auto* Own = dynamic_cast<const SubobjectDataHandle*>(Handle.get());
    const std::shared_ptr<EngineObject> Object = Own ? Own->GetEntry()->Object.lock() : nullptr;
    const std::shared_ptr<EngineObject> ClassObject = Class ? SharedRecordOf(*Class) : nullptr;
    const auto NewClass = std::dynamic_pointer_cast<ClassRecord>(ClassObject);
    if (!Object || !NewClass)
    {
        throw std::logic_error("stand-in editor: ChangeSubobjectClass needs an entry and a class of this editor");
    }
    // A component record is checked first and gets its ComponentClass changed. Any other object
    // type is only logged.
    if (auto* Component = dynamic_cast<ComponentObjectRecord*>(Object.get()))
    {
        Component->ComponentClass = NewClass;
    }
    else if (auto* Instance = dynamic_cast<InstanceRecord*>(Object.get()))
    {
        Instance->Class = NewClass;
        // The index of archetype instances looks at the instance again.
        NoteObjectTouched(*Instance);
    }
    // Example line: "ChangeSubobjectClass:Mesh=StaticMeshComponent".
    LogEdit(L"ChangeSubobjectClass:" + Object->Name + L"=" + NewClass->Name);
}

void Engine::CopyComponentPropertyValue(std::shared_ptr<IQCW_UObject> From, std::shared_ptr<IQCW_UObject> To,
                                        std::shared_ptr<const IQCW_FProperty> Property)
{
    // The copy goes through text: From's value is read as text and set on To. A missing property
    // record or a null To returns before anything is logged.
    const PropertyRecord* Record = Property ? PropertyRecordOf(*Property) : nullptr;
    if (Record == nullptr || !To)
    {
        return;
    }
    SetPropertyValueText(*Record, *To, PropertyValueText(*Record, From.get()));
    // From may be null; it is then handed on as a null pointer and logged as "None".
    LogEdit(L"CopyPropertyValue:" + (From ? From->GetName() : L"None") + L"->" + To->GetName() + L"." + Record->Name);
}
} // namespace StandIn
