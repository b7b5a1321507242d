#pragma once

#include <memory>
#include <string>

#include "core/transports/Transports.h"
#include "common/Map.h"
#include "sysmod/requests/DeviceAddress.h"

// The transport parts of the device kinds that the operating system reaches directly. Each
// parses its device's address record when it is made and hands every command's request, with
// that parsed record and the command's cache mode, to the installed transport route
// (sysmod/requests/TransportRoute.h), then judges how it ended by its family's rule; copies
// (device clones) share the parsed record and keep any learnt state.
namespace Schema {

// An array controller's own controller-command transport, with its device limits and the
// transfer size learnt per opcode.
class ConcreteBMICDevice : public BMICDevice {
public:
    ConcreteBMICDevice(const std::string& address, const unsigned short& maxLogicalDevices,
                       const unsigned short& maxPhysicalDevices);

    std::uint16_t getMaxLogicalDevices() override;
    std::uint16_t getMaxPhysicalDevices() override;
    bool sendBMIC(BmicCommand& command) override;
    // An opcode never set reads as 0, and is remembered with 0.
    std::uint32_t getTransferSize(const unsigned char& opcode) override;
    void setTransferSize(const unsigned char& opcode, const std::uint32_t& size) override;

    std::string getAddress() const;

private:
    std::shared_ptr<const ParsedDeviceAddress> m_address; // shared by every clone of the device
    unsigned short m_maxLogicalDevices;
    unsigned short m_maxPhysicalDevices;
    Common::map<unsigned char, unsigned int> m_transferSizes;
};

class ConcreteSCSIDevice : public SCSIDevice {
public:
    explicit ConcreteSCSIDevice(const std::string& address);

    bool sendSCSI(ScsiCommand& command) override;
    bool rescan() override;
    bool isExpander() override;
    bool sendSMP(SMPCommand& command) override;

    std::string getAddress() const;

private:
    std::shared_ptr<const ParsedDeviceAddress> m_address; // shared by every clone of the device
};

class ConcreteATADevice : public ATADevice {
public:
    explicit ConcreteATADevice(const std::string& address);
    bool sendATA(ATACommand& command) override;

private:
    std::shared_ptr<const ParsedDeviceAddress> m_address; // shared by every clone of the device
};

class ConcreteCSMIDevice : public CSMIDevice {
public:
    explicit ConcreteCSMIDevice(const std::string& address);
    bool sendCSMI(const unsigned char& action) override;

private:
    std::shared_ptr<const ParsedDeviceAddress> m_address; // shared by every clone of the device
};

class ConcreteNVMEDevice : public NVMEDevice {
public:
    explicit ConcreteNVMEDevice(const std::string& address);
    bool sendNVMe(NVMECommand& command) override;

private:
    std::shared_ptr<const ParsedDeviceAddress> m_address; // shared by every clone of the device
};

class ConcreteLogicalIODevice : public LogicalIODevice {
public:
    explicit ConcreteLogicalIODevice(const std::string& address);
    bool sendLogicalIO(LogicalIOCommand& command) override;

private:
    std::shared_ptr<const ParsedDeviceAddress> m_address; // shared by every clone of the device
};

} // namespace Schema
