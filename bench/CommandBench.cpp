// The tool's own processor time per command, through the whole stack: command class,
// transport, reply cache, operating-system layer, down to the emulated kernel (whose share is
// included). Each figure is the median over many rounds of a batch of sends. Prints the
// figures against the budget and always ends with 0: it informs, it does not gate.

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/InquiryCommands.h"
#include "commands/transports/CommandCache.h"
#include "commands/transports/TransportInstallation.h"
#include "common/Clock.h"
#include "emulator/kernel/EmulatedMachine.h"
#include "emulator/kernel/ScriptedTarget.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A median above this prints OVER, but main still returns 0.
const double BUDGET_MICROSECONDS = 50.0;
// 200 rounds × 100 sends gives 20,000 timed sends for each case.
const int ROUNDS = 200;
const int BATCH = 100;

const std::string NODE = "/dev/tciss/c0d0";
const std::string PCI = "/sys/devices/pci0000:00/0000:05:00.0";

// Both devices share the node and PCI path and differ only in address, kind and device number.
std::string record(const std::string& address, const std::string& kind, const std::string& number)
{
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_SYSFS_PATH] = PCI;
    fields[DeviceAddress::FIELD_NODE] = NODE;
    fields[DeviceAddress::FIELD_DEVICE_NUMBER] = number;
    fields[DeviceAddress::FIELD_ACCESS_CODE] = "0";
    fields[DeviceAddress::FIELD_ADDRESS] = address;
    fields[DeviceAddress::FIELD_KIND] = kind;
    return JoinDeviceAddress(fields);
}

// Only the reply's length matters here; every byte holds the same value.
Emu::ScsiReply dataReply(std::size_t length)
{
    Emu::ScsiReply reply;
    reply.data.assign(length, 0x5A);
    return reply;
}

// Median processor microseconds of one send, over rounds of a batch each.
double medianMicroseconds(Emu::Kernel& kernel, const std::function<void()>& send)
{
    // Each round adds its total divided by BATCH, so a round of 100 sends taking 2,300 µs adds
    // 23.0; after sorting, index 100 of the 200 values is taken, the upper median.
    std::vector<double> perSend;
    for (int round = 0; round < ROUNDS; ++round) {
        // Each round starts with an empty kernel log rather than one grown by every earlier send.
        kernel.clearLog();
        const long long start = Common::Clock::current().processorMicroseconds();
        for (int index = 0; index < BATCH; ++index)
            send();
        perSend.push_back(static_cast<double>(Common::Clock::current().processorMicroseconds() - start) / BATCH);
    }
    std::sort(perSend.begin(), perSend.end());
    return perSend[perSend.size() / 2];
}

} // namespace

int main()
{
    // mkdtemp replaces the X's in place; on failure the benchmark still returns 0, because it
    // informs rather than gates.
    char directory[] = "/tmp/qvbench.XXXXXX";
    if (!mkdtemp(directory)) {
        std::perror("mkdtemp");
        return 0;
    }
    // The platform and transports are scoped on top of the emulated machine, so commands reach its
    // kernel; they come down in reverse order when main ends.
    Emu::EmulatedMachine machine(directory);
    Platform::ScopedPlatform platform(machine.platform());
    Transports::ScopedCommandTransports transports;

    auto controllerTarget = std::make_shared<Emu::ScriptedTarget>();
    // The controller target answers one BMIC request with 512 bytes and one SCSI request with 96,
    // the size of inquiryData.
    controllerTarget->onBmic(0x11, dataReply(512)).onScsi("", {0x12}, dataReply(96));
    machine.kernel().addNode(NODE, Emu::NodeKind::LegacyController, controllerTarget);

    const std::string controllerRecord = record("CISS:0000000000000000", "ARRAY_CONTROLLER", "");
    Schema::ArrayController controller(controllerRecord, 0, 32, 128, "C0");
    Schema::PhysicalDrive drive(record("CISS:0000000000000501", "PHYSICAL_DRIVE", "5"), 5, 0);

    auto identify = [&controller](bool bypass) {
        SenseControllerCommand<IdentifyControllerTrait> command;
        command.setBypassCache(bypass);
        command.execute(controller);
    };
    std::uint8_t inquiryData[96];
    // The two cache-on cases send the same identify, one served from the reply cache and one
    // bypassing it, so the gap between them is the cache's saving.
    const struct {
        const char* name;
        bool cacheOn;
        std::function<void()> send;
    } cases[] = {
        {"BMIC identify controller", false, [&] { identify(false); }},
        {"SCSI inquiry", false, [&] { SCSIIdentify(inquiryData, 96).execute(drive); }},
        {"cached read (identify from the reply cache)", true, [&] { identify(false); }},
        {"uncached read (identify bypassing the cache)", true, [&] { identify(true); }},
    };
    std::printf("Processor time per command, median of %d rounds of %d sends (budget %.0f us)\n", ROUNDS, BATCH,
                BUDGET_MICROSECONDS);
    for (const auto& benchCase : cases) {
        // The cache is reset for every case so none inherits another's state, and is enabled, with
        // an entry for the controller's record, only where cacheOn asks.
        CommandCache::reset();
        if (benchCase.cacheOn) {
            CommandCache::setEnabled(true);
            CommandCache::setDeviceDefaultEnabled(true);
            CommandCache::createDeviceEntry(controllerRecord);
        }
        benchCase.send(); // the first send learns sizes and fills the cache
        const double micro = medianMicroseconds(machine.kernel(), benchCase.send);
        std::printf("  %-46s %8.2f us  %s\n", benchCase.name, micro, micro <= BUDGET_MICROSECONDS ? "within" : "OVER");
    }
    // The directory is removed only if it is empty; the result is not checked.
    rmdir(directory);
    return 0;
}
