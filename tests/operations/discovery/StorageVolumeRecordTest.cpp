/*
 * Builds volume records by joining device address fields and passes them to storageVolumeOf,
 * checking the published attributes and the device key. The bus type maps RAID, NVME and ATA to
 * themselves and SCSIPT to SCSI; lowercase scsi and an empty text become OTHER. In use is TRUE
 * only for the exact text YES, so yes and UNKNOWN give FALSE. The key's identity comes from the
 * identifier, else from the trimmed serial number, else from a CRC-32 of the whole record.
 */
#include "ReplyFixtures.h"
#include "operations/discovery/DiscoverStorageVolume.h"
#include "sysmod/requests/DeviceAddress.h"

#include <gtest/gtest.h>

#include <zlib.h>

using DiscoveryTest::publishedTexts;
using OperationsTest::AttributeTexts;

namespace {

// A volume record without a device node: nothing of its size or geometry can be probed.
std::string volumeRecord(const char* identifier, const char* serial, const char* interfaceClass, const char* inUse)
{
    // Every record carries the same secondary path and volume identity; these come back as the
    // drive access name and the volume model.
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_SERIAL_NUMBER] = serial;
    fields[DeviceAddress::FIELD_SECONDARY_PATH] = "/dev/sdq";
    fields[DeviceAddress::FIELD_IDENTIFIER] = identifier;
    fields[DeviceAddress::FIELD_BUS_TYPE] = interfaceClass;
    fields[DeviceAddress::FIELD_VOLUME_IDENTITY] = "QV VOLUME";
    fields[DeviceAddress::FIELD_IN_USE] = inUse;
    return JoinDeviceAddress(fields);
}

// The attributes expected for one record, with bus type and in-use given as the suffixes of their
// value names.
AttributeTexts volume(const char* identifier, const char* serial, const char* busType, const char* inUse)
{
    return {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", identifier},
            {"ATTR_NAME_VOLUME_MODEL", "QV VOLUME"},
            {"ATTR_NAME_VOLUME_SERIAL_NUMBER", serial},
            {"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sdq"},
            {"ATTR_NAME_VOLUME_BUS_TYPE", std::string("ATTR_VALUE_VOLUME_BUS_TYPE_") + busType},
            {"ATTR_NAME_VOLUME_IN_USE", std::string("ATTR_VALUE_VOLUME_IN_USE_") + inUse}};
}

std::string checksumIdentity(const std::string& record)
{
    // CRC-32 seeded with 0 over the joined record text, printed in decimal after CHK_. The last
    // case expects this because both its identifier and its serial number are empty.
    return "CHK_" + std::to_string(crc32(0L, reinterpret_cast<const Bytef*>(record.data()), record.size()));
}

} // namespace

TEST(StorageVolumeRecord, RecordFieldsBecomeTheVolumesAttributes)
{
    const struct {
        std::string record;
        std::string identity;
        AttributeTexts texts;
    } cases[] = {
        {volumeRecord("600A", "S1", "RAID", "YES"), "600A", volume("600A", "S1", "RAID", "TRUE")},
        {volumeRecord("600B", "S2", "SCSIPT", "NO"), "600B", volume("600B", "S2", "SCSI", "FALSE")},
        {volumeRecord("600C", "S3", "scsi", "UNKNOWN"), "600C", volume("600C", "S3", "OTHER", "FALSE")},
        {volumeRecord("600D", "S4", "", "yes"), "600D", volume("600D", "S4", "OTHER", "FALSE")},
        {volumeRecord("600E", "S5", "NVME", "YES"), "600E", volume("600E", "S5", "NVME", "TRUE")},
        {volumeRecord("600F", "S6", "ATA", "YES"), "600F", volume("600F", "S6", "ATA", "TRUE")},
        // Without an identifier the trimmed serial number identifies the volume; the empty
        // identifier and the untrimmed serial number are published.
        {volumeRecord("", " 123 ", "SCSI", "YES"), "VSN_123", volume("", " 123 ", "SCSI", "TRUE")},
        {volumeRecord("", "", "SCSI", "YES"), checksumIdentity(volumeRecord("", "", "SCSI", "YES")),
         volume("", "", "SCSI", "TRUE")},
    };
    for (const auto& c : cases) {
        Common::shared_ptr<Core::Device> made = Operations::storageVolumeOf(c.record);
        EXPECT_EQ(c.texts, publishedTexts(*made)) << c.identity;
        // A volume's key is ",SV:" followed by its identity, for example ",SV:VSN_123" for serial
        // " 123 ".
        EXPECT_EQ(",SV:" + c.identity, made->GetKey()) << c.identity;
    }
}
