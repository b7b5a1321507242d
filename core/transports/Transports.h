#pragma once

// The transports a device kind can offer, one per command family. A device kind inherits the ones
// it supports next to its device base; an operation reaches a family through a dynamic cast of
// the device to the interface (an empty result: the kind cannot take those commands).

#include <cstdint>

class BmicCommand;
class ScsiCommand;
class SMPCommand;
class ATACommand;
class NVMECommand;
class LogicalIOCommand;

// Controller (BMIC) commands.
class BMICDevice {
public:
    // A controller beyond these counts reports per-drive data in the extended forms of its replies.
    static constexpr std::uint16_t REGULAR_MAX_LOGICAL_DEVICES = 32;
    static constexpr std::uint16_t REGULAR_MAX_PHYSICAL_DEVICES = 128;

    virtual std::uint16_t getMaxLogicalDevices() = 0;
    virtual std::uint16_t getMaxPhysicalDevices() = 0;
    // One attempt of the command's request; true when it reached the controller and its SCSI
    // status is 0. The command decides success from the status fields.
    virtual bool sendBMIC(BmicCommand& command) = 0;
    // The reply size remembered per opcode for this controller (devices below a controller share
    // their controller's); 0 when none was set.
    virtual std::uint32_t getTransferSize(const unsigned char& opcode) = 0;
    virtual void setTransferSize(const unsigned char& opcode, const std::uint32_t& size) = 0;
    virtual ~BMICDevice();
};

// SCSI commands, SMP frames and bus rescans.
class SCSIDevice {
public:
    virtual bool sendSCSI(ScsiCommand& command) = 0;
    virtual bool rescan() = 0;
    virtual ~SCSIDevice();
    // Whether the device is an expander that SMP frames can reach.
    virtual bool isExpander() = 0;
    virtual bool sendSMP(SMPCommand& command) = 0;
};

class ATADevice {
public:
    virtual bool sendATA(ATACommand& command) = 0;
    virtual ~ATADevice();
};

class CSMIDevice {
public:
    // A non-zero action pauses the device's background activity, zero resumes it.
    virtual bool sendCSMI(const unsigned char& action) = 0;
    virtual ~CSMIDevice();
};

class NVMEDevice {
public:
    virtual bool sendNVMe(NVMECommand& command) = 0;
    virtual ~NVMEDevice();
};

// Block reads and writes of a logical drive.
class LogicalIODevice {
public:
    virtual bool sendLogicalIO(LogicalIOCommand& command) = 0;
    virtual ~LogicalIODevice();
};
