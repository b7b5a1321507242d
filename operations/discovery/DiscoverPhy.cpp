/*
 * Gives expanders, physical drives and SEPs one Phy child per phy. discoverPhys sends an identify
 * physical drive command with the device's number. addPhys walks the reply's per-phy tables up to
 * phyCount. describePhy publishes each phy's status and, when a device is attached, its link
 * rates, the attached device type and the attached index.
 */
#include "operations/discovery/DiscoverPhy.h"

#include "core/transports/Transports.h"
#include "common/CopyPtr.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "schema/Expander.h"
#include "schema/Phy.h"
#include "schema/PhysicalDrive.h"
#include "schema/PhysicalDriveValueTexts.h"
#include "schema/SEP.h"
#include "schema/vocabulary/PhyLinkRateNames.h"
#include "schema/vocabulary/PhyNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Phy;

// This value in a phy's connected-device type means nothing is attached, so only the not-attached
// status is published for it.
const unsigned char NOTHING_ATTACHED = 0xFF;
const unsigned PHY_TABLE_ENTRIES = 256;

void describePhy(Core::Device& phy, const _PHYSICAL_DRIVE_STATUS& reply, unsigned i)
{
    const unsigned char attached = reply.bPHYConnectedDeviceType[i];
    if (attached == NOTHING_ATTACHED) {
        publish(phy, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
        return;
    }
    publish(phy, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK);
    publish(phy, Names::ATTR_NAME_NEGOTIATED_LINK_RATE, Schema::negotiatedLinkRateValue(reply.bNegotiatedLinkRate[i]));
    publish(phy, Names::ATTR_NAME_MAXIMUM_LINK_RATE, Schema::maximumLinkRateValue(reply.bMaxLinkRate[i]));
    publish(phy, Names::ATTR_NAME_ATTACHED_DEVICE_TYPE, attached);
    publish(phy, Names::ATTR_NAME_ATTACHED_BMIC_INDEX, static_cast<unsigned short>(reply.wPHYToAttachedDeviceIndex[i]));
}

} // namespace

unsigned phyCount(const _PHYSICAL_DRIVE_STATUS& reply)
{
    const unsigned count = reply.wPHYCount;
    // Example: a reply claiming 300 phys yields 256 children, while a reply claiming 12 yields 12.
    return count > PHY_TABLE_ENTRIES ? PHY_TABLE_ENTRIES : count;
}

void addPhys(Core::Device& device, const _PHYSICAL_DRIVE_STATUS& reply)
{
    const unsigned count = phyCount(reply);
    for (unsigned i = 0; i < count; ++i) {
        // Each phy is numbered by its index in the reply's tables, starting at 0.
        Common::shared_ptr<Core::Device> phy(new Schema::Phy(static_cast<unsigned short>(i)));
        describePhy(*phy, reply, i);
        device.AddDevice(phy);
    }
}

Core::OperationReturn discoverPhys(Core::Device& device, BMICDevice& transport, unsigned short number)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply;
    // The result takes on the identify's outcome. The reply is only dereferenced when that outcome
    // is success.
    result.Assign(sendIdentifyPhysicalDrive(transport, number, reply));
    if (result.IsSuccess())
        addPhys(device, *reply);
    return result;
}

DiscoverPhy::DiscoverPhy() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverPhy::visit(Schema::Expander& expander)
{
    // Each visit passes the device both as the parent of the phys and as the transport, with the
    // number that its type keeps.
    return discoverPhys(expander, expander, expander.GetDeviceNumber());
}

Core::OperationReturn DiscoverPhy::visit(Schema::PhysicalDrive& drive)
{
    return discoverPhys(drive, drive, drive.GetDriveNumber());
}

Core::OperationReturn DiscoverPhy::visit(Schema::SEP& sep)
{
    return discoverPhys(sep, sep, sep.GetDeviceNumber());
}

std::string DiscoverPhy::pNameImpl() const
{
    return Interface::StorageMod::PhysicalDrive::OPERATION_DISCOVER_PHYS;
}

int DiscoverPhy::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
