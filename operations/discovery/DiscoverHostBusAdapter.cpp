/*
 * Discovers host bus adapters under the root from the adapter records that the storage adapter
 * iterator lists: CSMI adapters first, then NVMe devices, then the rest. describeHBA splits each
 * record's address into fields and publishes type, bus, PCI location, slot, subsystem and device
 * ids in decimal and hex, names, firmware and option ROM versions and serial number. Its result
 * decides the adding: only an adapter whose PCI location parses as valid becomes a child of the
 * root.
 */
#include "operations/discovery/DiscoverHostBusAdapter.h"

#include "common/NumberParsing.h"
#include "core/ModRoot.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/AdapterLocation.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/HostBusAdapterModels.h"
#include "operations/discovery/PciLocation.h"
#include "schema/HostBusAdapter.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "sysmod/transport/CommandTrace.h"
#include "commands/transports/StorageAdapterIterator.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::HostBusAdapter;
namespace ControllerNames = Interface::StorageMod::ArrayController;

const char* adapterType(const std::string& kind)
{
    // CSMI and NVMe kinds get their own adapter type; every other kind is a generic adapter.
    if (kind == DeviceAddress::KIND_CSMI_HBA)
        return Names::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA;
    if (kind == DeviceAddress::KIND_NVME_DEVICE)
        return Names::ATTR_VALUE_ADAPTER_TYPE_NVME;
    return Names::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA;
}

std::string adapterSlot(const std::string& locationText)
{
    std::string slot = "UNKNOWN";
    if (locationText != "UNKNOWN") {
        std::string kind, rest;
        splitLocationKind(locationText, kind, rest);
        // Only a location of kind S names a slot, and the remainder after the kind is the slot
        // text; any other kind leaves the slot unknown.
        if (kind == "S")
            slot = rest;
    }
    // A remainder that is itself UNKNOWN maps to the same vocabulary value.
    return slot == "UNKNOWN" ? std::string(Names::ATTR_VALUE_SLOT_UNKNOWN) : slot;
}

} // namespace

bool describeHBA(Core::Device& adapter, const std::string& address)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(address, fields);
    publish(adapter, Names::ATTR_NAME_ADAPTER_TYPE, adapterType(fields[DeviceAddress::FIELD_KIND]));
    unsigned int subsystemId = 0, deviceId = 0;
    // Both ids start at zero before their hex fields are parsed; each is then published both as
    // decimal and as hex.
    HexToUInt32(fields[DeviceAddress::FIELD_PCI_SUBSYSTEM_IDS], subsystemId);
    HexToUInt32(fields[DeviceAddress::FIELD_PCI_IDS], deviceId);
    publish(adapter, Names::ATTR_NAME_BUS_TYPE, Names::ATTR_VALUE_BUS_TYPE_PCI);
    const PciLocation pci = splitPciLocation(fields[DeviceAddress::FIELD_PCI_LOCATION]);
    if (pci.valid)
        publishPciLocation(adapter, pci);
    publish(adapter, Names::ATTR_NAME_SLOT, adapterSlot(fields[DeviceAddress::FIELD_LOCATION]));
    publish(adapter, Names::ATTR_NAME_SUBSYSTEM_ID, std::to_string(subsystemId));
    publish(adapter, Names::ATTR_NAME_SUBSYSTEM_ID_HEX, formatHex32(subsystemId));
    publish(adapter, Names::ATTR_NAME_DEVICE_ID, std::to_string(deviceId));
    publish(adapter, Names::ATTR_NAME_DEVICE_ID_HEX, formatHex32(deviceId));
    publishHBAName(adapter);
    std::string marketingName = getHBAMarketingName(adapter);
    // When the lookup yields only the default name and the record carries its own adapter name,
    // the record's name is used instead.
    if (marketingName == DEFAULT_HBA_MARKETING_NAME && !fields[DeviceAddress::FIELD_ADAPTER_NAME].empty())
        marketingName = fields[DeviceAddress::FIELD_ADAPTER_NAME];
    publish(adapter, ControllerNames::ATTR_NAME_MARKETING_NAME, marketingName);
    publish(adapter, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    publish(adapter, ControllerNames::ATTR_NAME_FIRMWARE_VERSION, fields[DeviceAddress::FIELD_FIRMWARE_REVISION]);
    publish(adapter, ControllerNames::ATTR_NAME_OPTION_ROM_VERSION, fields[DeviceAddress::FIELD_BIOS_REVISION]);
    publish(adapter, Interface::StorageMod::StorageEnclosure::ATTR_NAME_SERIAL_NUMBER,
            fields[DeviceAddress::FIELD_SERIAL_NUMBER]);
    // Published attributes stay on the adapter even when false is returned; the caller then drops
    // the adapter.
    return pci.valid;
}

DiscoverHostBusAdapter::DiscoverHostBusAdapter() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverHostBusAdapter::visit(Schema::ModRoot& root)
{
    StorageAdapterIterator adapters;
    for (const Common::list<std::string>* list : {&adapters.m_csmiHbas, &adapters.m_nvmeDevices, &adapters.m_otherAdapters})
        for (const std::string& address : *list) {
            Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter(address));
            if (describeHBA(*adapter, address))
                root.AddDevice(adapter);
        }
    // Adapters with an invalid location are skipped without a report; the visit always reports
    // success.
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

std::string DiscoverHostBusAdapter::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_DISCOVER_HOST_BUS_ADAPTERS;
}

int DiscoverHostBusAdapter::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
