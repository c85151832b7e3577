// The editor's object wrappers of properties (IQCW_UPropertyWrapper): an object that stands for one property.
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

namespace StandIn
{
namespace
{
// Shares the property's id, so every wrapper object of one property is the same engine object.
struct PropertyObjectRecord : EngineObject
{
    std::shared_ptr<PropertyRecord> Property;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class PropertyObject final : public ObjectWrapper<DefaultUPropertyWrapper>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::shared_ptr<const Quorify::IQCW_FProperty> GetProperty() const override
    {
        return WrapProperty(RecordAs<PropertyObjectRecord>().Property);
    }
};

std::shared_ptr<Quorify::IQCW_UObject> PropertyObjectRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<PropertyObject>(Self);
}
} // namespace

std::shared_ptr<Quorify::IQCW_UPropertyWrapper> WrapPropertyObject(const std::shared_ptr<PropertyRecord>& Record)
{
    if (!Record)
    {
        return nullptr;
    }
    auto Object = std::make_shared<PropertyObjectRecord>();
    Object->Id = Record->Id;
    Object->Name = Record->Name;
    Object->Outer = Record->Owner.lock();
    Object->Property = Record;
    return WrapAs<Quorify::IQCW_UPropertyWrapper>(std::shared_ptr<EngineObject>(Object));
}
} // namespace StandIn
