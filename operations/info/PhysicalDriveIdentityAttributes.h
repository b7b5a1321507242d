#pragma once

#include "common/CopyPtr.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

#include <cstdint>
#include <string>

namespace Schema {
class PhysicalDrive;
}

// What the physical-drive read publishes of what a drive is and how it is doing, from its
// identify reply (IDENTIFY PHYSICAL DRIVE) and its owning controllers.
namespace Operations {

// The interface (solid-state drives told apart) and the recording technology; returns the
// interface text.
std::string publishInterface(Core::Device& drive, const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& identify);

// The write-buffer modes the drive supports: TRUE when set, removed when not.
void publishWriteBufferModes(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify);

// The block count: dwTotalBlocks, or the 64-bit count when the controller supports large
// drives and the 32-bit one has every bit set.
std::uint64_t totalBlocks(const _PHYSICAL_DRIVE_STATUS& identify, bool largeDrives);

struct FirmwareJudgement {
    std::string minimumGood; // empty: none known
    bool updateRequired;
};
// The minimum good revision the drive reports, else the firmware update table's for a drive of
// its model with one of the revisions it names; an update is required below it.
FirmwareJudgement judgeFirmware(const _PHYSICAL_DRIVE_STATUS& identify);
// Byte-wise over the shorter length, then the shorter text is lower.
bool revisionLower(const std::string& revision, const std::string& minimum);

struct IdentityContext {
    Common::shared_ptr<Core::Device> owningController;
    Core::Device* arrayController;
    bool largeDrives;
};
// Total blocks through temperatures, rapid-parity capability and, with the capability switch
// on, the creating controller's data from the drive's reserved-information area.
void publishIdentity(Schema::PhysicalDrive& drive, const _PHYSICAL_DRIVE_STATUS& identify,
                     const IdentityContext& context);

// The drive is a boot target when its unique identifier is one of the controller's boot volumes.
void publishBootTarget(Core::Device& drive, const Core::Device* arrayController);

} // namespace Operations
