// A whole machine's discovery over the emulated server, down to drives, enclosures and logical
// drives, then the controllers' re-enumeration over the tree they found and the report's walk and
// renderings over that tree: on a machine and on one ten times its size (scripts/bench.sh writes
// it with bench/scale_machine.py). The controllers' information is staged as the discovery tests
// stage it. Ten times the devices should take at most twelve times as long; the device counts
// show that the larger tree holds ten times the devices.
//
//     bench_discovery MACHINE.json MACHINE-x10.json [RUNS]
#include <cstdio>
#include <map>
#include <string>

#include "bench/BenchTiming.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/library/SDLGlobals.h"
#include "tests/operations/discovery/DeviceStaging.h"
#include "tests/operations/discovery/DiscoveryServer.h"

namespace {

int runs = 3;
const double TARGET = 12.0;

typedef std::map<std::string, unsigned> KindCounts;

struct Figures {
    double discovery = -1;
    double again = -1;
    double report = -1;
    KindCounts kinds;
    std::string problems;
};

void countKinds(Core::Device& device, KindCounts& kinds)
{
    ++kinds[device.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE)];
    for (Core::DeviceList::iterator child = device.ChildrenBegin(); child != device.ChildrenEnd(); ++child)
        countKinds(**child, kinds);
}

// The controllers are listed: a re-enumeration from the root would find them anew without the
// staged information, and so without their drives.
std::string controllerIds(Core::Device& root)
{
    std::string ids;
    for (Core::DeviceList::iterator child = root.ChildrenBegin(); child != root.ChildrenEnd(); ++child)
        ids += (ids.empty() ? "" : ",") + (*child)->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID);
    return ids;
}

// Takes the progress as the report helper does, without a lock to take.
struct Progress : YLMSDL_PRIVATE::KRUStateReporter {
    bool UpdateState(int, unsigned, unsigned, const std::string&, unsigned, unsigned, const std::string&) override
    {
        return true;
    }
};

void reportOver(const Common::shared_ptr<Core::Device>& root)
{
    YLMSDL_PRIVATE::ScopedLibraryState state(root);
    YLMSDL_PRIVATE::CReportGenerator& generator = YLMSDL_PRIVATE::SDLGlobals.m_report.m_generator;
    Progress progress;
    generator.Generate(&progress, controllerIds(*root), false, false);
    for (int format = 0; format <= 3; ++format)
        generator.RenderReport(format);
}

void runOnce(const std::string& machine, const std::string& size, Figures& figures)
{
    DiscoveryTest::DiscoveryServer server(machine);
    if (!server.started()) {
        figures.problems = server.error();
        return;
    }
    DiscoveryTest::ScopedReportDiscovery operations;
    std::string failures;
    Bench::keepBest(figures.discovery, Bench::processSeconds("discovery|" + size, [&] {
                        failures = DiscoveryTest::discoverDevices(server);
                    }));
    Bench::keepBest(figures.again, Bench::processSeconds("re-enumeration|" + size, [&] {
                        failures += DiscoveryTest::stageDeviceDiscovery(server);
                    }));
    figures.kinds.clear();
    countKinds(*server.root(), figures.kinds);
    Bench::keepBest(figures.report,
                    Bench::processSeconds("report walk and renderings|" + size, [&] { reportOver(server.root()); }));
    if (!failures.empty())
        figures.problems = failures.substr(0, failures.find('\n'));
}

Figures measure(const std::string& machine, const std::string& size)
{
    Figures figures;
    for (int run = 0; run < Bench::runs(runs) && figures.problems.empty(); ++run)
        runOnce(machine, size, figures);
    return figures;
}

std::string shortKind(const std::string& kind)
{
    const std::string prefix = "ATTR_VALUE_TYPE_";
    return kind.compare(0, prefix.size(), prefix) == 0 ? kind.substr(prefix.size()) : kind;
}

void printKinds(const Figures& small, const Figures& large)
{
    std::printf("%-34s %10s %10s %7s\n", "devices found", "machine", "x10", "ratio");
    for (const auto& kind : large.kinds) {
        const KindCounts::const_iterator found = small.kinds.find(kind.first);
        const unsigned few = found == small.kinds.end() ? 0 : found->second;
        std::printf("  %-32s %10u %10u %7.2f\n", shortKind(kind.first).c_str(), few, kind.second,
                    few ? double(kind.second) / few : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!Bench::machinePairArguments(argc, argv, "bench_discovery", runs))
        return 2;
    const Figures small = measure(argv[1], "machine");
    const Figures large = measure(argv[2], "x10");
    for (const Figures* figures : {&small, &large}) {
        if (!figures->problems.empty()) {
            std::fprintf(stderr, "bench_discovery: %s\n", figures->problems.c_str());
            return 1;
        }
    }
    printKinds(small, large);
    bool met = Bench::report("discovery, x10 devices", large.discovery, small.discovery, TARGET);
    met = Bench::report("re-enumeration, x10 devices", large.again, small.again, TARGET) && met;
    met = Bench::report("report walk and renderings, x10", large.report, small.report, TARGET) && met;
    return met ? 0 : 1;
}
