/*
 * Works out which sanitize methods one physical drive supports, and whether it is
 * vendor-qualified, by sending commands to the drive itself. Construction runs initialise, which
 * finds the owning array controller and decides whether that controller manages sanitize and
 * whether its firmware family allows probing. initialise probes only when the controller does not
 * manage sanitize. probe sends SATA drives to probeAta and SAS drives to probeScsi. Each tries the
 * vendor sanitize page first through applyVendorPage and falls back to standard queries when the
 * page is absent or has the wrong length.
 */
#include "operations/info/PhysicalDriveSanitize.h"

#include "commands/ATACommands.h"
#include "commands/BigEndian.h"
#include "commands/InquiryCommands.h"
#include "commands/SanitizeCommands.h"
#include "common/StringUtils.h"
#include "identity/CapabilityMask.h"
#include "identity/ControllerNames.h"
#include "operations/OwningController.h"
#include "operations/info/PhysicalDriveGates.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

const std::uint8_t LOG_DIRECTORY = 0x00;
const std::uint8_t VENDOR_SANITIZE_PAGE = 0xD0;
const std::size_t DIRECTORY_BYTES = 512;
const std::size_t VENDOR_PAGE_BYTES = 60;
const std::uint8_t VENDOR_PAGE_LENGTH = 0x38;
// The page list starts at byte 4, so at most 96 - 4 = 92 codes fit in the buffer.
const std::size_t SUPPORTED_PAGES_BYTES = 96;
const std::size_t MOST_PAGE_CODES = 92;
const std::uint32_t OPCODE_REPORT_BYTES = 512;
const std::uint8_t SANITIZE_OPCODE = 0x48;
const std::uint8_t REPORT_ONE_SERVICE_ACTION = 0x02;
const std::uint8_t SUPPORTED_BY_STANDARD = 3;
const int SCSI_TIMEOUT_SECONDS = 15;

bool isSata(const std::string& interface)
{
    return interface == Drive::ATTR_VALUE_INTERFACE_SATA || interface == Drive::ATTR_VALUE_INTERFACE_SATA_SSD;
}

bool isSas(const std::string& interface)
{
    return interface == Drive::ATTR_VALUE_INTERFACE_SAS || interface == Drive::ATTR_VALUE_INTERFACE_SAS_SSD;
}

bool isRotating(const std::string& interface)
{
    return interface == Drive::ATTR_VALUE_INTERFACE_SATA || interface == Drive::ATTR_VALUE_INTERFACE_SAS;
}

} // namespace

// Invented model numbers of the drive line's qualified drives.
const std::string Sanitize::mWhiteList[20] = {
    "SD0480M3A1B", "SD0480M3A2B", "SD0960M3A1B", "SD0960M3A2B", "SD1920M3A1B", "SD1920M3A2B", "SD3840M3A1B",
    "SD3840M3A2B", "SD0400W5E1C", "SD0800W5E1C", "SD1600W5E1C", "SD3200W5E1C", "HD1200R10K1", "HD1800R10K1",
    "HD2400R10K1", "HD4000R07K2", "HD8000R07K2", "HD1200R15K3", "SD7680M3A1B", "",
};

// The drive's own shared pointer is taken so the controller lookup works the same from either
// constructor.
Sanitize::Sanitize(Schema::PhysicalDrive* drive)
    : mDrive(drive), mDevice(drive != nullptr ? drive->GetSharedThis() : Common::shared_ptr<Core::Device>())
{
    initialise();
}

// mDrive is null when the device is not a PhysicalDrive; probe then sends nothing.
Sanitize::Sanitize(const Common::shared_ptr<Core::Device>& device)
    : mDrive(dynamic_cast<Schema::PhysicalDrive*>(device.get())), mDevice(device)
{
    initialise();
}

Sanitize::~Sanitize() = default;

void Sanitize::initialise()
{
    mSanitizeSupported = mCryptoScrambleSupported = mBlockEraseSupported = false;
    mOverwriteSupported = mVendorQualified = mUnrestrictedSupported = false;
    mEstimatedTime = mCryptoScrambleTime = 0;
    // Drive number 0 when there is no drive.
    mDriveNumber = mDrive != nullptr ? mDrive->GetDriveNumber() : 0;
    mController = mDevice ? getOwningArrayController(mDevice) : Common::shared_ptr<Core::Device>();
    mControllerManaged = mController && mController->IsAttributeTrue(DriveGates::SKORVA);
    mFamilySupported = false;
    // Probing is allowed only with the global sanitize switch on and a controller of one of the
    // two firmware families.
    if (mController && Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport) {
        const std::string family = mController->GetAttributeString(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
        mFamilySupported = family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV ||
            family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX;
    }
    // A controller-managed drive is never probed, so its method flags stay false here.
    if (!mControllerManaged)
        probe();
}

std::string Sanitize::interface() const
{
    return mDevice ? mDevice->GetAttributeString(Drive::ATTR_NAME_INTERFACE) : std::string();
}

void Sanitize::probe()
{
    if (!mFamilySupported || mDrive == nullptr)
        return;
    const std::string kind = interface();
    if (isSata(kind))
        probeAta();
    else if (isSas(kind))
        probeScsi();
}

void Sanitize::probeAta()
{
    std::uint8_t directory[DIRECTORY_BYTES] = {};
    ATAReadLogExt readDirectory(LOG_DIRECTORY, 0, 1, directory, DIRECTORY_BYTES);
    // The log directory holds a two-byte page count per log address at byte 2 × address, so bytes
    // 416 and 417 are nonzero when log 0xD0 exists.
    if (readDirectory.execute(*mDrive) &&
        (directory[2 * VENDOR_SANITIZE_PAGE] | directory[2 * VENDOR_SANITIZE_PAGE + 1]) != 0) {
        std::uint8_t page[VENDOR_PAGE_BYTES] = {};
        ATAReadLogExt readPage(VENDOR_SANITIZE_PAGE, 0, 1, page, VENDOR_PAGE_BYTES);
        // A vendor page whose length byte is not 0x38 is ignored, and the identify data decides
        // instead.
        if (readPage.execute(*mDrive) && page[3] == VENDOR_PAGE_LENGTH) {
            applyVendorPage(page);
            return;
        }
    }
    ATAIdentify identify;
    if (identify.execute(*mDrive)) {
        // Byte 119 is the high byte of identify word 59 (2 × 59 + 1); its bits 5, 6 and 7 give
        // crypto scramble, overwrite and block erase.
        const std::uint8_t word59High = identify.getIdentifyData()[119];
        mCryptoScrambleSupported = (word59High & 0x20) != 0;
        mOverwriteSupported = (word59High & 0x40) != 0;
        mBlockEraseSupported = (word59High & 0x80) != 0;
        mSanitizeSupported = mCryptoScrambleSupported || mOverwriteSupported || mBlockEraseSupported;
    }
    // On this path any supported method also counts as unrestricted.
    if (mSanitizeSupported)
        mUnrestrictedSupported = true;
}

void Sanitize::probeScsi()
{
    std::uint8_t pages[SUPPORTED_PAGES_BYTES] = {};
    SCSIReadVPDPage supported(pages, SUPPORTED_PAGES_BYTES, 0x00);
    supported.setBypassCache(true);
    supported.setTimeout(SCSI_TIMEOUT_SECONDS);
    bool listed = false;
    if (supported.execute(*mDrive)) {
        const std::size_t length = ByteOrder::readBigEndian16(pages + 2);
        // The loop stops at the reported page length or at 92 codes, whichever is smaller, so
        // reads stay within the 96-byte buffer.
        for (std::size_t i = 0; i < length && i < MOST_PAGE_CODES; ++i)
            listed = listed || pages[4 + i] == VENDOR_SANITIZE_PAGE;
    }
    if (listed) {
        std::uint8_t page[VENDOR_PAGE_BYTES] = {};
        VPDPageD0 vendor(page);
        vendor.setBypassCache(true);
        vendor.setTimeout(SCSI_TIMEOUT_SECONDS);
        if (vendor.execute(*mDrive) && page[3] == VENDOR_PAGE_LENGTH) {
            applyVendorPage(page);
            return;
        }
    }
    const struct {
        std::uint8_t serviceAction;
        bool Sanitize::*flag;
    } methods[] = {{SCSISanitize::CRYPTOGRAPHIC_ERASE, &Sanitize::mCryptoScrambleSupported},
                   {SCSISanitize::BLOCK_ERASE, &Sanitize::mBlockEraseSupported},
                   {SCSISanitize::OVERWRITE, &Sanitize::mOverwriteSupported}};
    for (const auto& method : methods) {
        std::uint8_t reply[OPCODE_REPORT_BYTES] = {};
        SCSIReportSupportedOpCodes report(reply, OPCODE_REPORT_BYTES, SANITIZE_OPCODE, method.serviceAction,
                                          REPORT_ONE_SERVICE_ACTION);
        // A method counts only when the support field in the low three bits of byte 1 equals 3; a
        // failed command skips it. The pointer to member sets that method's own flag.
        if (!report.execute(*mDrive) || (reply[1] & 0x07) != SUPPORTED_BY_STANDARD)
            continue;
        mSanitizeSupported = true;
        this->*method.flag = true;
        // Bit 5 of byte 5 marks the method as unrestricted.
        if ((reply[5] & 0x20) != 0)
            mUnrestrictedSupported = true;
    }
}

void Sanitize::applyVendorPage(const std::uint8_t* page)
{
    // A valid vendor page makes the drive qualified even when it reports no method.
    mVendorQualified = true;
    const std::uint8_t methods = page[42];
    // Method bits of byte 42: 0x08 crypto scramble for any drive, 0x02 overwrite only for rotating
    // drives, 0x04 block erase only for SSDs. Each has its own big-endian time and its own
    // unrestricted bit in bytes 46 to 48.
    if ((methods & 0x08) != 0) {
        mCryptoScrambleSupported = true;
        mCryptoScrambleTime = ByteOrder::readBigEndian16(page + 32);
        if ((page[48] & 0x01) != 0)
            mUnrestrictedSupported = true;
    }
    const std::string kind = interface();
    if (isRotating(kind)) {
        if ((methods & 0x02) != 0) {
            mOverwriteSupported = true;
            // Overwrite and block erase share mEstimatedTime; the interface lets at most one of
            // them set it.
            mEstimatedTime = ByteOrder::readBigEndian16(page + 28);
            if ((page[46] & 0x01) != 0)
                mUnrestrictedSupported = true;
        }
    } else if (kind == Drive::ATTR_VALUE_INTERFACE_SATA_SSD || kind == Drive::ATTR_VALUE_INTERFACE_SAS_SSD) {
        if ((methods & 0x04) != 0) {
            mBlockEraseSupported = true;
            mEstimatedTime = ByteOrder::readBigEndian16(page + 30);
            if ((page[47] & 0x01) != 0)
                mUnrestrictedSupported = true;
        }
    }
    // Recomputed from the three method flags, so an empty method byte leaves sanitize unsupported.
    mSanitizeSupported = mCryptoScrambleSupported || mBlockEraseSupported || mOverwriteSupported;
}

bool Sanitize::isWhitelisted(std::string& model) const
{
    // A vendor-qualified drive passes without its model being looked at or rewritten.
    if (mVendorQualified)
        return true;
    // The "QV " prefix is dropped and the rest trimmed, and the caller sees the rewritten model.
    if (model.compare(0, 3, "QV ") == 0)
        model = Trim(model.substr(3));
    for (const std::string& entry : mWhiteList) {
        // The first empty entry ends the search, so no entry after it is compared.
        if (entry.empty())
            return false;
        if (entry == model)
            return true;
    }
    return false;
}

} // namespace Operations
