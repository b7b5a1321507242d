#pragma once

#include "core/transports/Transports.h"
#include "common/SharedPtr.h"

namespace Core {
class Device;
}

namespace Schema {

// The controller-command transport of a device below a controller. It holds nothing: every
// call goes to the parent's BMICDevice, so a call climbs the tree parent by parent until it
// reaches the array controller's own transport. Without a parent, or under a parent that
// takes no controller commands, the limits and transfer sizes read 0, sends fail and stores
// do nothing.
class BMICForwardDevice : public BMICDevice {
public:
    std::uint16_t getMaxLogicalDevices() override;
    std::uint16_t getMaxPhysicalDevices() override;
    bool sendBMIC(BmicCommand& command) override;
    std::uint32_t getTransferSize(const unsigned char& opcode) override;
    void setTransferSize(const unsigned char& opcode, const std::uint32_t& size) override;

private:
    // The parent, held for the length of one call: a command with retries may run while the
    // tree drops the parent, and the call must not outlive it.
    Common::shared_ptr<Core::Device> parentDevice();
    static BMICDevice* transportOf(const Common::shared_ptr<Core::Device>& device);
};

} // namespace Schema
