/*
 * Links each port with the physical drives, regular and 4KN, attached to it, recorded on both. A
 * visit finds the port's owning array controller and runs one predicate for each drive kind below
 * it. On a controller supporting mixed HBA mode a regular drive matches when its identify reply
 * lists the port's connection number among its four connectors; otherwise a drive matches when its
 * port attribute equals the port's name. Identify results are memoised per controller and drive
 * number.
 */
#include "operations/control/AssociationPortDevice.h"

#include "core/AssociationPass.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "operations/OwningController.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/control/AssociationSupport.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ControlNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "schema/vocabulary/PortNames.h"

#include <array>
#include <map>
#include <utility>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Drive4KN = Interface::StorageMod::PhysicalDrive4KN;
namespace PortNames = Interface::StorageMod::Port;

// The controller connectors a drive's four phys reach; absent when its identify failed.
struct Connectors {
    bool known = false;
    std::array<unsigned char, 4> numbers{};
};

// The controller address keeps equal drive numbers under different controllers apart.
typedef std::map<std::pair<const Core::Device*, unsigned short>, Connectors> ConnectorMemo;

// Every port asks about every drive of its controller, and identify data do not change within
// an association phase: each drive is identified once per phase (once per visit outside one).
class ConnectorReplies {
public:
    ConnectorMemo& memo()
    {
        // With no association pass running, the memo belongs to the predicate and ends with it.
        Core::AssociationPass* pass = Core::AssociationPass::current();
        if (pass == nullptr)
            return m_visit;
        // One phase memo per thread; a new pass serial clears it, so results from an earlier pass
        // are never reused.
        thread_local ConnectorMemo phase;
        thread_local unsigned long serial = 0;
        if (serial != pass->serial()) {
            phase.clear();
            serial = pass->serial();
        }
        return phase;
    }

private:
    ConnectorMemo m_visit;
};

class PortDevicePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    PortDevicePredicate(const Common::shared_ptr<Core::Device>& controller, bool mixedMode)
        : AssociationPredicate(PortNames::ASSOCIATION_PORT_DEVICE, RECORD_ON_DEVICE | RECORD_ON_CANDIDATE),
          m_controller(controller), m_mixedMode(mixedMode)
    {
    }

    bool IsAssociated(Common::shared_ptr<Core::Device> port, Common::shared_ptr<Core::Device> candidate) override
    {
        const std::string kind = kindOf(*candidate);
        if (kind != Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE && kind != Drive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN)
            return false;
        // In mixed mode a 4KN drive still goes by its port attribute; only regular drives are
        // matched by connector.
        if (m_mixedMode && kind == Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
            return reachesConnector(*candidate, connectionNumber(*port));
        return candidate->HasAttribute(Drive::ATTR_NAME_PORT)
            && candidate->HasAttributeValue(Drive::ATTR_NAME_PORT, port->GetAttributeString(PortNames::ATTR_NAME_PORT_NAME));
    }

private:
    // Held as one byte, as the port discovery publishes it; anything else counts as 0.
    static unsigned char connectionNumber(const Core::Device& port)
    {
        const Core::AttributeValue value = port.GetAttribute(PortNames::ATTR_NAME_PORT_CONNECTION_NUMBER);
        const unsigned char* number = value.GetAs<unsigned char>();
        return number ? *number : 0;
    }

    bool reachesConnector(const Core::Device& drive, unsigned char connection)
    {
        const Connectors& connectors = connectorsOf(drive);
        // Without the known flag, the zero-filled numbers of a failed identify would match a port
        // whose connection number is 0.
        if (!connectors.known)
            return false;
        for (unsigned char number : connectors.numbers)
            if (number == connection)
                return true;
        return false;
    }

    const Connectors& connectorsOf(const Core::Device& drive)
    {
        // Returned when the controller is not a Schema::ArrayController or the drive number cannot
        // be read; these cases are not memoised.
        static const Connectors unknown;
        Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(m_controller.get());
        unsigned short number = 0;
        if (controller == nullptr || !readDeviceNumber(drive, number))
            return unknown;
        ConnectorMemo& memo = m_replies.memo();
        const ConnectorMemo::key_type key(m_controller.get(), number);
        ConnectorMemo::iterator known = memo.find(key);
        // A failed identify is stored too, so that drive is not asked again while the memo lasts.
        if (known == memo.end())
            known = memo.insert(std::make_pair(key, identify(*controller, number))).first;
        return known->second;
    }

    static Connectors identify(Schema::ArrayController& controller, unsigned short number)
    {
        Connectors connectors;
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply;
        // A success that leaves the reply holder empty also counts as failure.
        if (!sendIdentifyPhysicalDrive(controller, number, reply).IsSuccess() || !reply.get())
            return connectors;
        connectors.known = true;
        for (std::size_t phy = 0; phy < connectors.numbers.size(); ++phy)
            connectors.numbers[phy] = reply->bConnectorInfo[phy];
        return connectors;
    }

    Common::shared_ptr<Core::Device> m_controller;
    bool m_mixedMode;
    ConnectorReplies m_replies;
};

} // namespace

AssociationPortDevice::AssociationPortDevice() : Core::DeviceAssociationOperation("") {}

Core::OperationReturn AssociationPortDevice::visit(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> self = device.GetSharedThis();
    const Common::shared_ptr<Core::Device> controller = getOwningArrayController(self);
    // No owning controller means no mixed mode; both searches are still requested with the empty
    // root.
    const bool mixedMode = controller
        && controller->HasAttributeValue(Interface::StorageMod::ArrayController::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED,
                                         Interface::StorageMod::ArrayController::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE);
    // One predicate serves both drive kinds, so both searches share its identify memo.
    PortDevicePredicate attached(controller, mixedMode);
    Associate(self, attached, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, controller);
    Associate(self, attached, Drive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN, controller);
    return Core::OperationReturn();
}

std::string AssociationPortDevice::pNameImpl() const
{
    return PortNames::OPERATION_ASSOCIATION_PORT_DEVICE;
}

} // namespace Operations
