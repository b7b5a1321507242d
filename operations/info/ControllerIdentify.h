#pragma once

#include "common/CopyPtr.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "structures/payloads/IdentifyControllerPayload.h"

#include <cstdint>

namespace Schema {
class ArrayController;
}

// The tests on an identify-controller reply that the controller information read and its
// builders share. Members past the reply's fixed part count only when the reply says it reaches
// them: newer firmware sets bit 20 of dwYetMoreControllerFlags and a fixed length beyond the member.
namespace Operations {

typedef Common::copy_ptr<_IDENTIFY_CONTROLLER> IdentifyReply;

inline bool isBitSet(std::uint32_t word, unsigned bit)
{
    return ((word >> bit) & 1u) != 0;
}

// The reply reaches dwEvenMoreControllerFlags, dwExtraControllerFlags, bCurrentControllerMode.
bool hasEvenMoreControllerFlags(const IdentifyReply& identify);
bool hasExtraControllerFlags(const IdentifyReply& identify);
bool hasCurrentControllerMode(const IdentifyReply& identify);
// Array data applies: no mode reported, or RAID (0) or mode 2; HBA mode (1) and unknown modes not.
bool isRaidCapableMode(const IdentifyReply& identify);

// The two flag words of newer firmware, as 0 when the reply does not reach them.
std::uint32_t evenMoreControllerFlags(const IdentifyReply& identify);
std::uint32_t extraControllerFlags(const IdentifyReply& identify);

// bConfiguredLogicalDrives, or wExtendedLogicalUnitCount when that byte says 0xFF.
std::uint16_t configuredLogicalDriveCount(const IdentifyReply& identify);

// The expansion values the read stored on the controller: a memory size, else the flag.
bool hasExpansionAbility(const Schema::ArrayController& controller);

// The present logical drives at and below the device, each before its children.
Common::list<Common::shared_ptr<Core::Device>> findLogicalDrives(const Common::shared_ptr<Core::Device>& device);

} // namespace Operations
