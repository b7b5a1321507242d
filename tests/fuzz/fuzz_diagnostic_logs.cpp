// The diagnostic-log decoders: the performance-monitoring sample (conversion by version, then
// the tree of its records), the grouping of reserved-information areas with the presence map
// of an identify reply, and the drive workload logs. A selector byte picks the decoder.

#include "FuzzInput.h"

#include "core/AttributeSource.h"
#include "operations/diagnostics/ReadConfigurationData.h"
#include "operations/diagnostics/ReadPMSData.h"
#include "operations/diagnostics/ReadPhysicalDriveExtInfo.h"
#include "structures/PayloadByteOrder.h"

#include <string>

namespace {

void sample(FuzzSupport::FuzzInput& input)
{
    const bool offsets = (input.byte() & 1) != 0;
    const std::uint16_t logical = input.byte(), physical = input.byte();
    std::vector<std::uint8_t> reply = input.rest();
    const PMSSampleLayout layout = convertPMSSample(reply.data(), reply.size(), offsets, logical, physical);
    Operations::PMSSampleScope scope;
    scope.maxLogical = logical;
    scope.maxPhysical = physical;
    for (std::uint16_t n = 0; n < logical; ++n)
        scope.logicalNumbers.insert(std::to_string(n));
    for (std::uint16_t n = 0; n < physical; ++n)
        scope.physicalNumbers.insert(std::to_string(n));
    Operations::pmsSampleTree(reply.data(), reply.size(), layout, scope);
}

// Up to four areas of a size the input gives, grouped, then the presence map of what is left.
void areas(FuzzSupport::FuzzInput& input)
{
    Operations::RISGroups groups;
    const unsigned count = input.byte() % 5;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t blocks = input.byte() % 12;
        const std::vector<std::uint8_t> bytes = input.take(blocks * 512);
        if (Operations::hasRISMark(bytes.data(), bytes.size()))
            groups.addArea(static_cast<std::uint16_t>(i), std::string(bytes.begin(), bytes.end()));
        else
            groups.addUnlocated(static_cast<std::uint16_t>(i));
    }
    groups.tree();
    const std::uint16_t maxPhysical = static_cast<std::uint16_t>(input.byte() << 8 | input.byte());
    const std::vector<std::uint8_t> identify = input.rest();
    Operations::presentDeviceNumbers(identify.data(), identify.size(), maxPhysical);
}

void workload(FuzzSupport::FuzzInput& input)
{
    const std::vector<std::uint8_t> log = input.rest();
    Operations::WorkloadLogFigures figures;
    Core::AttributeSource drive;
    if (Operations::decodeWorkloadLog(log.data(), log.size(), figures))
        Operations::publishWorkloadFigures(drive, figures);
    if (Operations::decodeDeviceStatistics(log.data(), log.size(), figures))
        Operations::publishWorkloadFigures(drive, figures);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::FuzzInput input(data, size);
    switch (input.byte() % 3) {
    case 0:
        sample(input);
        break;
    case 1:
        areas(input);
        break;
    default:
        workload(input);
        break;
    }
    return 0;
}
