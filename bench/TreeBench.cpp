// A controller's tree at 1,000 and 10,000 drives: building it with AddDevice, copying it
// with CloneTree and writing its debug XML dump. Ten times the drives should take at most
// twelve times as long.
#include <cstdio>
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
};

Timings measure(unsigned drives, int runs)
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
    std::printf("%5u drives: build %.4f s, clone %.4f s, dump %.4f s (%zu bytes); wall %.4f s, %.4f s, %.4f s\n",
                drives, timings.build.processor, timings.clone.processor, timings.dump.processor, dumped,
                timings.build.wall, timings.clone.wall, timings.dump.wall);
    return timings;
}

} // namespace

int main()
{
    const Timings small = measure(SMALL, 20);
    const Timings large = measure(LARGE, 5);
    bool met = Bench::report("tree build, 10x the drives", large.build.processor, small.build.processor, 12);
    met = Bench::report("tree clone, 10x the drives", large.clone.processor, small.clone.processor, 12) && met;
    met = Bench::report("debug XML dump, 10x the drives", large.dump.processor, small.dump.processor, 12) && met;
    std::printf("wall-clock ratios (not judged): build %.2f, clone %.2f, dump %.2f\n",
                large.build.wall / small.build.wall, large.clone.wall / small.clone.wall, large.dump.wall / small.dump.wall);
    return met ? 0 : 1;
}
