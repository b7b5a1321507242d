#pragma once

#include "commands/BmicPayloadCommand.h"
#include "commands/BmicTrait.h"

#include <cstdint>

// Controller commands addressed to the controller: a 32-bit target (CDB bytes 2-5) and the high
// byte of the index (CDB byte 9). The low byte of the index stays as a leaf left it (0 by
// default). Only the direction classes below are built.
template <typename Trait>
class ControllerCommand : public BmicPayloadCommand<Trait> {
public:
    typedef typename Trait::Payload Payload;

    ~ControllerCommand() override = 0;

    void setTarget(const std::uint32_t& value) { target = value; }
    void setIndexHigh(const std::uint8_t& value) { indexHigh = value; }

protected:
    explicit ControllerCommand(std::uint32_t direction)
        : BmicPayloadCommand<Trait>(direction), target(0), indexHigh(0)
    {
    }
    ControllerCommand(std::uint32_t direction, const Common::copy_ptr<Payload>& payload)
        : BmicPayloadCommand<Trait>(direction, payload), target(0), indexHigh(0)
    {
    }

    bool send(BMICDevice& device) override
    {
        Interface::SysMod::Command::BMICRequest& request = this->request;
        request.opcode = Trait::opcode;
        request.index = static_cast<std::uint16_t>((request.index & 0x00FF) | (indexHigh << 8));
        request.target = target;
        request.direction = this->direction;
        request.data = nullptr;
        request.dataLength = 0;
        return this->sendPayload(device);
    }

    bool wantsSizeProbe(BMICDevice&) override { return Trait::hasSizeProbe; }
    bool probeEndsSend() const override { return true; }

    std::uint32_t target;
    std::uint8_t indexHigh;
};

template <typename Trait>
ControllerCommand<Trait>::~ControllerCommand() = default;

// Reads a reply; it is in host order once execute returns.
template <typename Trait>
class SenseControllerCommand : public ControllerCommand<Trait> {
public:
    typedef typename Trait::Payload Payload;

    SenseControllerCommand() : ControllerCommand<Trait>(Interface::SysMod::Command::DIRECTION_IN) {}
    explicit SenseControllerCommand(const Common::copy_ptr<Payload>& payload)
        : ControllerCommand<Trait>(Interface::SysMod::Command::DIRECTION_IN, payload)
    {
    }

protected:
    void decodePayload() override { this->convertPayload(FROM_CONTROLLER); }
};

// Sends the payload, converted to the controller's order (and left so).
template <typename Trait>
class SetControllerCommand : public ControllerCommand<Trait> {
public:
    typedef typename Trait::Payload Payload;

    SetControllerCommand() : ControllerCommand<Trait>(Interface::SysMod::Command::DIRECTION_OUT) {}
    explicit SetControllerCommand(const Common::copy_ptr<Payload>& payload)
        : ControllerCommand<Trait>(Interface::SysMod::Command::DIRECTION_OUT, payload)
    {
    }

protected:
    void encodePayload() override { this->convertPayload(TO_CONTROLLER); }
};

// Sends no data; the zero-filled payload it holds is never offered.
template <typename Trait>
class NoTransferControllerCommand : public ControllerCommand<Trait> {
public:
    NoTransferControllerCommand() : ControllerCommand<Trait>(Interface::SysMod::Command::DIRECTION_NONE) {}
};

// A physical drive's number travels as its low byte in CDB byte 2 and its high byte in CDB byte 9.
inline std::uint32_t physicalDriveTarget(std::uint16_t driveNumber)
{
    return static_cast<std::uint32_t>(driveNumber & 0x00FF) << 24;
}

inline std::uint8_t physicalDriveIndexHigh(std::uint16_t driveNumber)
{
    return static_cast<std::uint8_t>(driveNumber >> 8);
}

// The flag names the command's use at its call sites; it changes nothing that is sent.
template <typename Trait, bool IDENTIFY = false>
class SensePhysicalDriveCommand : public SenseControllerCommand<Trait> {
public:
    explicit SensePhysicalDriveCommand(std::uint16_t driveNumber)
    {
        this->target = physicalDriveTarget(driveNumber);
        this->indexHigh = physicalDriveIndexHigh(driveNumber);
    }
};

template <typename Trait, bool IDENTIFY = false>
class SetPhysicalDriveCommand : public SetControllerCommand<Trait> {
public:
    typedef typename Trait::Payload Payload;

    explicit SetPhysicalDriveCommand(std::uint16_t driveNumber) { address(driveNumber); }
    SetPhysicalDriveCommand(std::uint16_t driveNumber, const Common::copy_ptr<Payload>& payload)
        : SetControllerCommand<Trait>(payload)
    {
        address(driveNumber);
    }

private:
    void address(std::uint16_t driveNumber)
    {
        this->target = physicalDriveTarget(driveNumber);
        this->indexHigh = physicalDriveIndexHigh(driveNumber);
    }
};

// One page of the encryption sense command: the page number is the target.
template <typename Base, typename Trait, std::uint32_t PAGE>
class SenseEncryptionClass : public Base {
public:
    static constexpr std::uint32_t page = PAGE;

protected:
    bool send(BMICDevice& device) override
    {
        this->target = PAGE;
        return Base::send(device);
    }
};
