/*
 * Each kind's Accept goes through acceptAs, which serves a visitor only if it implements that
 * kind's visitor interface and otherwise returns the not-reachable status. Root and Controller
 * keys come from their ids alone, while a Drive appends ",PD:<index>" to its parent's key. Holder
 * gives a root a parent whose list owns it, and clearKindOperations empties the three static
 * operation lists.
 */
#pragma once

// Three small device kinds shaped like the real ones: a root, a top-level controller
// and a drive below it, each with its visitor interface, its key, its identity test, its
// clone and its own operation registry.

#include "common/Cloneable.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "core/VisitorDevice.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"

#include <string>

namespace Test {

class Root;
class Controller;
class Drive;

// Each visitor interface lets an operation serve one kind; acceptAs finds it with a dynamic_cast.
class VisitorRoot {
public:
    virtual ~VisitorRoot() {}
    virtual Core::OperationReturn visit(Root& root) = 0;
};

class VisitorController {
public:
    virtual ~VisitorController() {}
    virtual Core::OperationReturn visit(Controller& controller) = 0;
};

class VisitorDrive {
public:
    virtual ~VisitorDrive() {}
    virtual Core::OperationReturn visit(Drive& drive) = 0;
};

// The preset result unless the visitor serves the kind.
template <class Kind, class KindVisitor>
Core::OperationReturn acceptAs(Kind& device, Core::VisitorDevice& visitor)
{
    // Starting from not-reachable means a visitor without the kind's interface gets that status
    // unchanged.
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    if (KindVisitor* own = dynamic_cast<KindVisitor*>(&visitor))
        result = own->visit(device);
    return result;
}

inline Core::Attribute attribute(const std::string& name, const std::string& text)
{
    return Core::Attribute(name, Core::AttributeValue(text));
}

// Holds a root in its child list, so the root has a pointer of its own to hand out.
class Holder : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Holder> {
public:
    std::string BuildKey() override { return "HOLDER"; }
    Core::OperationReturn Accept(Core::VisitorDevice&) override { return Core::OperationReturn(); }
};

class Root : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Root>,
             public DeviceOperationRegistry<Root> {
public:
    using Core::Device::TreeMutex;

    // The default id "0" gives the key "MR:0".
    explicit Root(const std::string& id = "0") : m_id(id)
    {
        SetAttribute(attribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                               Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    }
    // Identity is the kind plus the id; attributes are not compared.
    bool IsSameDevice(const Core::Device* other) override
    {
        const Root* root = dynamic_cast<const Root*>(other);
        return root && root->m_id == m_id;
    }
    // Unlike Drive, the root's key ignores any parent, including a Holder.
    std::string BuildKey() override { return "MR:" + m_id; }
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override
    {
        return acceptAs<Root, VisitorRoot>(*this, visitor);
    }

    std::string m_id;
};

class Controller
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Controller>,
      public DeviceOperationRegistry<Controller> {
public:
    using Core::Device::TreeMutex;

    explicit Controller(const std::string& id) : m_id(id)
    {
        SetAttribute(attribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                               Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    }
    bool IsSameDevice(const Core::Device* other) override
    {
        const Controller* controller = dynamic_cast<const Controller*>(other);
        return controller && controller->m_id == m_id;
    }
    // The controller key also leaves out the parent: id "1" gives "AC:1".
    std::string BuildKey() override { return "AC:" + m_id; }
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override
    {
        return acceptAs<Controller, VisitorController>(*this, visitor);
    }

    std::string m_id;
};

class Drive : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Drive>,
              public DeviceOperationRegistry<Drive> {
public:
    using Core::Device::TreeMutex;

    explicit Drive(int index, const std::string& firmware = "") : m_index(index), m_firmware(firmware)
    {
        SetAttribute(attribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                               Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    }
    bool IsSameDevice(const Core::Device* other) override
    {
        // Only the index decides identity, so a drive whose firmware text changed still counts as
        // the same device.
        const Drive* drive = dynamic_cast<const Drive*>(other);
        return drive && drive->m_index == m_index;
    }
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override
    {
        // Copies only the firmware from the found drive; the reference dynamic_cast throws
        // std::bad_cast if found is not a Drive.
        m_firmware = dynamic_cast<Drive&>(*found).m_firmware;
    }
    std::string BuildKey() override
    {
        // Drive 2 under controller "AC:1" gets "AC:1,PD:2".
        return (HasParent() ? GetParent()->GetKey() : std::string()) + ",PD:" + std::to_string(m_index);
    }
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override
    {
        return acceptAs<Drive, VisitorDrive>(*this, visitor);
    }

    int m_index;
    std::string m_firmware; // private data a rediscovery refreshes
};

// Empties every test kind's operation list.
inline void clearKindOperations()
{
    // The static lists outlive each test within the process, so tests call this to start and end
    // empty.
    DeviceOperationRegistry<Root>::sm_operations.clear();
    DeviceOperationRegistry<Controller>::sm_operations.clear();
    DeviceOperationRegistry<Drive>::sm_operations.clear();
}

} // namespace Test
