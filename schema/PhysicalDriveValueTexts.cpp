/*
 * Maps physical-drive and phy codes to attribute texts. Each table uses a local row type and a
 * linear-scan lookup that falls back to that table's unknown text. The interface text can also be
 * read from a drive-status reply. There the device-type byte is used only when the reply's held
 * bytes cover it. A drive that reports an RPM of 1, or the 0x20 bit in wExtraDeviceFlags, turns a
 * SATA or SAS text into its SSD form. Every read from the reply goes through heldMember, which
 * copies a member only when the reply holds all of its bytes.
 */
#include "schema/PhysicalDriveValueTexts.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "schema/HeldReply.h"
#include "schema/vocabulary/PhyLinkRateNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace Schema {

namespace {

namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace PhyNames = Interface::StorageMod::Phy;

// A row with a one-byte code; the texts come from the name vocabularies.
struct CodeText {
    unsigned char code;
    const char* text;
};

// The scan returns the first row in table order whose code matches, so with a repeated code the
// earlier row wins. The unknown text becomes a std::string, so it must not be null.
template <std::size_t N>
std::string textOf(const CodeText (&table)[N], unsigned char code, const char* unknown)
{
    for (const CodeText& row : table)
        if (row.code == code)
            return row.text;
    return unknown;
}

// 0xFF marks a phy with nothing attached; codes 9 to 0xFE give the unknown interface text.
const CodeText INTERFACES[] = {
    {0, DriveNames::ATTR_VALUE_INTERFACE_PARALLEL},
    {1, DriveNames::ATTR_VALUE_INTERFACE_SATA},
    {2, DriveNames::ATTR_VALUE_INTERFACE_SAS},
    {3, DriveNames::ATTR_VALUE_INTERFACE_SATA_LOGICAL},
    {4, DriveNames::ATTR_VALUE_INTERFACE_SAS_LOGICAL},
    {5, DriveNames::ATTR_VALUE_INTERFACE_EXPANDER},
    {6, DriveNames::ATTR_VALUE_INTERFACE_SEP},
    {7, DriveNames::ATTR_VALUE_INTERFACE_CONTROLLER},
    {8, DriveNames::ATTR_VALUE_INTERFACE_SMP},
    {0xFF, DriveNames::ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED},
};

// Codes 0 and 4 to 7 have no row and give the unknown text; rows 8 to 11 carry the link speeds.
const CodeText MAXIMUM_LINK_RATES[] = {
    {1, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_PHY_DISABLED},
    {2, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_NEGOTIATION_FAILED},
    {3, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_SATA_SPIN_UP_HOLD},
    {8, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_1_5_GBPS},
    {9, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_3_0_GBPS},
    {10, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_6_0_GBPS},
    {11, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_12_0_GBPS},
};

// Same codes as the maximum rates, but mapped to the negotiated texts, so each rate attribute
// keeps its own vocabulary.
const CodeText NEGOTIATED_LINK_RATES[] = {
    {1, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_PHY_DISABLED},
    {2, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_NEGOTIATION_FAILED},
    {3, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_SATA_SPIN_UP_HOLD},
    {8, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_1_5_GBPS},
    {9, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS},
    {10, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS},
    {11, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS},
};

// Codes with no row give the unknown text. The gaps are 0x2C to 0x2F, 0x39 to 0x3F, 0x43 to 0x7F
// and all codes above 0x83.
const CodeText LAST_FAILURE_REASONS[] = {
    {0x00, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE},
    {0x01, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REPLACEMENT_TOO_SMALL},
    {0x02, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS},
    {0x03, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS},
    {0x04, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_FAIL_DRIVE_COMMAND},
    {0x05, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED},
    {0x06, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED_IN_FINISH_REMAP},
    {0x07, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_TIMEOUT},
    {0x08, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_AUTOSENSE_FAILED},
    {0x09, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_1},
    {0x0A, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_2},
    {0x0B, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY_BAD_SENSE},
    {0x0C, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY},
    {0x0D, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HARDWARE_ERROR},
    {0x0E, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_ABORTED_COMMAND},
    {0x0F, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_PROTECTED},
    {0x10, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_SPIN_UP_FAILURE_IN_RECOVER},
    {0x11, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_REBUILD_WRITE_ERROR},
    {0x12, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REPLACEMENT_TOO_SMALL},
    {0x13, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_BUS_RESET_RECOVERY_ABORTED},
    {0x14, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_REMOVED},
    {0x15, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REQUEST_SENSE_FAILED},
    {0x16, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_START_UNIT_FAILED},
    {0x17, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INQUIRY_FAILED},
    {0x18, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_NON_DISK_DEVICE},
    {0x19, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_READ_CAPACITY_FAILED},
    {0x1A, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_BLOCK_SIZE},
    {0x1B, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REQUEST_SENSE_FAILED},
    {0x1C, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_START_UNIT_FAILED},
    {0x1D, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_ERROR_AFTER_REMAP},
    {0x1E, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_RESET_RECOVERY_ABORTED},
    {0x1F, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_DEFERRED_WRITE_ERROR},
    {0x20, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MISSING_IN_SAVE_RIS},
    {0x21, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_WRONG_REPLACE},
    {0x22, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_GDP_VPD_INQUIRY_FAILED},
    {0x23, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_GDP_MODE_SENSE_FAILED},
    {0x24, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_DRIVE_NOT_IN_48BIT_MODE},
    {0x25, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DRIVE_TYPE_MIX},
    {0x26, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_DRIVE_TYPE_MIX},
    {0x27, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_PROTOCOL_ADAPTER_FAILED},
    {0x28, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_EMPTY},
    {0x29, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_OCCUPIED},
    {0x2A, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_INVALID_BAY},
    {0x2B, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED},
    {0x30, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH},
    {0x31, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_HUNG_BUS},
    {0x32, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DOMAIN_VALIDATION_FAILED},
    {0x33, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_DOMAIN_VALIDATION_FAILED},
    {0x34, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_HOT_PLUG_PROBE_FAILED},
    {0x35, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_SCAN_FAILED},
    {0x36, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_QUEUE_FULL_ON_ZERO},
    {0x37, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_SMART_ERROR_REPORTED},
    {0x38, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_PHY_RESET_FAILED},
    {0x40, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_ONLY_ONE_CTLR_CAN_SEE_DRIVE},
    {0x41, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_KC_VOLUME_FAILED},
    {0x42, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT},
    {0x80, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE},
    {0x81, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_TOO_SMALL},
    {0x82, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_DRIVE_TYPE_MIX},
    {0x83, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE},
};

// An RPM of exactly 1 is how the controller reports a drive that does not spin.
const unsigned int SOLID_STATE_RPM = 1;
// The wExtraDeviceFlags bit that is tested alongside the RPM as a sign of a solid-state drive.
const unsigned short SOLID_STATE_FLAG = 0x20;

// Reads a member of the reply only when the held bytes cover it whole.
template <class Value>
bool heldMember(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& reply, std::size_t offset,
                Value& value)
{
    // A short reply fails here and value is left untouched, which is why every caller sets its
    // output to 0 first.
    if (!holdsBytes(reply, offset, sizeof(Value)))
        return false;
    // The member is copied byte for byte from its offset rather than read through a typed member
    // access, so its alignment within the reply does not matter.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(reply.get()) + offset,
                sizeof(Value));
    return true;
}

bool isSolidState(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& reply)
{
    std::uint32_t rpm = 0;
    std::uint16_t flags = 0;
    const bool rpmHeld = heldMember(reply, offsetof(_PHYSICAL_DRIVE_STATUS, dwRPM), rpm);
    const bool flagsHeld =
        heldMember(reply, offsetof(_PHYSICAL_DRIVE_STATUS, wExtraDeviceFlags), flags);
    // Either sign is enough. An RPM of 1 with no flags held counts, and so does 0x20 set with any
    // RPM. With neither member held the answer is false.
    return (rpmHeld && rpm == SOLID_STATE_RPM) || (flagsHeld && (flags & SOLID_STATE_FLAG));
}

} // namespace

std::string driveInterfaceValue(const unsigned char& code)
{
    return textOf(INTERFACES, code, DriveNames::ATTR_VALUE_INTERFACE_UNKNOWN);
}

std::string driveInterfaceValueWithSSD(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& reply)
{
    // With no device-type byte the result is UNKNOWN, and the SSD signs are not checked.
    std::uint8_t deviceType = 0;
    if (!heldMember(reply, offsetof(_PHYSICAL_DRIVE_STATUS, bDeviceType), deviceType))
        return DriveNames::ATTR_VALUE_INTERFACE_UNKNOWN;
    const std::string text = driveInterfaceValue(deviceType);
    if (!isSolidState(reply))
        return text;
    // SATA and SATA logical both become the one SATA SSD text, so the logical form is not kept for
    // solid-state drives.
    if (text == DriveNames::ATTR_VALUE_INTERFACE_SATA
        || text == DriveNames::ATTR_VALUE_INTERFACE_SATA_LOGICAL)
        return DriveNames::ATTR_VALUE_INTERFACE_SATA_SSD;
    // SAS and SAS logical likewise both become the one SAS SSD text.
    if (text == DriveNames::ATTR_VALUE_INTERFACE_SAS
        || text == DriveNames::ATTR_VALUE_INTERFACE_SAS_LOGICAL)
        return DriveNames::ATTR_VALUE_INTERFACE_SAS_SSD;
    // Other interfaces, such as expander or unknown, keep their text even when the SSD signs are
    // present.
    return text;
}

std::string maximumLinkRateValue(const unsigned char& code)
{
    return textOf(MAXIMUM_LINK_RATES, code, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_UNKNOWN);
}

std::string negotiatedLinkRateValue(const unsigned char& code)
{
    return textOf(NEGOTIATED_LINK_RATES, code, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN);
}

std::string lastFailureReasonValue(const unsigned char& code)
{
    // Any code with no row, for example 0x2C, gives the unknown failure text.
    return textOf(LAST_FAILURE_REASONS, code,
                  DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN);
}

// Returns the NONE text every time; no code is read.
std::string shingledRecordingSupportNone()
{
    return DriveNames::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE;
}

} // namespace Schema
