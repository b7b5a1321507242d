#pragma once

#include "emulator/kernel/CommandLog.h"
#include "emulator/kernel/DeviceRequests.h"
#include "emulator/kernel/Target.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Emu {

// One call of a driver: the node's target and the log entry the driver fills.
struct Call {
    const std::string& node;
    Target* target;               // null: nothing stands behind the node
    LogEntry& entry;
};

// The request-decoding half of a kernel driver, one per node kind. It reads the caller's
// block by its own offsets, asks the target, and writes back only where the layout says.
class Driver {
public:
    virtual ~Driver() = default;
    virtual const char* name() const = 0;
    // The kernel's result: 0 or more, or -errno.
    virtual int ioctl(Call& call, unsigned long request, void* argument) = 0;
    virtual long long seekRead(Call&, uint64_t, void*, size_t) { return -EINVAL; }
    virtual int mapCopy(Call&, uint64_t, void*, size_t) { return -ENODEV; }
};

// Steps the drivers share.
namespace Exchange {

// A reply to fill, cleared, from storage the calling thread keeps: its buffers outlive the
// request, so a reply of some KiB costs no allocation per request once the thread has had one
// as large. A request made while another's reply is held (a kernel call from inside a target)
// gets storage of its own.
class HeldScsiReply {
public:
    HeldScsiReply();
    ~HeldScsiReply();
    HeldScsiReply(const HeldScsiReply&) = delete;
    HeldScsiReply& operator=(const HeldScsiReply&) = delete;

    ScsiReply& get() { return *m_reply; }

private:
    ScsiReply* m_reply;
};

// Logs the request, asks the target, and answers an unhandled one as a device would:
// a controller command status 4 where the carrier has one, else CHECK CONDITION 5/20/00.
// The answer goes into reply, which comes cleared.
void scsi(Call& call, const ScsiRequest& request, bool carrierHasCommandStatus, ScsiReply& reply);
// Logs the request and asks the target; an unhandled request is logged as such.
bool control(Call& call, const ControlRequest& request, ControlReply& reply);
SmpReply smp(Call& call, const SmpRequest& request);

// The fixed-format sense of a check condition.
std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq);

} // namespace Exchange

std::unique_ptr<Driver> makeLegacyControllerDriver(); // tciss nodes
std::unique_ptr<Driver> makeScsiGenericDriver();      // sg nodes
std::unique_ptr<Driver> makeBsgDriver();
std::unique_ptr<Driver> makeBlockDriver();
std::unique_ptr<Driver> makeAacDriver();
std::unique_ptr<Driver> makeCsmiDriver();
std::unique_ptr<Driver> makeNvmeDriver();
std::unique_ptr<Driver> makeMemoryDriver();

} // namespace Emu
