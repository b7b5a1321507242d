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

// A logical-drive command that moves its payload one way: a sense reads it, in host order once
// execute returns; a set sends it, converted to the controller's order (and left so).
template <typename Trait, std::uint32_t DIRECTION>
class TransferLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    typedef typename Trait::Payload Payload;

    explicit TransferLogicalDriveCommand(std::uint16_t logicalDrive, std::uint32_t blockCount = 0)
        : LogicalDriveCommand<Trait>(DIRECTION, logicalDrive, blockCount)
    {
    }
    TransferLogicalDriveCommand(std::uint16_t logicalDrive, std::uint32_t blockCount,
                                const Common::copy_ptr<Payload>& payload)
        : LogicalDriveCommand<Trait>(DIRECTION, logicalDrive, blockCount, payload)
    {
    }

protected:
    void encodePayload() override
    {
        if (DIRECTION == Interface::SysMod::Command::DIRECTION_OUT)
            this->convertPayload(TO_CONTROLLER);
    }
    void decodePayload() override
    {
        if (DIRECTION == Interface::SysMod::Command::DIRECTION_IN)
            this->convertPayload(FROM_CONTROLLER);
    }
};

template <typename Trait>
using SenseLogicalDriveCommand = TransferLogicalDriveCommand<Trait, Interface::SysMod::Command::DIRECTION_IN>;
template <typename Trait>
using SetLogicalDriveCommand = TransferLogicalDriveCommand<Trait, Interface::SysMod::Command::DIRECTION_OUT>;

template <typename Trait>
class NoTransferLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    explicit NoTransferLogicalDriveCommand(std::uint16_t logicalDrive, std::uint32_t blockCount = 0)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::DIRECTION_NONE, logicalDrive, blockCount)
    {
    }
};
