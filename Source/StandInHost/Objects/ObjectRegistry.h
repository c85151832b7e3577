#pragma once

#include "StandInHost/Objects/EngineObject.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct ClassRecord;
struct DataTableRecord;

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
    // The classes and the data tables among All(), in the same order: a question about one kind of object looks
    // at the objects of that kind only, as an editor's object iterators do.
    const std::vector<std::shared_ptr<ClassRecord>>& Classes() const { return ClassRecords; }
    const std::vector<std::shared_ptr<DataTableRecord>>& DataTables() const { return DataTableRecords; }

private:
    void NoteKind(const std::shared_ptr<EngineObject>& Record);

    std::vector<std::shared_ptr<EngineObject>> Records;
    std::vector<std::shared_ptr<ClassRecord>> ClassRecords;
    std::vector<std::shared_ptr<DataTableRecord>> DataTableRecords;
};
} // namespace StandIn
