#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Attribute.h"
#include "core/DeviceSubscriber.h"
#include "core/Filter.h"

#include <string>

namespace Core {

// Finds devices from a start device by exact attribute texts, skipping devices marked
// deleted together with everything beyond them. Directions: 0 the start device alone,
// 1 it and its ancestors nearest first, 2 it and its descendants in pre-order; any other
// number behaves as 0.
class DeviceFinder {
public:
    enum { DIRECTION_SELF = 0, DIRECTION_UP = 1, DIRECTION_DOWN = 2 };

    explicit DeviceFinder(Common::shared_ptr<Device> start);
    virtual ~DeviceFinder() = default;

    // Replaces a criterion of the same name.
    void AddCriterion(const Attribute& criterion);
    void AddCriterion(const std::string& name, const std::string& text);
    void AddRequiredOperation(const std::string& name);
    void AddRequiredAssociation(const std::string& name);
    void AddFilter(const Common::shared_ptr<Filter>& filter);

    // Criteria compare texts, so a wanted number matches a stored string of its digits.
    bool Matches(Common::shared_ptr<Device> device);
    // Appends every match of the walk, in walk order; the output is not cleared.
    virtual void FindAll(Common::shared_ptr<Device> from, DeviceList& out, int direction);
    void Find(DeviceList& out, int direction);
    Common::shared_ptr<Device> FindFirstFrom(Common::shared_ptr<Device> device, int direction);
    Common::shared_ptr<Device> FindFirst(int direction);

protected:
    // Matches, then walks on in the direction through FindAll.
    void Walk(const Common::shared_ptr<Device>& from, DeviceList& out, int direction);

private:
    Common::shared_ptr<Device> m_start;
    AttributeMap m_criteria;
    Common::list<std::string> m_requiredOperations;
    Common::list<std::string> m_requiredAssociations;
    Common::list<Common::shared_ptr<Filter> > m_filters;
};

// The same search without skipping deleted devices, for discovery code that looks for
// devices while a re-enumeration has them marked.
class DeletedDeviceFinder : public DeviceFinder {
public:
    explicit DeletedDeviceFinder(Common::shared_ptr<Device> start);
    void FindAll(Common::shared_ptr<Device> from, DeviceList& out, int direction) override;
};

} // namespace Core
