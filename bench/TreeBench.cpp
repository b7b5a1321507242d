// A controller's tree at 1,000 and 10,000 drives: building it with AddDevice, copying it
// with CloneTree, writing its debug XML dump and taking it down when its last owner lets it
// go. Ten times the drives should take at most eleven times the processor time.
//
// The judged figures come from one section per process, as the tool builds, copies and dumps
// its tree once per run, and each section starts with the processor's caches holding none of
// its input, as the tool's do after discovery's other work. Otherwise the small tree, just
// built or run before, is read from the caches and the large one, which outgrows them, from
// memory, and the ratio measures the caches' size rather than the code. Those warm runs are
// printed beside, not judged; under callgrind only the repeated ones run, for their
// instruction counts.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "common/OutputStreamToBuffer.h"
#include "core/Device.h"
#include "core/ModRoot.h"
#include "core/VisitorDebugXML.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const unsigned SMALL = 1000;
const unsigned LARGE = 10000;
const unsigned ARRAYS = 4;
const double GOAL = 11;

// A device address record: sysfs path, device number and address, the other fields empty.
std::string driveRecord(unsigned number)
{
    std::vector<std::string> fields(27);
    fields[3] = "/sys/bench/drive" + std::to_string(number);
    fields[19] = std::to_string(number);
    fields[21] = std::to_string(number);
    std::string record = fields[0];
    for (size_t i = 1; i < fields.size(); ++i)
        record += "\r\n" + fields[i];
    return record;
}

PhysicalDriveMap driveMapWith(unsigned number)
{
    PhysicalDriveMap map(16);
    map.data()[number / 8] = static_cast<unsigned char>(1u << (number % 8));
    return map;
}

// The drives' address records, as discovery hands them over: made before the timing, which
// is of the tree and not of the benchmark's formatting.
std::vector<std::string> driveRecords(unsigned drives)
{
    std::vector<std::string> records;
    records.reserve(drives);
    for (unsigned i = 0; i < drives; ++i)
        records.push_back(driveRecord(i));
    return records;
}

// Arrays first, so that every drive goes in before them.
DevicePtr buildTree(const std::vector<std::string>& records)
{
    const unsigned drives = static_cast<unsigned>(records.size());
    DevicePtr root = (new Schema::ModRoot())->GetSharedThis();
    DevicePtr controller(new Schema::ArrayController("bench-controller", 0, 32, 65535, "BENCH"));
    root->AddDevice(controller);
    for (unsigned i = 0; i < ARRAYS; ++i) {
        LogicalDriveMap logical(4);
        logical.data()[0] = static_cast<unsigned char>(1u << i);
        controller->AddDevice(DevicePtr(new Schema::Array(static_cast<unsigned short>(i), logical, driveMapWith(i),
                                                          PhysicalDriveMap(16), PhysicalDriveMap(16),
                                                          PhysicalDriveMap(16), PhysicalDriveMap(16),
                                                          Schema::Array::LogicalDriveList(), 0, false)));
    }
    for (unsigned i = 0; i < drives; ++i)
        controller->AddDevice(
            DevicePtr(new Schema::PhysicalDrive(records[i], static_cast<unsigned short>(i), 0)));
    return root;
}

struct Timings {
    Bench::Times build;
    Bench::Times clone;
    Bench::Times dump;
    Bench::Times teardown;
};

// Repeated in this process (and counted under callgrind).
Timings measureRepeated(unsigned drives, int runs)
{
    Timings timings;
    const std::string size = "|" + std::to_string(drives) + " drives";
    const std::vector<std::string> records = driveRecords(drives);
    DevicePtr made; // released outside the timed runs
    const auto release = [&] { made = DevicePtr(); };
    timings.build = Bench::bestTimes("tree build" + size, runs, [&] { made = buildTree(records); }, release);
    const DevicePtr tree = buildTree(records);
    timings.clone = Bench::bestTimes("tree clone" + size, runs, [&] { made = Core::Device::CloneTree(tree); }, release);
    size_t dumped = 0;
    Common::shared_ptr<Common::OutputStream> output;
    timings.dump = Bench::bestTimes(
        "debug XML dump" + size, runs,
        [&] {
            Common::OutputStreamToBuffer* buffer = new Common::OutputStreamToBuffer();
            output = Common::shared_ptr<Common::OutputStream>(buffer);
            VisitorDebugXML(output).visit(*tree);
            dumped = buffer->size();
        },
        [&] { output = Common::shared_ptr<Common::OutputStream>(); });
    // Each run takes down a tree built untimed before it.
    DevicePtr doomed = buildTree(records);
    timings.teardown = Bench::bestTimes(
        "tree teardown" + size, runs, [&] { doomed = DevicePtr(); }, [&] { doomed = buildTree(records); });
    std::printf("%5u drives, repeated in one process: build %.4f s, clone %.4f s, dump %.4f s (%zu bytes), teardown %.4f s\n",
                drives, timings.build.processor, timings.clone.processor, timings.dump.processor, dumped,
                timings.teardown.processor);
    return timings;
}

// Reads and writes more memory than the processor's caches hold, so that none of what was
// made before is left in them.
void leaveCachesCold()
{
    std::vector<unsigned char> other(std::size_t(128) << 20, 1);
    unsigned sum = 0;
    for (std::size_t i = 0; i < other.size(); i += 64)
        sum += other[i];
    volatile unsigned keep = sum;
    (void)keep;
}

// One section, once, in this process: the child's side of measureFresh. The tree a copy or a
// dump works on is built first, untimed.
int runSection(const std::string& section, unsigned drives, bool cold)
{
    const std::vector<std::string> records = driveRecords(drives);
    DevicePtr tree = section == "build" ? DevicePtr() : buildTree(records);
    DevicePtr made;
    Common::shared_ptr<Common::OutputStream> output(new Common::OutputStreamToBuffer());
    std::function<void()> run;
    if (section == "build")
        run = [&] { made = buildTree(records); };
    else if (section == "clone")
        run = [&] { made = Core::Device::CloneTree(tree); };
    else if (section == "dump")
        run = [&] { VisitorDebugXML(output).visit(*tree); };
    else if (section == "teardown")
        run = [&] { tree = DevicePtr(); };
    else
        return 2;
    if (cold)
        leaveCachesCold();
    const Bench::Times times = Bench::bestTimes("", 1, run);
    std::printf("%.6f %.6f\n", times.processor, times.wall);
    return 0;
}

// The best of several runs of one section, each in a new process of this program.
Bench::Times freshTimes(const std::string& program, const char* section, unsigned drives, int runs, bool cold)
{
    Bench::Times best = {-1, -1};
    const std::string command =
        "'" + program + "' " + section + " " + std::to_string(drives) + (cold ? " cold" : " warm");
    for (int i = 0; i < runs; ++i) {
        FILE* child = popen(command.c_str(), "r");
        Bench::Times times = {-1, -1};
        const bool read = child && std::fscanf(child, "%lf %lf", &times.processor, &times.wall) == 2;
        if (child && pclose(child) == 0 && read && (best.processor < 0 || times.processor < best.processor))
            best = times;
    }
    if (best.processor < 0) {
        std::fprintf(stderr, "bench_tree: the %s run of %u drives failed\n", section, drives);
        std::exit(1);
    }
    return best;
}

Timings measureFresh(const std::string& program, unsigned drives, int runs, bool cold)
{
    Timings timings;
    timings.build = freshTimes(program, "build", drives, runs, cold);
    timings.clone = freshTimes(program, "clone", drives, runs, cold);
    timings.dump = freshTimes(program, "dump", drives, runs, cold);
    timings.teardown = freshTimes(program, "teardown", drives, runs, cold);
    std::printf("%5u drives, one run per process, %s caches: build %.4f s, clone %.4f s, dump %.4f s, teardown %.4f s; "
                "wall %.4f s, %.4f s, %.4f s, %.4f s\n",
                drives, cold ? "cold" : "warm", timings.build.processor, timings.clone.processor, timings.dump.processor,
                timings.teardown.processor, timings.build.wall, timings.clone.wall, timings.dump.wall,
                timings.teardown.wall);
    return timings;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4)
        return runSection(argv[1], static_cast<unsigned>(std::atoi(argv[2])), std::string(argv[3]) == "cold");
    const Timings smallRepeated = measureRepeated(SMALL, 20);
    const Timings largeRepeated = measureRepeated(LARGE, 5);
    std::printf("repeated runs' ratios (not judged): build %.2f, clone %.2f, dump %.2f, teardown %.2f\n",
                largeRepeated.build.processor / smallRepeated.build.processor,
                largeRepeated.clone.processor / smallRepeated.clone.processor,
                largeRepeated.dump.processor / smallRepeated.dump.processor,
                largeRepeated.teardown.processor / smallRepeated.teardown.processor);
    if (RUNNING_ON_VALGRIND)
        return 0;
    // The shell popen starts has its own /proc/self/exe: name this program by its path.
    char* self = realpath("/proc/self/exe", nullptr);
    const std::string program = self ? self : argv[0];
    std::free(self);
    // As many runs at both sizes, so that both minimums are taken from as many draws.
    const int runs = 11;
    const Timings smallWarm = measureFresh(program, SMALL, runs, false);
    const Timings largeWarm = measureFresh(program, LARGE, runs, false);
    std::printf("warm caches' ratios (not judged): build %.2f, clone %.2f, dump %.2f, teardown %.2f\n",
                largeWarm.build.processor / smallWarm.build.processor,
                largeWarm.clone.processor / smallWarm.clone.processor,
                largeWarm.dump.processor / smallWarm.dump.processor,
                largeWarm.teardown.processor / smallWarm.teardown.processor);
    const Timings small = measureFresh(program, SMALL, runs, true);
    const Timings large = measureFresh(program, LARGE, runs, true);
    bool met = Bench::report("tree build, 10x the drives", large.build.processor, small.build.processor, GOAL);
    met = Bench::report("tree clone, 10x the drives", large.clone.processor, small.clone.processor, GOAL) && met;
    met = Bench::report("debug XML dump, 10x the drives", large.dump.processor, small.dump.processor, GOAL) && met;
    met = Bench::report("tree teardown, 10x the drives", large.teardown.processor, small.teardown.processor, GOAL) && met;
    std::printf("wall-clock ratios (not judged): build %.2f, clone %.2f, dump %.2f, teardown %.2f\n",
                large.build.wall / small.build.wall, large.clone.wall / small.clone.wall, large.dump.wall / small.dump.wall,
                large.teardown.wall / small.teardown.wall);
    return met ? 0 : 1;
}
