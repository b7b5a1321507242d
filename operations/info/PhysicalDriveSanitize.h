#pragma once

#include "common/SharedPtr.h"
#include "core/AttributePublisher.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Schema {
class PhysicalDrive;
}

namespace Operations {

// A sanitize or erase as one reading reports it; a reader assigns only what it finds.
struct EraseProgress {
    std::string status;       // the drive status
    std::string eraseStatus;
    std::string erasePattern;
    std::uint16_t percent = 0;
};

// The erase-state words of a SENSE DRIVE ERASE PROGRESS reply: an array at the byte offset its
// first field holds, one little-endian word per drive number. False when the reply is too short
// to hold that field.
bool eraseStateArray(const std::uint8_t* reply, std::size_t length, std::uint64_t& offset);
// The word of one drive; false when it lies outside the reply.
bool eraseStateWord(const std::uint8_t* reply, std::size_t length, std::uint16_t driveNumber, std::uint16_t& word);
// What a controller's erase-state word says: state, percentage and, while queued or erasing,
// the pattern or sanitize method.
void decodeEraseState(std::uint16_t word, EraseProgress& progress);

// Whether one physical drive behind an array controller can sanitize itself, by which methods,
// how long it expects to take, and whether it is a qualified drive; the state of a running
// sanitize or controller erase; and the start of one. The drive is probed only on controllers
// of the two families that allow it, and not on a controller that manages sanitize itself (it
// is asked through its own erase commands). A drive without an owning controller is neither.
class Sanitize : public Core::AttributePublisher {
public:
    explicit Sanitize(Schema::PhysicalDrive* drive);
    explicit Sanitize(const Common::shared_ptr<Core::Device>& device);
    ~Sanitize() override;

    Sanitize(const Sanitize&) = delete;
    Sanitize& operator=(const Sanitize&) = delete;

    // The qualified-drive test of a 40-character model field (it is rewritten).
    bool isWhitelisted(std::string& model) const;

    void readProgress(EraseProgress& progress);
    void readDriveProgress(EraseProgress& progress);
    void readControllerEraseProgress(EraseProgress& progress);
    void readAtaProgress(EraseProgress& progress);
    void readScsiProgress(EraseProgress& progress);

    // The erase request word has the erase-state word's layout (sanitize type in bits 3-4,
    // pattern in bits 5-7).
    void start(Core::OperationReturn& result, std::uint16_t request);
    void startControllerErase(Core::OperationReturn& result, std::uint16_t request);
    void startDriveSanitize(Core::OperationReturn& result, std::uint16_t request);
    // method: 1 crypto scramble, 2 block erase, 3 overwrite.
    void startAtaSanitize(Core::OperationReturn& result, int method, bool failureMode);
    void startScsiSanitize(Core::OperationReturn& result, int method, bool failureMode);
    // The capabilities as the controller's identify reply states them.
    void readControllerCapabilities();

    Schema::PhysicalDrive* mDrive;
    Common::shared_ptr<Core::Device> mDevice;
    Common::shared_ptr<Core::Device> mController;
    std::uint16_t mDriveNumber;
    bool mControllerManaged;
    bool mFamilySupported;
    bool mSanitizeSupported;
    bool mCryptoScrambleSupported;
    bool mBlockEraseSupported;
    bool mOverwriteSupported;
    bool mVendorQualified;
    bool mUnrestrictedSupported;
    std::uint16_t mEstimatedTime;
    std::uint16_t mCryptoScrambleTime;

    // The model numbers of the qualified drives, ended by an empty entry.
    static const std::string mWhiteList[20];

    // The vendor sanitize page (ATA log 0xD0 or SCSI VPD page 0xD0), 60 bytes; used only when its
    // length byte says 56.
    void applyVendorPage(const std::uint8_t* page);

private:
    void initialise();
    void probe();
    void probeAta();
    void probeScsi();
    std::string interface() const;
};

} // namespace Operations
