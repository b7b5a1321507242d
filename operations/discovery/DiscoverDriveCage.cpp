/*
 * Builds drive cages under a storage enclosure. For each box entry the enclosure lists, the box's
 * bus is sensed with the enclosure as transport, and the reply gives the cage's port, drives,
 * inquiry identity and bay count. driveCageOfBox does the sensing and publishing for one box, and
 * the visit adds each cage it returns, so one box that cannot be sensed drops only its own cage.
 */
#include "operations/discovery/DiscoverDriveCage.h"

#include "common/StringUtils.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/EnclosureBuses.h"
#include "schema/DriveCage.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::DriveCage;

} // namespace

Common::shared_ptr<Core::Device> driveCageOfBox(BMICDevice& transport, const Schema::StorageEnclosure::Box& box)
{
    BusReply reply;
    // A failed sense returns an empty pointer, which the caller takes as no cage for this box.
    if (!senseBus(transport, box.first, box.second, reply))
        return Common::shared_ptr<Core::Device>();
    const _BOX_INQUIRY_DATA& inquiry = reply->boxInquiryData;
    Common::shared_ptr<Core::Device> cage(new Schema::DriveCage(
        box.first, box.second, FieldText(reply->sPhysicalPort, sizeof reply->sPhysicalPort), busDrives(reply, transport)));
    publish(*cage, Names::ATTR_NAME_PRODUCT_ID, FieldText(inquiry.sProductID, sizeof inquiry.sProductID));
    publish(*cage, Names::ATTR_NAME_VENDOR_ID, FieldText(inquiry.sVendorID, sizeof inquiry.sVendorID));
    publish(*cage, Names::ATTR_NAME_FIRMWARE_REVISION, FieldText(inquiry.sProductRevision, sizeof inquiry.sProductRevision));
    publish(*cage, Names::ATTR_NAME_DRIVE_BAYS, reply->bBayCount);
    // Status is always published as OK once the bus was sensed.
    publish(*cage, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK);
    return cage;
}

DiscoverDriveCage::DiscoverDriveCage() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

// One cage per box entry whose bus parameters can be sensed again; a box that cannot be sensed
// loses its cage for this run and nothing is reported.
Core::OperationReturn DiscoverDriveCage::visit(Schema::StorageEnclosure& enclosure)
{
    const Schema::StorageEnclosure::BoxList boxes = enclosure.GetBoxes();
    for (const Schema::StorageEnclosure::Box& box : boxes) {
        Common::shared_ptr<Core::Device> cage = driveCageOfBox(enclosure, box);
        if (cage)
            enclosure.AddDevice(cage);
    }
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

std::string DiscoverDriveCage::pNameImpl() const
{
    return Interface::StorageMod::StorageEnclosure::OPERATION_DISCOVER_DRIVE_CAGES;
}

int DiscoverDriveCage::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
