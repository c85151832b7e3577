#pragma once

// The text of a saved package (Editor/PackageFiles.h), shared by what writes it and what reads it back: one fact a
// line, fields separated by tabs, objects named by their paths, and pin types in one field.

#include "StandInHost/Objects/EngineObject.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct PinTypeRecord;
struct PackageRecord;

namespace PackageFileFormat
{
// One line of fields; a backslash, tab or line break inside a field is escaped.
std::wstring Line(std::initializer_list<std::wstring> Fields);
// The fields of one line, unescaped.
std::vector<std::wstring> FieldsOf(const std::wstring& Text);
// The lines of the package's saved file. Throws std::logic_error when it cannot be read.
std::vector<std::vector<std::wstring>> SavedLines(const PackageRecord& Package);

// The object's path, or "None".
std::wstring PathOf(const std::shared_ptr<EngineObject>& Object);
template <typename R>
std::wstring PathOf(const std::weak_ptr<R>& Object)
{
    return PathOf(std::static_pointer_cast<EngineObject>(Object.lock()));
}
template <typename R>
std::wstring PathOf(const std::shared_ptr<R>& Object)
{
    return PathOf(std::static_pointer_cast<EngineObject>(Object));
}

// A pin type in one field: category, sub-category, the objects it carries by path, the container and the signature
// name, separated by '|'; "None" for no type.
std::wstring PinTypeText(const std::shared_ptr<PinTypeRecord>& Type);
// The type a field written by PinTypeText names, its objects found by Resolve (empty when it names none).
using FResolve = std::function<std::shared_ptr<EngineObject>(const std::wstring& Path)>;
std::shared_ptr<PinTypeRecord> ReadPinType(const std::wstring& Text, const FResolve& Resolve);
} // namespace PackageFileFormat
} // namespace StandIn
