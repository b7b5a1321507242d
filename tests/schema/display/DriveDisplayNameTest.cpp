/*
 * Checks getDriveDisplayName on physical, 4K-native and tape drives given chosen attributes. The
 * name is the kind's words, then, for non-tape drives, a parenthesised capacity and interface text
 * where known, then a blank and a colon-joined location from port, box and bay. Capacity is total
 * blocks times block size in the capacity text format. A product that does not fit in 64 bits
 * drops the size rather than showing a wrapped one.
 */
#include <gtest/gtest.h>

#include "schema/display/DisplayNames.h"
#include "schema/PhysicalDrive.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "tests/schema/display/DisplayTestSupport.h"

using namespace DisplayTest;

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

// The location index and drive type are the same in every case, so only the published attributes
// vary.
DevicePtr physicalDrive(Attributes attributes)
{
    return with(SchemaTest::make(new Schema::PhysicalDrive("pd-record", 3, Schema::PhysicalDrive::DRIVE_TYPE_DATA)),
                attributes);
}

// This constructor makes the name say 4Kn after the kind's words; the block size still comes from
// the published attribute.
DevicePtr nativeDrive(Attributes attributes)
{
    return with(SchemaTest::make(new Schema::PhysicalDrive4KN("pd-record", 4, Schema::PhysicalDrive::DRIVE_TYPE_4KN)),
                attributes);
}

// Tape drive names show neither size nor interface, whatever is published.
DevicePtr tapeDrive(Attributes attributes)
{
    return with(SchemaTest::make(new Schema::TapeDrive("tape-record", 5)), attributes);
}

const AttributeOf interface{Names::ATTR_NAME_INTERFACE};
const AttributeOf blocks{Names::ATTR_NAME_TOTAL_BLOCKS};
const AttributeOf blockSize{Names::ATTR_NAME_BLOCK_SIZE};
const AttributeOf port{Names::ATTR_NAME_PORT};
const AttributeOf box{Names::ATTR_NAME_BOX};
const AttributeOf bay{Names::ATTR_NAME_BAY};

// 600 * 10^9 bytes in 512-byte blocks.
const Attribute SIX_HUNDRED_GB = blocks("1171875000");
// 512-byte blocks. Without a block size, the byte count reads as 0 and the size shows as 0 GB.
const Attribute SECTOR = blockSize("512");

} // namespace

TEST(DriveDisplayNameTest, KindSizeAndInterface)
{
    // Terabyte case: 3750000000 * 512 = 1.92 * 10^12 bytes, shown as 1.9 TB. The 4K-native case,
    // 468843606 * 4096 = 1920383410176 bytes, is also 1.9 TB. Names without a location still end
    // in the blank written before the location. An interface the name does not list, such as SEP,
    // leaves the size alone in the parentheses.
    const NameCase cases[] = {
        {"the worked example", physicalDrive({SIX_HUNDRED_GB, SECTOR, interface(Names::ATTR_VALUE_INTERFACE_SAS),
                                              port("1I"), box("1"), bay("3")}),
         "Physical Drive (600 GB SAS HDD) 1I:1:3"},
        {"SAS SSD", physicalDrive({interface(Names::ATTR_VALUE_INTERFACE_SAS_SSD)}), "Physical Drive (SAS SSD) "},
        {"SATA SSD", physicalDrive({interface(Names::ATTR_VALUE_INTERFACE_SATA_SSD)}), "Physical Drive (SATA SSD) "},
        {"SATA without size", physicalDrive({interface(Names::ATTR_VALUE_INTERFACE_SATA), box("1"), bay("2")}),
         "Physical Drive (SATA HDD) 1:2"},
        {"SAS logical", physicalDrive({interface(Names::ATTR_VALUE_INTERFACE_SAS_LOGICAL)}),
         "Physical Drive (SAS Logical) "},
        {"SATA logical", physicalDrive({interface(Names::ATTR_VALUE_INTERFACE_SATA_LOGICAL)}),
         "Physical Drive (SATA Logical) "},
        {"parallel", physicalDrive({interface(Names::ATTR_VALUE_INTERFACE_PARALLEL)}),
         "Physical Drive (Parallel SCSI) "},
        {"unknown interface", physicalDrive({interface(Names::ATTR_VALUE_INTERFACE_UNKNOWN)}),
         "Physical Drive (Unknown) "},
        {"blocks without block size read as 0 bytes",
         physicalDrive({blocks("1171875000"), interface(Names::ATTR_VALUE_INTERFACE_SAS)}),
         "Physical Drive (0 GB SAS HDD) "},
        {"interface the name leaves out, with size",
         physicalDrive({SIX_HUNDRED_GB, SECTOR, interface(Names::ATTR_VALUE_INTERFACE_SEP), box("1"), bay("1")}),
         "Physical Drive (600 GB) 1:1"},
        {"no interface, with size", physicalDrive({SIX_HUNDRED_GB, SECTOR}), "Physical Drive (600 GB) "},
        {"no interface, no size", physicalDrive({box("2"), bay("7")}), "Physical Drive 2:7"},
        {"terabytes", physicalDrive({blocks("3750000000"), SECTOR, interface(Names::ATTR_VALUE_INTERFACE_SATA)}),
         "Physical Drive (1.9 TB SATA HDD) "},
        {"4K-native drive",
         nativeDrive({blocks("468843606"), blockSize("4096"), interface(Names::ATTR_VALUE_INTERFACE_SATA_SSD),
                      port("2I"), box("1"), bay("4")}),
         "Physical Drive 4Kn (1.9 TB SATA SSD) 2I:1:4"},
        {"tape drive shows no size or interface",
         tapeDrive({SIX_HUNDRED_GB, SECTOR, interface(Names::ATTR_VALUE_INTERFACE_SAS), port("1I"), box("1"),
                    bay("3")}),
         "Tape Drive 1I:1:3"},
        {"tape drive without box", tapeDrive({port("1I"), bay("3")}), "Tape Drive "},
    };
    expectNames(getDriveDisplayName, cases);
}

// A byte count past 64 bits would wrap to a small, plainly wrong size: the name shows none.
TEST(DriveDisplayNameTest, SizeBeyondSixtyFourBitsIsLeftOut)
{
    // 2^55 + 1 blocks of 512 bytes make 2^64 + 512 bytes, which would wrap to 512. 2^64 - 1 blocks
    // of 2 bytes overflow as well. 2^55 - 1 blocks of 512 bytes make 2^64 - 512, the largest count
    // here that fits, shown as 18446744 TB.
    const NameCase cases[] = {
        {"wraps to 512 bytes", physicalDrive({blocks("36028797018963969"), SECTOR,
                                              interface(Names::ATTR_VALUE_INTERFACE_SAS)}),
         "Physical Drive (SAS HDD) "},
        {"largest block count", physicalDrive({blocks("18446744073709551615"), blockSize("2"), box("1"), bay("1")}),
         "Physical Drive 1:1"},
        {"largest count that fits", physicalDrive({blocks("36028797018963967"), SECTOR}),
         "Physical Drive (18446744 TB) "},
    };
    expectNames(getDriveDisplayName, cases);
}

TEST(DriveDisplayNameTest, Location)
{
    // A location needs a box: without one, nothing is shown even when port and bay are published.
    // Box "0" is dropped from the joined text but still allows a location, so port 1I, box 0, bay
    // 3 gives 1I:3, and box 0 alone gives an empty location.
    const NameCase cases[] = {
        {"no box: no location", physicalDrive({port("1I"), bay("3")}), "Physical Drive "},
        {"box 0 is left out", physicalDrive({port("1I"), box("0"), bay("3")}), "Physical Drive 1I:3"},
        {"box 0 alone", physicalDrive({box("0")}), "Physical Drive "},
        {"unknown box alone", physicalDrive({box(Names::ATTR_VALUE_BOX_UNKNOWN)}), "Physical Drive Unknown"},
        {"box and bay", physicalDrive({box("1"), bay("3")}), "Physical Drive 1:3"},
        {"unknown port and bay", physicalDrive({port(Names::ATTR_VALUE_PORT_UNKNOWN), box("2"),
                                                bay(Names::ATTR_VALUE_BAY_UNKNOWN)}),
         "Physical Drive Unknown:2:Unknown"},
        {"port and box", physicalDrive({port("2E"), box("1")}), "Physical Drive 2E:1"},
        {"box 0 and bay", physicalDrive({box("0"), bay("5")}), "Physical Drive 5"},
    };
    expectNames(getDriveDisplayName, cases);
}
