#pragma once

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "structures/PayloadByteOrder.h"

#include <cstdint>

// The controller commands that compute some request fields from members of their own before the
// template's send.

// Drive monitoring statistics of one drive: CDB byte 3 the selector, byte 4 the qualifier.
class SenseMNPStatistics : public SensePhysicalDriveCommand<SenseMNPStatisticsTrait, false> {
public:
    SenseMNPStatistics(std::uint16_t driveNumber, std::uint8_t selector, std::uint8_t qualifier);

protected:
    bool send(BMICDevice& device) override;

    std::uint8_t selector;
    std::uint8_t qualifier;
};

// The target of a per-volume cache command: the subcommand and the volume; the low byte of the
// index (CDB byte 1) is the cache volume page, 1.
void addressCacheVolume(std::uint32_t& target, Interface::SysMod::Command::BMICRequest& request,
                        std::uint32_t subcommand, std::uint16_t lun);

// A per-volume cache command, read or set as its base does.
template <typename Base>
class CacheVolumeCommand : public Base {
public:
    CacheVolumeCommand(std::uint32_t subcommand, std::uint16_t lun) : lun(lun), subcommand(subcommand) {}

protected:
    bool send(BMICDevice& device) override
    {
        addressCacheVolume(this->target, this->request, subcommand, lun);
        return Base::send(device);
    }

    std::uint16_t lun;
    std::uint32_t subcommand;
};

// A per-volume cache page.
typedef CacheVolumeCommand<SenseControllerCommand<SenseSSDCacheLUNTrait>> SenseControllerCacheConfigStatusBase;

class SenseControllerCacheConfigSettings : public SenseControllerCacheConfigStatusBase {
public:
    explicit SenseControllerCacheConfigSettings(std::uint16_t lun);
};

class SenseControllerCacheConfigStatistics : public SenseControllerCacheConfigStatusBase {
public:
    explicit SenseControllerCacheConfigStatistics(std::uint16_t lun);
};

class SenseControllerCacheRamInfo : public SenseControllerCacheConfigStatusBase {
public:
    SenseControllerCacheRamInfo();
};

// One read of the controller's debug log, into the caller's buffer, which must hold `length`
// bytes until execute returns. No size probe: the caller says how much it wants.
class SenseDebugLogInfo : public SenseControllerCommand<DebugLogParametersTrait> {
public:
    SenseDebugLogInfo(std::uint32_t selector, std::uint32_t function, std::uint32_t offset, void* buffer,
                      std::uint32_t length);

protected:
    bool send(BMICDevice& device) override;

    std::uint32_t selector;
    std::uint32_t function;
    std::uint32_t offset;
    void* buffer;
    std::uint32_t length;
};

// A performance-monitoring sample. Its records follow the header, one per logical and one per
// physical device of the controller; the conversion learns where they lie and how long they
// are, and the reader walks them with the layout it leaves.
class SamplePMSData : public SenseControllerCommand<SamplePMSDataTrait> {
public:
    // Target flags: every sample carries SAMPLE; RESET_COUNTERS and RAW_SAMPLES add to it.
    static constexpr std::uint32_t SAMPLE = 0x0C00;
    static constexpr std::uint32_t RESET_COUNTERS = 0x0100;
    static constexpr std::uint32_t RAW_SAMPLES = 0x0200;

    SamplePMSData(std::uint32_t flags, const PMSSampleLayout& layout);

    const PMSSampleLayout& getLayout() const { return layout; }

protected:
    bool send(BMICDevice& device) override;
    void decodePayload() override;

    std::uint32_t flags;
    std::uint32_t maxLogicalDevices;
    std::uint32_t maxPhysicalDevices;
    PMSSampleLayout layout;
};

class GetPowerMode : public SenseControllerCommand<GetPowerModeTrait> {
public:
    GetPowerMode();
};

class GetTotalBoardPower : public SenseControllerCommand<GetTotalBoardPowerTrait> {
public:
    GetTotalBoardPower();
};

// A cache volume configuration change.
typedef CacheVolumeCommand<SetControllerCommand<SetSSDCacheLUNTrait>> SetSSDCacheConfigBase;

class SetSSDCacheDestroy : public SetSSDCacheConfigBase {
public:
    SetSSDCacheDestroy(std::uint32_t subcommand, std::uint16_t lun);
};
