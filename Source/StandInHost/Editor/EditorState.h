#pragma once

// What the stand-in editor keeps besides its objects for graph editing, Blueprint refreshes and property copies: the
// log of edits the core asked for, name redirects, scripted refusals, the property values each object holds and the
// counters of unique names.

#include "StandInHost/Objects/EngineObject.h"

#include "Host/QCW_Flags.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace StandIn
{
// One entry of an object's subobject tree, as the editor's subobject view lists it.
struct SubobjectEntryRecord
{
    std::weak_ptr<EngineObject> Object;
    std::vector<std::shared_ptr<SubobjectEntryRecord>> Children;
};

struct EditorState
{
    // Every editing call the stand-in served, in order ("MakeLinkTo:Node.Pin->Node.Pin", "ReconstructNode:Node",
    // "BlueprintRefreshBegin:BP", "CompileBlueprint:BP=0xC00" ...).
    std::vector<std::wstring> Log;
    // Whether the log is kept: on for tests, which read it; a benchmark turns it off (what the editor holds for a
    // run is measured without the recorder's lines).
    bool bKeepLog = true;
    // Names the editor redirects (old to new).
    std::map<std::wstring, std::wstring> NameRedirects;
    // Whether a pin the editor makes for a struct member (splitting a struct pin, or rebuilding a struct node for
    // another struct) starts with the member's own default, as the struct's default instance holds it, instead of
    // none.
    bool bRebuiltMemberPinsTakeMemberDefaults = false;
    // Node ids on which the schema refuses every new connection.
    std::set<uint64_t> NodesRefusingConnections;
    // Graph ids in which the editor's node creators make no node (CreateNode answers empty).
    std::set<uint64_t> GraphsRefusingNewNodes;
    // Property values by object id, then property id, as engine text; without an entry a property holds its
    // default text.
    std::map<uint64_t, std::map<uint64_t, std::wstring>> PropertyValues;
    // The component templates each class owns itself, by class id, in order.
    std::map<uint64_t, std::vector<std::weak_ptr<EngineObject>>> ComponentTemplates;
    // The roots of each object's subobject tree, by object id.
    std::map<uint64_t, std::vector<std::shared_ptr<SubobjectEntryRecord>>> SubobjectTrees;
    // The editor's counters of unique names: the next number per class (MakeUniqueObjectName), and the next name
    // suffix (GetUniqueNameSuffix).
    std::map<uint64_t, int32_t> UniqueNameCounters;
    int32_t NextNameSuffix = 0;

    // The log lines that start with Prefix, in order.
    std::vector<std::wstring> LogOf(const std::wstring& Prefix) const;
};

// The editor state of the current scenario; throws when no scenario is current.
EditorState& CurrentEditor();
// The same, or null without a current scenario.
EditorState* CurrentEditorOrNull();
// Appends to the current scenario's log, when there is one and it is kept, and hands the line to the scenario's
// EditorScript::OnEdit.
void LogEdit(const std::wstring& Line);
} // namespace StandIn
