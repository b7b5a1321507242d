/*
 * Identifies drives reached directly by sending commands to the drive's own SCSI device, then sets
 * the identifier and publishes the results. The SCSI path reads INQUIRY and the supported vital
 * product data pages. It then takes the world-wide identifier, the serial and the rotation rate
 * from those pages or a mode page, and ends with READ CAPACITY. The ATA and NVMe paths decode
 * their IDENTIFY data. The NVMe path then runs the SCSI path, skipping the identity when IDENTIFY
 * worked, so capacity still comes from SCSI.
 */
#include "operations/info/PhysicalDriveIdentification.h"

#include "commands/ATACommands.h"
#include "commands/BigEndian.h"
#include "commands/BlockCommands.h"
#include "commands/InquiryCommands.h"
#include "commands/ModeCommands.h"
#include "commands/NVMECommand.h"
#include "common/HexText.h"
#include "common/StringUtils.h"
#include "operations/info/PhysicalDriveNominalCapacity.h"
#include "operations/info/PhysicalDrivePublish.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

const int SCSI_TIMEOUT_SECONDS = 15;
const std::uint32_t INQUIRY_BYTES = 96;
const std::uint32_t SERIAL_PAGE_BYTES = 255;
const std::uint32_t CHARACTERISTICS_BYTES = 64;
const std::uint32_t MODE_BYTES = 32;
// The 96 reply bytes less the 4-byte header, so readSupportedPages never reads past its buffer.
const std::size_t MOST_PAGE_CODES = 92;
const std::uint8_t CODE_SET_BINARY = 1, TYPE_EUI64 = 2, TYPE_NAA = 3, TYPE_SCSI_NAME = 8;
const char* const NO_WWN = "0000000000000000";

// A rotation of 0 means unread or unreported, and scsiInterface reads 1 as solid state.
struct ScsiIdentity {
    std::string model, firmware, wwid, serial;
    bool ataInformation = false;
    std::uint16_t rotation = 0;
};

template <class Command>
bool sendScsi(Command& command, SCSIDevice& scsi)
{
    // Every SCSI command here bypasses the cache and gets a 15-second timeout.
    command.setBypassCache(true);
    command.setTimeout(SCSI_TIMEOUT_SECONDS);
    return command.execute(scsi);
}

std::string cutAndTrim(const void* field, std::size_t width)
{
    return Trim(FieldText(field, width));
}

struct PageFlags {
    bool serial = false, identification = false, ataInformation = false, characteristics = false;
};

bool readSupportedPages(SCSIDevice& scsi, PageFlags& flags)
{
    std::uint8_t pages[INQUIRY_BYTES] = {};
    SCSIReadVPDPage supported(pages, INQUIRY_BYTES, 0x00);
    if (!sendScsi(supported, scsi))
        return false;
    // The list length is in bytes 2 and 3 and the codes start at byte 4. An empty list or a failed
    // command leaves every flag false.
    const std::size_t length = ByteOrder::readBigEndian16(pages + 2);
    for (std::size_t i = 0; i < length && i < MOST_PAGE_CODES; ++i) {
        const std::uint8_t code = pages[4 + i];
        flags.serial = flags.serial || code == 0x80;
        flags.identification = flags.identification || code == 0x83;
        flags.ataInformation = flags.ataInformation || code == 0x89;
        flags.characteristics = flags.characteristics || code == 0xB1;
    }
    return length != 0;
}

std::uint16_t rotationFromModePage(SCSIDevice& scsi)
{
    std::uint8_t reply[MODE_BYTES] = {};
    SCSIModeSense sense(reply, MODE_BYTES, 0x04, 0x00);
    // The page at byte 8 must carry code 4 in its low six bits, or the rate is 0.
    if (!sendScsi(sense, scsi) || (reply[8] & 0x3F) != 0x04)
        return 0;
    return ByteOrder::readBigEndian16(reply + 28);
}

bool readScsiIdentity(SCSIDevice& scsi, ScsiIdentity& id)
{
    std::uint8_t inquiry[INQUIRY_BYTES] = {};
    SCSIIdentify standard(inquiry, INQUIRY_BYTES);
    // Byte 0 must be zero, meaning a connected direct-access block device; anything else stops the
    // identity read.
    if (!sendScsi(standard, scsi) || inquiry[0] != 0x00)
        return false;
    // Bytes 8 to 31 hold vendor and product together, so the model carries both.
    id.model = cutAndTrim(inquiry + 8, 24);
    id.firmware = cutAndTrim(inquiry + 32, 4);
    PageFlags flags;
    const bool listed = readSupportedPages(scsi, flags);
    // Pages are read only when listed; a failed read leaves the field empty, and an empty wwid
    // makes identifySCSIDrive skip the identity.
    if (flags.identification) {
        VPDPage83 page;
        if (sendScsi(page, scsi)) {
            Common::list<DesignationDescriptor> descriptors;
            for (VPDPage83::const_iterator it = page.begin(); it != page.end(); ++it)
                descriptors.push_back(*it);
            id.wwid = worldWideIdentifier(descriptors);
        }
    }
    if (flags.serial) {
        std::uint8_t page[SERIAL_PAGE_BYTES] = {};
        VPDPage80 serial(page);
        if (sendScsi(serial, scsi))
            id.serial = unitSerialNumber(page, sizeof page);
    }
    id.ataInformation = listed && flags.ataInformation;
    if (listed && flags.characteristics) {
        std::uint8_t page[CHARACTERISTICS_BYTES] = {};
        SCSIReadVPDPage characteristics(page, CHARACTERISTICS_BYTES, 0xB1);
        id.rotation = sendScsi(characteristics, scsi) ? ByteOrder::readBigEndian16(page + 4) : 0;
    } else {
        id.rotation = rotationFromModePage(scsi);
    }
    return true;
}

const char* scsiInterface(const ScsiIdentity& id, bool nvme)
{
    if (nvme)
        return Drive::ATTR_VALUE_INTERFACE_NVME;
    if (id.rotation == 1)
        return id.ataInformation ? Drive::ATTR_VALUE_INTERFACE_SATA_SSD : Drive::ATTR_VALUE_INTERFACE_SAS_SSD;
    return id.ataInformation ? Drive::ATTR_VALUE_INTERFACE_SATA : Drive::ATTR_VALUE_INTERFACE_SAS;
}

// The block count in decimal; "" when READ CAPACITY(10) failed.
bool readCapacity(SCSIDevice& scsi, std::uint64_t& blocks)
{
    std::uint8_t reply10[8] = {};
    SCSIReadCapacity10 capacity10(0, reply10);
    if (!sendScsi(capacity10, scsi))
        return false;
    std::uint32_t last = 0, length = 0;
    std::memcpy(&last, reply10, 4);
    std::memcpy(&length, reply10 + 4, 4);
    // 0xFFFFFFFF means the last block does not fit READ CAPACITY(10). READ CAPACITY(16) is then
    // sent; if it fails, the count is 0 but the call still returns true.
    if (last != 0xFFFFFFFFu) {
        blocks = capacityBlocks(last, length);
        return true;
    }
    std::uint8_t reply16[32] = {};
    SCSIReadCapacity16 capacity16(0, reply16);
    blocks = 0;
    if (sendScsi(capacity16, scsi)) {
        std::uint64_t last64 = 0;
        std::memcpy(&last64, reply16, 8);
        std::memcpy(&length, reply16 + 8, 4);
        blocks = capacityBlocks(last64, length);
    }
    return true;
}

// Seeded once from rand, with call_once keeping the seeding single even when first calls overlap,
// then raised by one per call.
std::uint32_t nextIdentifierNumber()
{
    static std::once_flag once;
    static std::uint32_t counter = 0;
    std::call_once(once, [] { counter = static_cast<std::uint32_t>(std::rand()); });
    return counter++;
}

} // namespace

std::string worldWideIdentifier(const Common::list<DesignationDescriptor>& descriptors)
{
    std::string wwid;
    unsigned naa = 0;
    // Each binary NAA designator overwrites wwid and the loop stops at the second, so designators
    // A, B, C give B.
    for (const DesignationDescriptor& d : descriptors)
        if (d.bCodeSet == CODE_SET_BINARY && d.bIdentifierType == TYPE_NAA) {
            wwid = Common::toHexString(d.bIdentifier.data(), static_cast<unsigned>(d.bIdentifier.size()), "");
            if (++naa == 2)
                break;
        }
    if (naa != 0)
        return wwid;
    for (const DesignationDescriptor& d : descriptors) {
        if ((d.bCodeSet == 2 || d.bCodeSet == 3) && d.bIdentifierType == TYPE_SCSI_NAME)
            return FieldText(d.bIdentifier.data(), d.bIdentifier.size() < d.bIdentifierLength ? d.bIdentifier.size()
                                                                                               : d.bIdentifierLength);
        if (d.bCodeSet == CODE_SET_BINARY && d.bIdentifierType == TYPE_EUI64)
            return Common::toHexString(d.bIdentifier.data(), static_cast<unsigned>(d.bIdentifier.size()), "");
    }
    return wwid;
}

std::string unitSerialNumber(const std::uint8_t* page, std::size_t held)
{
    if (page == nullptr || held < 4)
        return std::string();
    // The count is clamped to the bytes after the header: 255 held with byte 3 at 255 gives 251
    // characters.
    const std::size_t length = page[3] < held - 4 ? page[3] : held - 4;
    return cutAndTrim(page + 4, length);
}

std::uint64_t capacityBlocks(std::uint64_t lastLba, std::uint32_t blockLength)
{
    // For example, last LBA 999 with 4096-byte blocks gives 1000 blocks, which is 4,096,000 bytes,
    // shifted right by 9 to 8000. Lengths of 512 or less, zero included, return the count
    // unchanged.
    const std::uint64_t count = lastLba + 1;
    if (blockLength <= 512)
        return count;
    // (count × length) / 512 without losing the top bits of the product.
    const unsigned __int128 bytes = static_cast<unsigned __int128>(count) * blockLength;
    return static_cast<std::uint64_t>(bytes >> 9);
}

bool identifySCSIDrive(const Common::shared_ptr<Core::Device>& device, bool nvme, bool skipIdentity)
{
    Schema::NonVeltraPhysicalDrive* drive = dynamic_cast<Schema::NonVeltraPhysicalDrive*>(device.get());
    if (drive == nullptr)
        return false;
    SCSIDevice& scsi = *drive;
    bool found = false;
    ScsiIdentity id;
    // The identity counts only with a non-empty wwid, and an NVMe drive's identifier is wwid,
    // colon, serial.
    if (!skipIdentity && readScsiIdentity(scsi, id) && !id.wwid.empty()) {
        drive->SetIdentifier(nvme ? id.wwid + ":" + id.serial : id.wwid);
        publish(*drive, Drive::ATTR_NAME_WWID, id.wwid);
        publish(*drive, Drive::ATTR_NAME_INTERFACE, scsiInterface(id, nvme));
        publish(*drive, Drive::ATTR_NAME_DRIVE_MODEL, id.model);
        publish(*drive, Drive::ATTR_NAME_SERIAL_NUMBER, id.serial);
        publish(*drive, Drive::ATTR_NAME_FIRMWARE_REVISION, id.firmware);
        found = true;
    }
    std::uint64_t blocks = 0;
    // The drive is added when either step succeeded, and the block count is published even when it
    // is 0.
    if (readCapacity(scsi, blocks))
        found = true;
    publish(*drive, Drive::ATTR_NAME_TOTAL_BLOCKS, decimal(blocks));
    publish(*drive, Drive::ATTR_NAME_MARKETING_BLOCKS, getNominalCapacity(*drive));
    return found;
}

AtaIdentity decodeAtaIdentity(const std::uint8_t* data, std::size_t length)
{
    AtaIdentity id;
    // Short or missing data returns the defaults: empty texts, 0 sectors and not solid state.
    if (data == nullptr || length < ATAIdentify::DATA_LENGTH)
        return id;
    id.worldWideName = Common::toHexString(data + 216, 8, "");
    id.serial = cutAndTrim(data + 20, 20);
    id.model = cutAndTrim(data + 54, 40);
    // Eight real characters keep their last four; a shorter revision padded to the field's
    // width is the revision itself, never the padding that the last four would then be.
    id.firmware = cutAndTrim(data + 46, 8);
    if (id.firmware.size() == 8)
        id.firmware = id.firmware.substr(4);
    std::memcpy(&id.sectors, data + 200, 8);
    // Solid state means the two bytes at 434, low byte first, equal 1.
    id.solidState = (data[434] | data[435] << 8) == 1;
    return id;
}

bool identifyATADrive(const Common::shared_ptr<Core::Device>& device)
{
    Schema::NonVeltraPhysicalDrive* drive = dynamic_cast<Schema::NonVeltraPhysicalDrive*>(device.get());
    if (drive == nullptr)
        return false;
    ATAIdentify identify;
    // Only a wrong device type or a failed IDENTIFY returns false; otherwise the drive is added
    // even with empty fields.
    if (!identify.execute(*drive))
        return false;
    const AtaIdentity id = decodeAtaIdentity(identify.getIdentifyData(), ATAIdentify::DATA_LENGTH);
    // Identifier preference is the world-wide name unless it equals NO_WWN, then the serial, then
    // a fallback number. The WWID attribute is published only in the first case.
    if (id.worldWideName != NO_WWN) {
        drive->SetIdentifier(id.worldWideName);
        publish(*drive, Drive::ATTR_NAME_WWID, id.worldWideName);
    } else if (!id.serial.empty()) {
        drive->SetIdentifier(id.serial);
    } else {
        drive->SetIdentifier(std::to_string(nextIdentifierNumber()));
    }
    publish(*drive, Drive::ATTR_NAME_INTERFACE,
            id.solidState ? Drive::ATTR_VALUE_INTERFACE_SATA_SSD : Drive::ATTR_VALUE_INTERFACE_SATA);
    publish(*drive, Drive::ATTR_NAME_TOTAL_BLOCKS, decimal(id.sectors));
    publish(*drive, Drive::ATTR_NAME_DRIVE_MODEL, id.model);
    publish(*drive, Drive::ATTR_NAME_SERIAL_NUMBER, id.serial);
    publish(*drive, Drive::ATTR_NAME_FIRMWARE_REVISION, id.firmware);
    return true;
}

NvmeIdentity decodeNvmeIdentity(const std::uint8_t* data, std::size_t length)
{
    NvmeIdentity id;
    // 72 bytes reach the end of the firmware field at 68 to 71.
    if (data == nullptr || length < 72)
        return id;
    id.serial = cutAndTrim(data + 4, 20);
    id.model = cutAndTrim(data + 24, 40);
    id.firmware = cutAndTrim(data + 68, 4);
    return id;
}

bool identifyNVMEDrive(const Common::shared_ptr<Core::Device>& device)
{
    Schema::NonVeltraPhysicalDrive* drive = dynamic_cast<Schema::NonVeltraPhysicalDrive*>(device.get());
    if (drive == nullptr)
        return false;
    NVMEIdentifyController identify;
    const bool identified = identify.execute(*drive);
    if (identified) {
        publish(*drive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_NVME);
        const NvmeIdentity id = decodeNvmeIdentity(identify.getIdentifyData(), NVMEIdentifyController::DATA_LENGTH);
        drive->SetIdentifier(id.serial);
        publish(*drive, Drive::ATTR_NAME_SERIAL_NUMBER, id.serial);
        publish(*drive, Drive::ATTR_NAME_DRIVE_MODEL, id.model);
        publish(*drive, Drive::ATTR_NAME_FIRMWARE_REVISION, id.firmware);
    }
    // When IDENTIFY failed, the full SCSI path runs with nvme set, giving the NVMe interface and
    // the wwid:serial identifier.
    return identifySCSIDrive(device, true, identified);
}

} // namespace Operations
