/*
 * Checks the array and logical-drive display names. An array's name is its drives' interface text,
 * an extra word for a cache array, then Array and its label. An interface the name does not list,
 * or no interface at all, reads Unknown. A logical drive shows its published number plus one, and
 * a cache drive with a primary also names that primary the same way.
 */
#include <gtest/gtest.h>

#include "schema/display/DisplayNames.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "tests/schema/display/DisplayTestSupport.h"
#include "tests/schema/LogicalDriveTestSupport.h"

using namespace DisplayTest;

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace Names = Interface::StorageMod::LogicalDrive;

DevicePtr array(Attributes attributes)
{
    // An array with no drives or logical drives. Its interface is published on the array itself
    // under the physical drive's attribute name.
    return with(SchemaTest::make(SchemaTest::newArray(0, SchemaTest::drives({}), SchemaTest::logicalDrives({}))),
                attributes);
}

DevicePtr logicalDrive(Attributes attributes)
{
    // The constructor publishes the attributes that make the as-discovered case read Logical Drive
    // 1.
    return with(SchemaTest::make(new Schema::LogicalDrive(0, "ld-record")), attributes);
}

const AttributeOf interface{DriveNames::ATTR_NAME_INTERFACE};
const AttributeOf number{Names::ATTR_NAME_DRIVE_NUMBER};
const AttributeOf primary{Names::ATTR_NAME_PRIMARY_LUN};

const Attribute LABEL = {ArrayNames::ATTR_NAME_ARRAY_LABEL, "B"};
const Attribute CACHE_ARRAY = {ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE};
const Attribute CACHE_DRIVE = {Names::ATTR_NAME_LOGICAL_DRIVE_TYPE, Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE};

} // namespace

TEST(VolumeDisplayNameTest, ArrayInterfaceTypeAndLabel)
{
    // With no label, the blank after Array is still written.
    const NameCase cases[] = {
        {"parallel", array({interface(DriveNames::ATTR_VALUE_INTERFACE_PARALLEL), LABEL}), "Parallel SCSI Array B"},
        {"SAS", array({interface(DriveNames::ATTR_VALUE_INTERFACE_SAS), LABEL}), "SAS Array B"},
        {"SAS logical", array({interface(DriveNames::ATTR_VALUE_INTERFACE_SAS_LOGICAL), LABEL}), "SAS Logical Array B"},
        {"SAS SSD", array({interface(DriveNames::ATTR_VALUE_INTERFACE_SAS_SSD), LABEL}), "SAS SSD Array B"},
        {"SATA", array({interface(DriveNames::ATTR_VALUE_INTERFACE_SATA), LABEL}), "SATA Array B"},
        {"SATA logical", array({interface(DriveNames::ATTR_VALUE_INTERFACE_SATA_LOGICAL), LABEL}),
         "SATA Logical Array B"},
        {"SATA SSD", array({interface(DriveNames::ATTR_VALUE_INTERFACE_SATA_SSD), LABEL}), "SATA SSD Array B"},
        {"interface the name does not know", array({interface(DriveNames::ATTR_VALUE_INTERFACE_UNKNOWN), LABEL}),
         "Unknown Array B"},
        {"no interface", array({LABEL}), "Unknown Array B"},
        {"cache array", array({interface(DriveNames::ATTR_VALUE_INTERFACE_SAS_SSD), CACHE_ARRAY, LABEL}),
         "SAS SSD Flivo Array B"},
        {"no label", array({interface(DriveNames::ATTR_VALUE_INTERFACE_SAS)}), "SAS Array "},
    };
    expectNames(getArrayDisplayName, cases);
}

TEST(VolumeDisplayNameTest, LogicalDriveNumbersShownFromOne)
{
    // 65535 + 1 wraps to 0 within 16 bits. A leading blank is skipped, so " 7" gives 8. Text that
    // is not a number and a missing number both show as 1. The primary is named only when the
    // drive also has the cache type.
    const NameCase cases[] = {
        {"as discovered", logicalDrive({}), "Logical Drive 1"},
        {"number 0", logicalDrive({number("0")}), "Logical Drive 1"},
        {"no number", bare(logicalDrive({}), {Names::ATTR_NAME_DRIVE_NUMBER}), "Logical Drive 1"},
        {"highest number wraps within 16 bits", logicalDrive({number("65535")}), "Logical Drive 0"},
        {"leading blank", logicalDrive({number(" 7")}), "Logical Drive 8"},
        {"not a number", logicalDrive({number("x")}), "Logical Drive 1"},
        {"cache drive of a primary", logicalDrive({number("2"), CACHE_DRIVE, primary("0")}),
         "Logical Drive 3 (Flivo for Logical Drive 1)"},
        {"cache drive without primary", logicalDrive({number("2"), CACHE_DRIVE}), "Logical Drive 3"},
        {"data drive with a primary", logicalDrive({number("2"), primary("0")}), "Logical Drive 3"},
    };
    expectNames(getLogicalDriveDisplayName, cases);
}
