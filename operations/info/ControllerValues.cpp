/*
 * Publishes the identify-controller reply as array controller attributes, one function per group
 * of fields: stripe and memory limits, drive counts, option ROM, PCIe link, ports, array limits,
 * identity texts, revisions and DDFF version. publishPortCount and publishArrayLimits branch on
 * whether the controller has extended info. Several fields treat zero as not reported: those
 * either skip the attribute or fall back to the controller's own limits.
 */
#include "common/StringUtils.h"
#include "operations/info/ControllerPublish.h"
#include "operations/info/ControllerSections.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "structures/DriveMapTemplates.h"

#include <algorithm>
#include <bitset>

namespace Operations {
namespace ControllerSections {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

// Views of the present and external drive bitmaps in the identify reply, each built for the
// controller's maximum physical device count.
typedef PhysicalDriveDriveMapTemplate3<IdentifyReply, 18u, 4u, 54u, 16u, 162u, 2u> PresentDriveMap;
typedef PhysicalDriveDriveMapTemplate3<IdentifyReply, 22u, 4u, 70u, 16u, 164u, 2u> ExternalDriveMap;

// Converts the reply's MB figures: a maximum safe full stripe of 3 publishes 6144.
const std::uint32_t BLOCKS_PER_MIB = 2048;
// Vendor and product IDs are read only from a reply whose total length exceeds this.
const std::uint32_t VENDOR_AND_PRODUCT_LENGTH = 208;
// The compile stamp is read only when the extended present map starts beyond this offset.
const std::uint32_t COMPILE_STAMP_OFFSET = 244;
const unsigned DRIVES_PER_PORT_WITHOUT_LIMIT = 256;

template <std::size_t N>
std::string text(const char (&field)[N])
{
    return FieldText(field, N);
}

// Present and external drives together. A map the reply does not hold whole counts no drive.
std::uint16_t physicalDriveCount(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    const std::uint32_t maximum = static_cast<BMICDevice&>(controller).getMaxPhysicalDevices();
    const PresentDriveMap present(identify, maximum);
    const ExternalDriveMap external(identify, maximum);
    const std::uint32_t length = std::max(present.getLength(), external.getLength());
    std::uint16_t count = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const unsigned char a = i < present.getLength() ? present.data()[i] : 0;
        const unsigned char b = i < external.getLength() ? external.data()[i] : 0;
        // Bytes are ORed so a drive in both maps counts once, and past the shorter map its bytes
        // count as 0: present 0x05 with external 0x06 gives 0x07, three drives.
        count = static_cast<std::uint16_t>(count + std::bitset<8>(a | b).count());
    }
    return count;
}

const char* pcieGeneration(std::uint8_t generation)
{
    // Any generation other than 1 to 3 yields null, and publishPcieLink then publishes neither
    // generation nor width.
    switch (generation) {
    case 1:
        return Names::ATTR_VALUE_PCIE_GEN_GEN1;
    case 2:
        return Names::ATTR_VALUE_PCIE_GEN_GEN2;
    case 3:
        return Names::ATTR_VALUE_PCIE_GEN_GEN3;
    }
    return nullptr;
}

std::string hardwareRevision(char revision)
{
    // Only a single capital letter passes; a NUL or a lower-case letter publishes the unknown
    // value.
    if (revision >= 'A' && revision <= 'Z')
        return std::string(1, revision);
    return Names::ATTR_VALUE_HARDWARE_REVISION_UNKNOWN;
}

} // namespace

void publishStripeAndMemoryLimits(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    const _IDENTIFY_CONTROLLER& reply = *identify;
    if (reply.dwMaximumSafeFullStripeSizeMB != 0)
        set(controller, Names::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE,
            static_cast<unsigned long long>(reply.dwMaximumSafeFullStripeSizeMB) * BLOCKS_PER_MIB);
    set(controller, Names::ATTR_NAME_RAID_01_STRIPE_SIZE, static_cast<unsigned short>(reply.wMaximumRAID01StripeSize));
    set(controller, Names::ATTR_NAME_RAID_45_STRIPE_SIZE, static_cast<unsigned short>(reply.wMaximumRAID45StripeSize));
    set(controller, Names::ATTR_NAME_RAID_6_STRIPE_SIZE, static_cast<unsigned short>(reply.wMaximumRAID6StripeSize));
    set(controller, Names::ATTR_NAME_CONTROLLER_MEMORY_SIZE,
        static_cast<unsigned int>(reply.wTotalAvailableMemorySize) * BLOCKS_PER_MIB);
}

void publishDriveCounts(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    set(controller, Names::ATTR_NAME_LOGICAL_DRIVE_COUNT, decimal(configuredLogicalDriveCount(identify)));
    set(controller, Names::ATTR_NAME_PHYSICAL_DRIVE_COUNT, decimal(physicalDriveCount(controller, identify)));
}

void publishPraskOptionRom(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    setUnlessEmpty(controller, Names::ATTR_NAME_PRASK_OPTION_ROM_FW_REVISION, text(identify->sOptionRomFWRev));
    set(controller, Names::ATTR_NAME_PRASK_OPTION_ROM_FW_BUILD, decimal(identify->wOptionRomFWBuild));
}

void publishPcieLink(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    const char* generation = pcieGeneration(identify->bPCIEGeneration);
    if (!generation)
        return;
    set(controller, Names::ATTR_NAME_PCIE_GEN, generation);
    if (identify->bPCIEWidth != 0)
        set(controller, Names::ATTR_NAME_PCIE_WIDTH, static_cast<unsigned char>(identify->bPCIEWidth));
}

void publishPortCount(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    // With extended info the port count comes from the subsystem reply in
    // publishPortsAndTemperatures instead.
    if (!controller.HasExtendedControllerInfo())
        set(controller, Names::ATTR_NAME_PORTS, decimal(identify->bProtocolChipCount));
}

void publishArrayLimits(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    const _IDENTIFY_CONTROLLER& reply = *identify;
    const std::uint16_t drives = reply.wMaximumPhysicalDrivesPerLogicalUnit;
    const std::uint16_t volumes = reply.wMaximumLogicalDevicesSupported;
    set(controller, Names::ATTR_NAME_MAX_DRIVES_PER_ARRAY,
        static_cast<unsigned short>(drives != 0 ? drives : controller.getMaxPhysicalDevices()));
    set(controller, Names::ATTR_NAME_MAX_LOGICAL_VOLUMES,
        static_cast<unsigned short>(volumes != 0 ? volumes : controller.getMaxLogicalDevices()));
    // Zero drives per bus means no limit only with extended info, where 256 is published; without
    // extended info 0 is published as is.
    const unsigned perPort = controller.HasExtendedControllerInfo() && reply.bDrivesPerBus == 0
                                 ? DRIVES_PER_PORT_WITHOUT_LIMIT
                                 : reply.bDrivesPerBus;
    set(controller, Names::ATTR_NAME_DRIVES_PER_PORT, decimal(perPort));
}

void publishIdentityTexts(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    const _IDENTIFY_CONTROLLER& reply = *identify;
    if (reply.dwTotalStructureLength > VENDOR_AND_PRODUCT_LENGTH) {
        setUnlessEmpty(controller, Names::ATTR_NAME_CONTROLLER_VENDOR_ID, text(reply.sVendorID));
        setUnlessEmpty(controller, Names::ATTR_NAME_CONTROLLER_PRODUCT_ID, text(reply.sProductID));
    }
    if (reply.wFirmwareBuildNumber != 0)
        set(controller, Names::ATTR_NAME_FIRMWARE_BUILD, decimal(reply.wFirmwareBuildNumber));
    set(controller, Names::ATTR_NAME_HARDWARE_REVISION, hardwareRevision(reply.cMarketingRevision));
    setUnlessEmpty(controller, Names::ATTR_NAME_INACTIVE_FIRMWARE_REVISION, text(reply.sROMInactiveRev));
    const unsigned char first = static_cast<unsigned char>(reply.sFirmwareCompileTimeStamp[0]);
    // The stamp also needs a first byte from 1 to 127, so an empty stamp or one starting with a
    // high byte is skipped.
    if (reply.wOffsetToExtendedDrivePresentMap > COMPILE_STAMP_OFFSET && first >= 1 && first <= 127)
        set(controller, Names::ATTR_NAME_FIRMWARE_COMPILE_STAMP, text(reply.sFirmwareCompileTimeStamp));
}

void publishRevisions(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    set(controller, Names::ATTR_NAME_CPLD_REVISION, static_cast<unsigned char>(identify->bCPLDRevision));
    set(controller, Names::ATTR_NAME_CPU_REVISION, static_cast<unsigned char>(identify->bCPURev));
}

void publishDdffVersion(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    const std::string version(identify->sDDFFVersion, sizeof identify->sDDFFVersion);
    // The whole fixed field is compared, so it must equal one of the four strings exactly; any
    // other value leaves the attribute unset.
    if (version == "0101" || version == "0201")
        set(controller, Names::ATTR_NAME_DDFF_VERSION, Names::ATTR_VALUE_DDFF_VERSION_SAS_ONLY);
    else if (version == "0102" || version == "0202")
        set(controller, Names::ATTR_NAME_DDFF_VERSION, Names::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA);
}

} // namespace ControllerSections
} // namespace Operations
