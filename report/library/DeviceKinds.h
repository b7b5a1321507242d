/*
 * Reads a device's type and unique-id attributes as text and sorts devices into kinds by comparing
 * that text with the storage vocabulary's type values, which the Kind namespace brings in under
 * short names. Every helper reads the attribute afresh on each call and nothing is cached, so a
 * changed attribute shows at once.
 */
#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

// Short readers of the attributes the library sorts devices by.
namespace YLMSDL_PRIVATE {

namespace Kind {
using Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
using Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
using Interface::StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER;
using Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER;
using Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
using Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
using Interface::StorageMod::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE;
using Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
using Interface::StorageMod::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN;
using Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP;
using Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
using Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE;
using Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
} // namespace Kind

// All the kind tests below go through this one reader, so they all compare the same attribute.
inline std::string deviceKind(const Core::Device& device)
{
    return device.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
}

inline std::string deviceUniqueId(const Core::Device& device)
{
    return device.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID);
}

// Compares characters, not pointers: std::string's equality with a C string matches by text, so
// any literal of the same spelling counts.
inline bool isKind(const Core::Device& device, const char* kind)
{
    return deviceKind(device) == kind;
}

// An array controller, failed array controller or host-bus adapter: what a report covers when
// nothing was selected.
inline bool isReportTopLevelKind(const Core::Device& device)
{
    // Read once and then compared with three kinds, rather than fetched again for each comparison.
    const std::string kind = deviceKind(device);
    return kind == Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER || kind == Kind::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER ||
           kind == Kind::ATTR_VALUE_TYPE_HBA;
}

// The drive interfaces of solid-state drives; the wear-gauge report covers only these.
inline bool isSolidStateInterface(const std::string& interfaceText)
{
    using namespace Interface::StorageMod::PhysicalDrive;
    // Exact, case-sensitive matches: an interface text that differs in any character counts as not
    // solid-state.
    return interfaceText == ATTR_VALUE_INTERFACE_SAS_SSD || interfaceText == ATTR_VALUE_INTERFACE_SATA_SSD ||
           interfaceText == ATTR_VALUE_INTERFACE_NVME;
}

} // namespace YLMSDL_PRIVATE
