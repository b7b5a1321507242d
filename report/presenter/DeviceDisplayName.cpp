/*
 * Produces the name each kind of storage device shows in a report, and finds the controller an
 * associated device belongs to. getDeviceDisplayName reads the device's type and calls the namer
 * that kKindNamers pairs with it. findOwningTopLevelController walks up through parents to the
 * nearest array controller or host-bus adapter. CKRUPresenter::GetAssociatedDeviceDisplayName
 * starts its criteria search from that controller, optionally through a DeviceLookup index, and
 * names the device it finds.
 */
#include "report/presenter/DeviceDisplayName.h"

#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/display/CapacityText.h"
#include "schema/display/DisplayNames.h"
#include "schema/display/DisplayValueTexts.h"
#include "report/presenter/DeviceLookup.h"
#include "report/presenter/KRUPresenter.h"
#include "report/presenter/NameWords.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace YLMSDL_PRIVATE {

namespace {

namespace Storage = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;

const std::string& typeName()
{
    // A function-local static gives callers a std::string key built once, on first use.
    static const std::string name(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
    return name;
}

std::string hostBusAdapterName(const Common::shared_ptr<Core::Device>& device)
{
    Core::Device& adapter = *device;
    const std::string marketingName = adapter.GetAttributeString(Storage::HostBusAdapter::ATTR_NAME_MARKETING_NAME);
    // An empty marketing name falls back to the generic label.
    return marketingName.empty() ? "Host Bus Adapter" : marketingName;
}

std::string driveCageName(const Common::shared_ptr<Core::Device>& device)
{
    Core::Device& cage = *device;
    if (!cage.HasAttribute(Storage::DriveCage::ATTR_NAME_PORT))
        return "Drive Cage";
    // Example: a port attribute of "2" gives "Drive Cage on Port 2"; the port text is used as
    // read.
    return "Drive Cage on Port " + cage.GetAttributeString(Storage::DriveCage::ATTR_NAME_PORT);
}

std::string expanderName(const Common::shared_ptr<Core::Device>& device)
{
    Core::Device& expander = *device;
    // An expander in a tree always has a parent; a lone copy is named plainly.
    const Common::shared_ptr<Core::Device> parent =
        expander.HasParent() ? expander.GetParent() : Common::shared_ptr<Core::Device>();
    // An expander without a parent gets an empty parent type, which matches neither kind below and
    // yields "Expander".
    const std::string parentType = parent ? parent->GetAttributeString(typeName()) : std::string();
    if (parentType == Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)
        return "Enclosure Expander";
    if (parentType == Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
        return "Controller Expander";
    return "Expander";
}

// An interface value without an entry here leaves the interface words out of the name.
const DisplayValueText kOutsideDriveInterfaces[] = {
    {Drive::ATTR_VALUE_INTERFACE_SAS, "SAS HDD"},     {Drive::ATTR_VALUE_INTERFACE_SATA, "SATA HDD"},
    {Drive::ATTR_VALUE_INTERFACE_SAS_SSD, "SAS SSD"}, {Drive::ATTR_VALUE_INTERFACE_SATA_SSD, "SATA SSD"},
    {Drive::ATTR_VALUE_INTERFACE_NVME, "NVMe SSD"},
};

// Size, interface and serial number; a missing piece leaves its place empty, blank kept.
std::string outsideDriveName(const Common::shared_ptr<Core::Device>& device)
{
    Core::Device& drive = *device;
    std::string size;
    // Example: a total-blocks text of 1000 gives formatCapacity 512000 bytes; a drive without the
    // attribute leaves size empty.
    if (drive.HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS)) {
        // Counted in 512-byte blocks whatever the drive's own block size.
        size =
            formatCapacity(ToNumber<unsigned long long>(drive.GetAttributeString(Drive::ATTR_NAME_TOTAL_BLOCKS)) * 512);
    }
    const char* interfaceWords =
        findDisplayValueText(kOutsideDriveInterfaces, drive.GetAttributeString(Drive::ATTR_NAME_INTERFACE));
    std::string serial;
    if (drive.HasAttribute(Drive::ATTR_NAME_SERIAL_NUMBER))
        serial = " (SN: " + Trim(drive.GetAttributeString(Drive::ATTR_NAME_SERIAL_NUMBER)) + ")";
    // Example: no size, an unlisted interface and serial X give two leading spaces before "(SN:
    // X)".
    return size + " " + (interfaceWords ? interfaceWords : "") + serial;
}

typedef std::string (*DisplayNamer)(const Common::shared_ptr<Core::Device>&);

// Pairs a type value with the function that names devices of that type; several types share a
// namer.
struct KindNamer {
    const char* type;
    DisplayNamer name;
};

// Scanned in order by getDeviceDisplayName; the first entry whose type text matches decides, and
// unlisted types get an empty name.
const KindNamer kKindNamers[] = {
    {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, getControllerDisplayName},
    {Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, getControllerDisplayName},
    {Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA, hostBusAdapterName},
    {Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, getDriveDisplayName},
    {Storage::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN, getDriveDisplayName},
    {Storage::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, getDriveDisplayName},
    {Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, getStorageEnclosureDisplayName},
    {Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, driveCageName},
    {Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, getLogicalDriveDisplayName},
    {Storage::Array::ATTR_VALUE_TYPE_ARRAY, getArrayDisplayName},
    {Storage::SEP::ATTR_VALUE_TYPE_SEP, getSEPDisplayName},
    {Storage::Expander::ATTR_VALUE_TYPE_EXPANDER, expanderName},
    {Storage::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, outsideDriveName},
};

} // namespace

std::string getDeviceDisplayName(const Common::shared_ptr<Core::Device>& device)
{
    // A null device gets an empty name instead of being dereferenced.
    if (!device)
        return std::string();
    const std::string type = device->GetAttributeString(typeName());
    for (const KindNamer& namer : kKindNamers) {
        if (type == namer.type)
            return namer.name(device);
    }
    return std::string();
}

bool isTopLevelController(Common::shared_ptr<Core::Device> device)
{
    // A failed array controller does not count, so ownership searches pass above it.
    return device &&
           (device->HasAttributeValue(typeName(), Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
            device->HasAttributeValue(typeName(), Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA));
}

Common::shared_ptr<Core::Device> findOwningTopLevelController(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Device> current = device;
    // Stops at the first top-level controller, at a null pointer, or at a device without a parent.
    while (current && !isTopLevelController(current) && current->HasParent())
        current = current->GetParent();
    // Example: a drive below a controller gives the controller; a device with no controller above
    // gives the device itself, not the top of its tree.
    return isTopLevelController(current) ? current : device;
}

std::string CKRUPresenter::GetAttributeLabel(const Core::Attribute& attribute)
{
    // When the attribute's value holds no name-and-value pair, meta is null and the label is
    // empty.
    const Common::pair<std::string, Core::AttributeValue>* meta =
        attribute.second.GetAs<Common::pair<std::string, Core::AttributeValue>>();
    return meta ? constantToWords(stripAttrNamePrefix(meta->first), " ") : std::string();
}

std::string CKRUPresenter::GetAssociatedDeviceDisplayName(const Core::AttributeMap& criteria,
                                                          const Common::shared_ptr<Core::Device>& device,
                                                          DeviceLookup* lookup)
{
    // Without criteria every device would match: an association that names nothing
    // points at no device.
    if (!device || criteria.empty())
        return std::string();
    // The search starts at the owning controller rather than the device, so a match anywhere in
    // that controller's subtree qualifies.
    const Common::shared_ptr<Core::Device> found =
        findFirstMatching(lookup, findOwningTopLevelController(device), criteria);
    // A match on the mod root gets no name, as does no match at all.
    if (!found || found->HasAttributeValue(typeName(), Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT))
        return std::string();
    return getDeviceDisplayName(found);
}

} // namespace YLMSDL_PRIVATE
