// The association phase of a re-enumeration over a whole machine, on a machine and on one ten
// times its size (scripts/bench.sh writes it with bench/scale_machine.py): discovery first, with
// what the controller and array reads publish staged as the control tests stage it, then only
// the associations are made again, from the root. Ten times the devices should cost at most
// twelve times as much. For comparison it also times every association operation performed by
// name on every device, the per-device searches the phase's index replaces.
//
// It only prints its figures: a phase takes milliseconds, the small tree stays in the processor's
// caches and the large one does not, so the time ratio runs above the instructions' ratio. The
// instruction counts (bench/instructions.py, which scripts/bench.sh runs) show whether the work
// grows linearly.
//
//     bench_associations MACHINE.json MACHINE-x10.json [RUNS]
#include <cstdio>
#include <string>

#include "bench/BenchTiming.h"
#include "tests/operations/control/machines/AssociationStaging.h"
#include "tests/operations/discovery/DeviceStaging.h"
#include "tests/operations/discovery/DiscoveryServer.h"

namespace {

int runs = 3;
const double TARGET = 12.0;

struct Figures {
    double phase = -1;
    double byName = -1;
    unsigned devices = 0;
    std::string problems;
};

unsigned countDevices(Core::Device& device)
{
    unsigned count = 1;
    for (Core::DeviceList::iterator child = device.ChildrenBegin(); child != device.ChildrenEnd(); ++child)
        count += countDevices(**child);
    return count;
}

Figures measure(const std::string& machine, const std::string& size)
{
    Figures figures;
    DiscoveryTest::DiscoveryServer server(machine);
    if (!server.started()) {
        figures.problems = server.error();
        return figures;
    }
    DiscoveryTest::ScopedReportDiscovery operations;
    figures.problems = DiscoveryTest::discoverDevices(server) + ControlTest::stageAssociationInputs(server);
    figures.devices = countDevices(*server.root());
    for (int run = 0; run < Bench::runs(runs); ++run) {
        Bench::keepBest(figures.phase, Bench::processSeconds("association phase|" + size, [&] {
                            figures.problems += ControlTest::associateTree(server);
                        }));
        Bench::keepBest(figures.byName, Bench::processSeconds("by name on every device|" + size, [&] {
                            Core::OperationReturnList ignored;
                            server.root()->ClearAssociations(ignored, true);
                            ControlTest::associateByName(*server.root());
                        }));
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (!Bench::machinePairArguments(argc, argv, "bench_associations", runs))
        return 2;
    const Figures small = measure(argv[1], "machine");
    const Figures large = measure(argv[2], "x10");
    for (const Figures* figures : {&small, &large}) {
        if (!figures->problems.empty()) {
            const std::string first = figures->problems.substr(0, figures->problems.find('\n'));
            std::fprintf(stderr, "bench_associations: %s\n", first.c_str());
            return 1;
        }
    }
    std::printf("devices: %u and %u\n", small.devices, large.devices);
    Bench::report("association phase, x10 devices", large.phase, small.phase, TARGET);
    Bench::report("by name on every device, x10", large.byName, small.byName, TARGET);
    return 0;
}
