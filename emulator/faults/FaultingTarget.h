#pragma once

#include "emulator/faults/DeviceNames.h"
#include "emulator/faults/FaultEngine.h"
#include "emulator/faults/VirtualClock.h"
#include "emulator/kernel/Target.h"

#include <functional>
#include <memory>

namespace Emu {

// What a fault may do to the machine beyond one reply: make devices go or come.
typedef std::function<void(const std::string& device, bool present)> PresenceChange;

// Stands before a node's target (or before nothing) and lets the fault rules see every request
// the node's driver decoded: a rule that fires answers instead of the device, or edits the
// device's answer, moves the virtual clock, or leaves a wait or a vanishing for after the call.
// Every command first takes the node's command time on the virtual clock, as a device's would.
class FaultingTarget : public Target {
public:
    struct Context {
        FaultEngine& engine;
        VirtualClock& clock;
        const DeviceNames& names;
        PresenceChange presence;
        const Model::CommandTimes& commandTimes;
    };

    FaultingTarget(std::shared_ptr<Target> inner, const NodeSpec& node, const Context& context)
        : m_inner(std::move(inner)), m_node(node), m_context(context), m_commandMs(context.commandTimes.of(node.role))
    {
    }

    bool scsi(const ScsiRequest& request, ScsiReply& reply) override;
    bool control(const ControlRequest& request, ControlReply& reply) override;
    bool smp(const SmpRequest& request, SmpReply& reply) override;
    bool nvme(const NvmeRequest& request, NvmeReply& reply) override;
    bool memory(uint64_t address, size_t length, std::vector<uint8_t>& bytes) override;

    const std::shared_ptr<Target>& inner() const { return m_inner; }

private:
    // Whether any rule is loaded: without one nothing can fire, and a request goes straight to
    // the device without its event (the device names) being built.
    bool armed() const;
    FaultEvent event(const std::vector<std::string>& devices) const;
    // Moves the clock, and leaves waits and vanishings for after the call; true when the
    // action is one of those (the device then answers as usual).
    // A hang waits no longer than the request's time-out in virtual time.
    bool sideEffect(const FaultEngine::Firing& firing, const std::vector<std::string>& devices, uint32_t timeoutMs);
    template <typename Reply, typename Device, typename Bytes, typename Status>
    bool offer(const FaultEvent& event, uint32_t timeoutMs, Reply& reply, Device device, Bytes bytes, Status status);

    std::shared_ptr<Target> m_inner;
    NodeSpec m_node;
    Context m_context;
    unsigned m_commandMs;
};

// The sense data of a check condition: fixed format (0x70) or descriptor format (0x72), with
// the information field when given.
std::vector<uint8_t> faultSense(const Model::FaultAction& action);
// Applies a short transfer, a set, a patch or a replace to reply bytes; false for any other action.
bool editReplyBytes(const Model::FaultAction& action, std::vector<uint8_t>& bytes);

} // namespace Emu
