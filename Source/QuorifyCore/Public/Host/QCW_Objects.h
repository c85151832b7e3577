#pragma once

#include <memory>
#include <string>

namespace Quorify
{
// Root of every engine-object wrapper. Identity and order of two wrappers are the host's:
// two wrapper objects may stand for the same engine object.
class IQCW_UObject
{
public:
    virtual ~IQCW_UObject() = default;

    virtual std::wstring GetName() const = 0;
    virtual std::wstring GetPathName() const = 0;

    virtual bool Equals(std::shared_ptr<const IQCW_UObject> Other) const = 0;
    virtual bool Equals(const IQCW_UObject& Other) const = 0;
    virtual bool IsLessThan(const IQCW_UObject& Other) const = 0;
    virtual std::shared_ptr<const IQCW_UObject> AsSharedConst() const = 0;
    virtual std::shared_ptr<IQCW_UObject> AsShared() = 0;
};
} // namespace Quorify
