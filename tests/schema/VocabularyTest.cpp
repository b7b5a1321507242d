/*
 * Checks that each storage kind's type-value constant holds exactly the text of its own
 * identifier, because the registrations use these values as type names. All vocabulary headers of
 * the kinds and the model are included together, so a name defined twice among them fails the
 * build rather than a test. One table pairs each constant with its identifier written out as text,
 * and a loop compares every row by content.
 */
#include <gtest/gtest.h>

#include <string>

// Every name header of the kinds and of the model, included together: a name defined in two of
// them would stop this file from compiling.
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "schema/vocabulary/DiskExtentNames.h"
#include "schema/vocabulary/DriveGroupNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/ExpanderNames.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/LicenseNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/PhyLinkRateNames.h"
#include "schema/vocabulary/PhyNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "schema/vocabulary/RemoteVolumeNames.h"
#include "schema/vocabulary/SEPNames.h"
#include "schema/vocabulary/StorageVolumeNames.h"
#include "schema/vocabulary/TapeDriveNames.h"

namespace StorageMod = Interface::StorageMod;

// The registrations use the kinds' type values as type names: each reads as its own name.
TEST(VocabularyTest, KindTypeValuesReadAsTheirNames)
{
    // Each row pairs a constant's value with its identifier as text. Both are plain character
    // pointers, so the comparison below goes through std::string to compare contents rather than
    // addresses.
    const struct {
        const char* value;
        const char* text;
    } rows[] = {
        {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, "ATTR_VALUE_TYPE_ARRAY"},
        {StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
        {StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, "ATTR_VALUE_TYPE_DRIVE_CAGE"},
        {StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER, "ATTR_VALUE_TYPE_EXPANDER"},
        {StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
        {StorageMod::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP, "ATTR_VALUE_TYPE_MIRROR_GROUP"},
        {StorageMod::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP, "ATTR_VALUE_TYPE_PARITY_GROUP"},
        {StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
        {StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, "ATTR_VALUE_TYPE_TAPE_DRIVE"},
        {StorageMod::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
         "ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE"},
        {StorageMod::Port::ATTR_VALUE_TYPE_PORT, "ATTR_VALUE_TYPE_PORT"},
        {StorageMod::SEP::ATTR_VALUE_TYPE_SEP, "ATTR_VALUE_TYPE_SEP"},
        {StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"},
        {StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "ATTR_VALUE_TYPE_HBA"},
        {StorageMod::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, "ATTR_VALUE_TYPE_STORAGE_VOLUME"},
        {StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, "ATTR_VALUE_TYPE_REMOTE_VOLUME"},
    };
    // EXPECT_EQ rather than ASSERT_EQ keeps the loop going, so one run reports every constant
    // whose value differs from its name, not just the first. Each failure message shows the
    // identifier beside the text the constant really holds.
    for (const auto& row : rows)
        EXPECT_EQ(std::string(row.text), row.value);
}
