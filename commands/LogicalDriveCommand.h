#pragma once

#include "commands/BmicPayloadCommand.h"
#include "commands/BmicTrait.h"

#include <cstdint>

// Controller commands addressed to one logical drive: its number is the whole index (CDB bytes 1
// and 9) and the target is 0. The size probe runs only on controllers beyond the regular device
// counts, and there it is always followed by the final send. Only the direction classes below
// are built.
template <typename Trait>
class LogicalDriveCommand : public BmicPayloadCommand<Trait> {
public:
    typedef typename Trait::Payload Payload;

    ~LogicalDriveCommand() override = 0;

    std::uint16_t getLogicalDrive() const { return logicalDrive; }

protected:
    LogicalDriveCommand(std::uint32_t direction, std::uint16_t logicalDrive, std::uint32_t blockCount)
        : BmicPayloadCommand<Trait>(direction), logicalDrive(logicalDrive)
    {
        this->blockCount = blockCount;
    }
    LogicalDriveCommand(std::uint32_t direction, std::uint16_t logicalDrive, std::uint32_t blockCount,
                        const Common::copy_ptr<Payload>& payload)
        : BmicPayloadCommand<Trait>(direction, payload), logicalDrive(logicalDrive)
    {
        this->blockCount = blockCount;
    }

    bool send(BMICDevice& device) override
    {
        Interface::SysMod::Command::BMICRequest& request = this->request;
        request.opcode = Trait::opcode;
        request.index = logicalDrive;
        request.target = 0;
        request.direction = this->direction;
        request.data = nullptr;
        request.dataLength = 0;
        return this->sendPayload(device);
    }

    bool wantsSizeProbe(BMICDevice& device) override
    {
        bool extended = device.getMaxLogicalDevices() > BMICDevice::REGULAR_MAX_LOGICAL_DEVICES
            || device.getMaxPhysicalDevices() > BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES;
        return Trait::hasSizeProbe && extended;
    }
    bool probeEndsSend() const override { return false; }

    std::uint16_t logicalDrive;
};

template <typename Trait>
LogicalDriveCommand<Trait>::~LogicalDriveCommand() = default;

template <typename Trait>
class SenseLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    typedef typename Trait::Payload Payload;

    explicit SenseLogicalDriveCommand(std::uint16_t logicalDrive, std::uint32_t blockCount = 0)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::DIRECTION_IN, logicalDrive, blockCount)
    {
    }
    SenseLogicalDriveCommand(std::uint16_t logicalDrive, std::uint32_t blockCount, const Common::copy_ptr<Payload>& payload)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::DIRECTION_IN, logicalDrive, blockCount, payload)
    {
    }

protected:
    void decodePayload() override { this->convertPayload(FROM_CONTROLLER); }
};

template <typename Trait>
class SetLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    typedef typename Trait::Payload Payload;

    explicit SetLogicalDriveCommand(std::uint16_t logicalDrive, std::uint32_t blockCount = 0)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::DIRECTION_OUT, logicalDrive, blockCount)
    {
    }
    SetLogicalDriveCommand(std::uint16_t logicalDrive, std::uint32_t blockCount, const Common::copy_ptr<Payload>& payload)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::DIRECTION_OUT, logicalDrive, blockCount, payload)
    {
    }

protected:
    void encodePayload() override { this->convertPayload(TO_CONTROLLER); }
};

template <typename Trait>
class NoTransferLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    explicit NoTransferLogicalDriveCommand(std::uint16_t logicalDrive, std::uint32_t blockCount = 0)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::DIRECTION_NONE, logicalDrive, blockCount)
    {
    }
};
