/*
 * Puts the fault rules in front of a node's target. Each request first moves the virtual clock by
 * the node's command time. When any rule is loaded, the request becomes an event with its device
 * names and is offered to the engine. A delay, hang or presence change is handled by sideEffect
 * and the device still answers; other actions answer in place of the device or edit its reply
 * through editReplyBytes.
 */
#include "emulator/faults/FaultingTarget.h"

#include "emulator/faults/CallContext.h"
#include "structures/StructureProxy.h"

#include <cerrno>

namespace Emu {

namespace {

typedef Model::FaultAction Action;

const uint8_t CHECK_CONDITION = 0x02;
const uint16_t DID_TIME_OUT = 0x03;
// What a request without a time-out of its own waits before it times out.
const uint32_t CONTROL_TIMEOUT_MS = 30000;
// What the SCSI layer gives a request that names no time of its own.
const uint32_t DEFAULT_TIMEOUT_MS = 60000;

// Writes value little-endian and zero-extends bytes to fit: 0x1234 of size 2 at offset 4 on a
// 3-byte buffer grows it to 6 bytes and sets bytes 4 and 5 to 0x34 and 0x12.
void putAt(std::vector<uint8_t>& bytes, size_t offset, uint64_t value, size_t size)
{
    if (bytes.size() < offset + size)
        bytes.resize(offset + size, 0);
    for (size_t i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<uint8_t>(size - i > 8 ? 0 : value >> (8 * i));
}

void setMembers(const Action& action, std::vector<uint8_t>& bytes)
{
    // Each member name is split at its first dot into a structure and a member, whose size and
    // offset come from StructureProxy. A member reported with size 0 is skipped, and at most 8
    // bytes are written.
    for (const auto& member : action.set) {
        const size_t dot = member.first.find('.');
        std::string type;
        uint32_t size = 0;
        uint32_t offset = 0;
        bool structure = false;
        StructureProxy(member.first.substr(0, dot)).getMemberInfo(member.first.substr(dot + 1), type, size, offset, structure);
        if (size != 0)
            putAt(bytes, offset, member.second, size < 8 ? size : 8);
    }
}

// Requests carried by sg or bsg report a time-out as a host status; others fail with ETIMEDOUT.
bool timesOutQuietly(const ScsiRequest& request)
{
    return request.carrier == "sg" || request.carrier == "bsg";
}

} // namespace

std::vector<uint8_t> faultSense(const Action& a)
{
    std::vector<uint8_t> sense;
    if (a.descriptor) {
        sense = {0x72, static_cast<uint8_t>(a.senseKey & 0x0F), a.asc, a.ascq, 0, 0, 0, 0};
        if (a.information) {
            // Adds a 12-byte information descriptor: these 8 bytes, then the low 32 bits of the
            // information, most significant first. Byte 7 of the header, the additional length,
            // becomes 12.
            const std::vector<uint8_t> descriptor = {0x00, 0x0A, 0x80, 0, 0, 0, 0, 0};
            sense.insert(sense.end(), descriptor.begin(), descriptor.end());
            for (int shift = 24; shift >= 0; shift -= 8)
                sense.push_back(static_cast<uint8_t>(*a.information >> shift));
            sense[7] = 12;
        }
        return sense;
    }
    sense.assign(18, 0);
    // Fixed format is 18 bytes with additional length 10. 0xF0 is 0x70 with the valid bit set, and
    // the information goes big-endian into bytes 3 to 6, so 0x01020304 gives 01 02 03 04.
    sense[0] = a.information ? 0xF0 : 0x70;
    sense[2] = a.senseKey & 0x0F;
    sense[7] = 10;
    sense[12] = a.asc;
    sense[13] = a.ascq;
    if (a.information)
        for (int i = 0; i < 4; ++i)
            sense[3 + i] = static_cast<uint8_t>(*a.information >> (24 - 8 * i));
    return sense;
}

bool editReplyBytes(const Action& a, std::vector<uint8_t>& bytes)
{
    switch (a.kind) {
    case Action::Short:
        // A short transfer only truncates: a reply already no longer than the value is left as is.
        if (bytes.size() > a.value)
            bytes.resize(a.value);
        return true;
    case Action::Set:
        setMembers(a, bytes);
        return true;
    case Action::Patch:
        // A patch past the end zero-fills the gap first, so offset 10 with 2 bytes on a 4-byte
        // reply gives 12 bytes.
        if (bytes.size() < a.offset + a.bytes.size())
            bytes.resize(a.offset + a.bytes.size(), 0);
        std::copy(a.bytes.begin(), a.bytes.end(), bytes.begin() + a.offset);
        return true;
    case Action::Replace:
        bytes = a.bytes;
        return true;
    default:
        return false;
    }
}

bool FaultingTarget::armed() const
{
    return m_context.engine.ruleCount() != 0;
}

FaultEvent FaultingTarget::event(const std::vector<std::string>& devices) const
{
    FaultEvent e;
    const CallContext* call = CallContext::current();
    // Without a current call context, the event is an ioctl on this node with request 0, so
    // ioctl-only criteria can still match.
    e.op = call != nullptr ? call->op : "ioctl";
    e.node = call != nullptr ? call->node : m_node.path;
    e.request = call != nullptr ? call->request : 0;
    e.devices = devices;
    return e;
}

bool FaultingTarget::sideEffect(const FaultEngine::Firing& firing, const std::vector<std::string>& devices,
                                uint32_t timeoutMs)
{
    const Action& a = firing.action;
    CallContext* call = CallContext::current();
    switch (a.kind) {
    case Action::Delay:
        m_context.clock.advance(a.value);
        return true;
    case Action::Hang:
        if (a.until.empty()) {
            m_context.clock.advance(a.value);
        } else if (call != nullptr) {
            FaultEngine& engine = m_context.engine;
            const std::string tag = a.until;
            const uint64_t generation = firing.generation;
            VirtualClock& clock = m_context.clock;
            // A test releases its tags itself; a machine's hang until a cancel may find none
            // coming, and then ends with the request's time (no time: the kernel's default).
            const uint32_t bound = !a.untilCall ? 0 : timeoutMs != 0 ? timeoutMs : DEFAULT_TIMEOUT_MS;
            // Tag and generation are copied because the firing belongs to the caller and is gone
            // once it returns. The wait runs later, from the call's afterwards list.
            call->afterwards.push_back([&engine, &clock, tag, generation, bound] {
                engine.waitForRelease(tag, generation, bound, clock);
            });
        }
        return true;
    case Action::Vanish:
    case Action::Appear: {
        const std::string device = !a.device.empty() ? a.device : devices.empty() ? "" : devices.back();
        const bool present = a.kind == Action::Appear;
        PresenceChange change = m_context.presence;
        if (call != nullptr && change && !device.empty())
            call->afterwards.push_back([change, device, present] { change(device, present); });
        return true;
    }
    default:
        return false;
    }
}

bool FaultingTarget::scsi(const ScsiRequest& request, ScsiReply& reply)
{
    // The command time is taken before the armed check, so timing is the same with or without
    // rules.
    m_context.clock.advance(m_commandMs);
    if (!armed())
        return m_inner != nullptr && m_inner->scsi(request, reply);
    const std::vector<std::string> devices = m_context.names.ofRequest(m_node, request.address, request.via);
    FaultEvent e = event(devices);
    e.scsi = &request;
    const auto firing = m_context.engine.evaluate(e);
    auto device = [&] { return m_inner != nullptr && m_inner->scsi(request, reply); };
    // A true result from sideEffect means a delay, hang or presence change, and the device answers
    // normally.
    if (!firing || sideEffect(*firing, devices, request.timeoutMs))
        return device();
    const Action& a = firing->action;
    switch (a.kind) {
    case Action::Errno:
        reply = ScsiReply();
        reply.error = a.error;
        return true;
    case Action::Check:
        reply = ScsiReply();
        reply.status = CHECK_CONDITION;
        reply.sense = faultSense(a);
        return true;
    case Action::ScsiStatus:
        reply = ScsiReply();
        reply.status = static_cast<uint8_t>(a.value);
        return true;
    case Action::CommandStatus:
        // The device answers first. Only its command status is overwritten, and with withCheck the
        // status and sense become a check condition as well.
        device();
        reply.commandStatus = static_cast<uint16_t>(a.value);
        if (a.withCheck) {
            reply.status = CHECK_CONDITION;
            reply.sense = faultSense(a);
        }
        return true;
    case Action::Timeout:
        // A time-out costs the request's whole time on the virtual clock before the reply is
        // emptied.
        m_context.clock.advance(request.timeoutMs);
        reply = ScsiReply();
        if (timesOutQuietly(request))
            reply.hostStatus = DID_TIME_OUT;
        else
            reply.error = ETIMEDOUT;
        return true;
    default: {
        // Any other action lets the device answer and then edits its data. A replace counts as
        // answered even with no device behind. An action that editReplyBytes does not know leaves
        // the reply unchanged.
        const bool handled = device() || a.kind == Action::Replace;
        editReplyBytes(a, reply.data);
        return handled;
    }
    }
}

// A control, SMP or NVMe request: the device answers unless a rule fires; an errno or a
// time-out fails the call, a status or a byte edit changes the device's answer.
template <typename Reply, typename Device, typename Bytes, typename Status>
bool FaultingTarget::offer(const FaultEvent& e, uint32_t timeoutMs, Reply& reply, Device device, Bytes bytes,
                           Status status)
{
    const auto firing = m_context.engine.evaluate(e);
    if (!firing || sideEffect(*firing, e.devices, timeoutMs))
        return device();
    const Action& a = firing->action;
    // An errno or a time-out answers without the device; a time-out first moves the clock by the
    // time the caller passes.
    if (a.kind == Action::Errno || a.kind == Action::Timeout) {
        if (a.kind == Action::Timeout)
            m_context.clock.advance(timeoutMs);
        reply = Reply();
        reply.error = a.kind == Action::Errno ? a.error : ETIMEDOUT;
        return true;
    }
    const bool handled = device() || a.kind == Action::Replace;
    // The command status is written through the callback only after the device answered,
    // overwriting the device's value.
    if (a.kind == Action::CommandStatus)
        status(a.value);
    editReplyBytes(a, bytes());
    return handled;
}

bool FaultingTarget::control(const ControlRequest& request, ControlReply& reply)
{
    m_context.clock.advance(m_commandMs);
    if (!armed())
        return m_inner != nullptr && m_inner->control(request, reply);
    // A CSMI request also names the adapter its code maps to, so rules can match on it.
    const std::string adapter = request.name.compare(0, 5, "CSMI_") == 0 ? m_context.names.csmiAdapter(request.code) : "";
    std::vector<std::string> devices = m_context.names.ofNode(m_node);
    if (!adapter.empty())
        devices.push_back(adapter);
    FaultEvent e = event(devices);
    e.control = &request;
    return offer(
        e, CONTROL_TIMEOUT_MS, reply, [&] { return m_inner != nullptr && m_inner->control(request, reply); },
        [&]() -> std::vector<uint8_t>& { return reply.output; }, [&](unsigned value) { reply.returnCode = value; });
}

bool FaultingTarget::smp(const SmpRequest& request, SmpReply& reply)
{
    m_context.clock.advance(m_commandMs);
    if (!armed())
        return m_inner != nullptr && m_inner->smp(request, reply);
    FaultEvent e = event(m_context.names.ofRequest(m_node, request.address, request.via));
    e.smp = &request;
    return offer(
        e, CONTROL_TIMEOUT_MS, reply, [&] { return m_inner != nullptr && m_inner->smp(request, reply); },
        [&]() -> std::vector<uint8_t>& { return reply.frame; },
        [&](unsigned value) { reply.connectionStatus = static_cast<uint8_t>(value); });
}

bool FaultingTarget::nvme(const NvmeRequest& request, NvmeReply& reply)
{
    m_context.clock.advance(m_commandMs);
    if (!armed())
        return m_inner != nullptr && m_inner->nvme(request, reply);
    FaultEvent e = event(m_context.names.ofNode(m_node));
    e.nvme = &request;
    // NVMe passes the request's own time-out, while control and SMP requests take
    // CONTROL_TIMEOUT_MS.
    return offer(
        e, request.timeoutMs, reply, [&] { return m_inner != nullptr && m_inner->nvme(request, reply); },
        [&]() -> std::vector<uint8_t>& { return reply.data; },
        [&](unsigned value) { reply.status = static_cast<uint16_t>(value); });
}

bool FaultingTarget::memory(uint64_t address, size_t length, std::vector<uint8_t>& bytes)
{
    // Memory reads bypass the rules and take no command time.
    return m_inner != nullptr && m_inner->memory(address, length, bytes);
}

} // namespace Emu
