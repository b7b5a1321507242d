/*
 * Defines the controller commands that set request fields from their own members. Each send
 * override writes the target, index or data fields and then hands on to its base's send, so those
 * fields are in place each time just before the transport sees them. The cache-volume helper
 * builds the target and index in one way for every per-volume cache command. SamplePMSData reads
 * the device counts from the transport in send, so decodePayload can lay out the records once the
 * reply is in.
 */
#include "commands/BmicLeafCommands.h"

#include "structures/ByteOrder.h"

namespace {

// The cache pages and the cache volume changes are told from the cache status by CDB byte 1.
const std::uint16_t CACHE_VOLUME_PAGE = 0x0001;

const std::uint32_t CACHE_SETTINGS = 0;
const std::uint32_t CACHE_STATISTICS = 1;
const std::uint32_t CACHE_RAM_INFORMATION = 3;

const std::uint32_t POWER_MODE_TARGET = 1;

// Samples whose records carry their own positions.
const std::uint32_t RECORD_OFFSETS_FLAG = 0x0400;

} // namespace

void addressCacheVolume(std::uint32_t& target, Interface::SysMod::Command::BMICRequest& request,
                        std::uint32_t subcommand, std::uint16_t lun)
{
    // The subcommand goes in the upper 16 bits and the volume in the lower 16: subcommand 1 with
    // volume 5 gives 0x00010005.
    target = (subcommand << 16) | lun;
    // Keeps the high byte of the index and sets the low byte to the cache volume page.
    request.index = static_cast<std::uint16_t>((request.index & 0xFF00) | CACHE_VOLUME_PAGE);
}

SenseMNPStatistics::SenseMNPStatistics(std::uint16_t driveNumber, std::uint8_t selector, std::uint8_t qualifier)
    : SensePhysicalDriveCommand<SenseMNPStatisticsTrait, false>(driveNumber), selector(selector),
      qualifier(qualifier)
{
}

bool SenseMNPStatistics::send(BMICDevice& device)
{
    // Keeps the target's top byte, puts the selector in bits 16 to 23 and the qualifier in bits 8
    // to 15, and clears the low byte: selector 2 with qualifier 3 gives 0x..020300.
    target = (target & 0xFF000000u) | (static_cast<std::uint32_t>(selector) << 16)
        | (static_cast<std::uint32_t>(qualifier) << 8);
    return SensePhysicalDriveCommand<SenseMNPStatisticsTrait, false>::send(device);
}

SenseControllerCacheConfigSettings::SenseControllerCacheConfigSettings(std::uint16_t lun)
    : SenseControllerCacheConfigStatusBase(CACHE_SETTINGS, lun)
{
}

SenseControllerCacheConfigStatistics::SenseControllerCacheConfigStatistics(std::uint16_t lun)
    : SenseControllerCacheConfigStatusBase(CACHE_STATISTICS, lun)
{
}

SenseControllerCacheRamInfo::SenseControllerCacheRamInfo()
    : SenseControllerCacheConfigStatusBase(CACHE_RAM_INFORMATION, 0)
{
}

SenseDebugLogInfo::SenseDebugLogInfo(std::uint32_t selector, std::uint32_t function, std::uint32_t offset,
                                     void* buffer, std::uint32_t length)
    : selector(selector), function(function), offset(offset), buffer(buffer), length(buffer ? length : 0)
{
}

bool SenseDebugLogInfo::send(BMICDevice& device)
{
    request.opcode = DebugLogParametersTrait::opcode;
    // The low byte of the function becomes the high byte of the index, and the low byte of the
    // selector becomes its low byte.
    request.index = static_cast<std::uint16_t>(((function & 0xFF) << 8) | (selector & 0xFF));
    request.target = Common::littleEndian32(offset);
    request.direction = Interface::SysMod::Command::DIRECTION_IN;
    request.data = buffer;
    request.dataLength = length;
    // Goes straight to the transport rather than through the template's send, so no size probe
    // runs and the template payload is never offered.
    return device.sendBMIC(*this);
}

SamplePMSData::SamplePMSData(std::uint32_t flags, const PMSSampleLayout& layout)
    : flags(flags), maxLogicalDevices(0), maxPhysicalDevices(0), layout(layout)
{
    target = flags;
}

bool SamplePMSData::send(BMICDevice& device)
{
    maxLogicalDevices = device.getMaxLogicalDevices();
    maxPhysicalDevices = device.getMaxPhysicalDevices();
    return SenseControllerCommand<SamplePMSDataTrait>::send(device);
}

void SamplePMSData::decodePayload()
{
    // Every flag set that includes SAMPLE (0x0C00) also has the 0x0400 record-offsets bit. The
    // device counts are narrowed to 16 bits.
    layout = convertPMSSample(payload.get(), payload.byteSize(), (flags & RECORD_OFFSETS_FLAG) != 0,
                              static_cast<std::uint16_t>(maxLogicalDevices),
                              static_cast<std::uint16_t>(maxPhysicalDevices));
}

GetPowerMode::GetPowerMode()
{
    target = POWER_MODE_TARGET;
}

GetTotalBoardPower::GetTotalBoardPower() = default;

SetSSDCacheDestroy::SetSSDCacheDestroy(std::uint32_t subcommand, std::uint16_t lun)
    : SetSSDCacheConfigBase(subcommand, lun)
{
}
