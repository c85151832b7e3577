#pragma once

#include "StandInHost/Objects/EngineObject.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct ClassRecord;

// Every engine object of one scenario. Records point at each other weakly except upwards (see EngineObject), so
// the registry is what keeps a test's objects alive.
class ObjectRegistry
{
public:
    template <typename R>
    std::shared_ptr<R> Keep(std::shared_ptr<R> Record)
    {
        Records.push_back(Record);
        NoteKind(Records.back());
        return Record;
    }

    // The object with that path name ("/Game/Folder/Package.Name"), or empty.
    std::shared_ptr<EngineObject> FindByPath(const std::wstring& PathName) const;
    const std::vector<std::shared_ptr<EngineObject>>& All() const { return Records; }
    // The classes among All(), in the same order: a question about classes looks at the classes only, as an
    // editor's class iterator does.
    const std::vector<std::shared_ptr<ClassRecord>>& Classes() const { return ClassRecords; }

private:
    void NoteKind(const std::shared_ptr<EngineObject>& Record);

    std::vector<std::shared_ptr<EngineObject>> Records;
    std::vector<std::shared_ptr<ClassRecord>> ClassRecords;
};
} // namespace StandIn
