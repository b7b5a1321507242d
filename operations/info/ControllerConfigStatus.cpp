/*
 * Turns the controller identify reply into configuration-status attributes: two flags from single
 * bits of the third cable-flag word, and one disabled-configuration status chosen from bits across
 * all three cable-flag words. disabledConfigStatus runs its bit tables and single-bit checks in a
 * fixed order, each match overwriting the earlier choice, and publishConfigurationStatus stores
 * the result.
 */
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

// Pairs a bit number with the status string to use when that bit is set.
struct ReasonBit {
    unsigned bit;
    const char* status;
};

// Within a group the first set bit counts; a later group that matches outranks an earlier one.
const ReasonBit SWAPPED_CABLE_LIMITS[] = {
    {5, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED},
    {6, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED},
    {7, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE},
};

const ReasonBit ZMR_REASONS[] = {
    {2, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR},
    {3, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES},
    {4, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR},
    {5, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID},
    {6, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR},
};

// Scans the table in order and stops at the first set bit; when none is set, status keeps the
// value the caller passed in.
template <std::size_t N>
void firstSet(std::uint32_t flags, const ReasonBit (&reasons)[N], const char*& status)
{
    for (const ReasonBit& reason : reasons) {
        if (isBitSet(flags, reason.bit)) {
            status = reason.status;
            return;
        }
    }
}

// Starts from OK and lets each later check overwrite it. Example: bits 2 and 6 of
// bSwappedCableFlags plus bit 4 of wYetMoreSwappedCableFlags give unsupported config, then max
// physical drives, and finally bad volume position on ZMR, which is returned.
const char* disabledConfigStatus(const _IDENTIFY_CONTROLLER& reply)
{
    const char* status = Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK;
    if (isBitSet(reply.bSwappedCableFlags, 2))
        status = Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG;
    firstSet(reply.bSwappedCableFlags, SWAPPED_CABLE_LIMITS, status);
    // Mask 0x18 tests bits 3 and 4 together; either one selects the parity status.
    if ((reply.bMoreSwappedCableFlags & 0x18) != 0)
        status = Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID;
    if (isBitSet(reply.bMoreSwappedCableFlags, 6))
        status = Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED;
    firstSet(reply.wYetMoreSwappedCableFlags, ZMR_REASONS, status);
    return status;
}

} // namespace

void publishConfigurationStatus(Core::Device& controller, const IdentifyReply& identify)
{
    const std::uint16_t flags = identify->wYetMoreSwappedCableFlags;
    setFlag(controller, Names::ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES, isBitSet(flags, 9));
    // Bit 9's flag is written true or false on each call, while bit 10's flag is written only when
    // the bit is set.
    if (isBitSet(flags, 10))
        setFlag(controller, Names::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE, true);
    set(controller, Names::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, disabledConfigStatus(*identify));
}

} // namespace Operations
