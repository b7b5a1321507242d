/*
 * Turns a drive's total-block attribute into a nominal block count and picks a location hint for
 * drives on one controller model. getNominalCapacity works only from attributes already on the
 * drive. It first tries a fixed table keyed on the exact decimal text of the total, then computes
 * the size in 1000-based units and re-expresses it in 1024-based ones. getLocationHint reads the
 * controller name and the drive's box and bay attributes.
 */
#include "operations/info/PhysicalDriveNominalCapacity.h"

#include "common/NumberParsing.h"
#include "identity/ControllerNames.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

const double DEFAULT_BLOCK_SIZE = 512;
const char* const HINT_CONTROLLER = Controller::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE;

// Reported block counts of drives whose nominal size the computation would not give.
const std::map<std::string, std::string>& nominalBlocksTable()
{
    // Keys are compared as text, so they match only the exact decimal string stored as the
    // total-blocks attribute.
    static const std::map<std::string, std::string> table = {
        {"644700", "675840"},         {"636508", "675840"},         {"1091000", "1126400"},
        {"1082808", "1126400"},       {"2051000", "2202010"},       {"2042808", "2202010"},
        {"4110000", "4404020"},       {"8386000", "9017758"},       {"8380080", "9017758"},
        {"8377808", "9017758"},       {"8371888", "9017758"},       {"17765332", "19084088"},
        {"17765308", "19084088"},     {"71132960", "75497478"},     {"117210240", "125829120"},
        {"117231408", "125829120"},   {"143374738", "150994948"},   {"234441648", "251658240"},
        {"286749488", "306184198"},   {"292968750", "314572800"},   {"312581808", "335544320"},
        {"488397168", "524288000"},   {"585937500", "629145600"},   {"585929308", "629145600"},
        {"781250000", "838860800"},   {"879097968", "943718400"},   {"976773168", "1048576000"},
        {"1172123568", "1258291200"}, {"1465149168", "1572864000"}, {"1953525168", "2147483648"},
        {"3907029168", "4294967296"}, {"5860533168", "6442450944"}, {"7814037168", "8589934592"},
    };
    return table;
}

// The decimal size cut, not rounded, after the first digit behind the point.
std::string oneDecimal(double value)
{
    char text[400];
    // %f prints six decimals; erasing from two places past the point keeps one, so 51.234567
    // becomes "51.2" with no rounding.
    std::snprintf(text, sizeof text, "%f", value);
    std::string cut(text);
    const std::string::size_type point = cut.find('.');
    if (point != std::string::npos && point + 2 < cut.size())
        cut.erase(point + 2);
    return cut;
}

} // namespace

double parseDouble(const std::string& text)
{
    // No end pointer is checked, so a leading numeric prefix is used ("12x" gives 12) and text
    // with no number gives 0.
    return std::strtod(text.c_str(), nullptr);
}

std::string getNominalCapacity(Core::Device& drive)
{
    if (!drive.HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS))
        return std::string();
    const std::string total = drive.GetAttributeString(Drive::ATTR_NAME_TOTAL_BLOCKS);
    const auto known = nominalBlocksTable().find(total);
    if (known != nominalBlocksTable().end())
        return known->second;
    // The block size attribute is parsed as 16 bits; without one, 512 is assumed.
    const double blockSize = drive.HasAttribute(Drive::ATTR_NAME_BLOCK_SIZE)
        ? static_cast<double>(ToNumber<std::uint16_t>(drive.GetAttributeString(Drive::ATTR_NAME_BLOCK_SIZE)))
        : DEFAULT_BLOCK_SIZE;
    double size = parseDouble(total) * blockSize;
    // A zero block size would divide by zero below, so it yields empty text.
    if (blockSize == 0 || !std::isfinite(size))
        return std::string();
    unsigned units = 0;
    // For example, 100000000 blocks of 512 bytes are 51200000000 bytes; three divisions leave 51.2
    // with units 3, and 51.2 * 1024^3 / 512 then gives 107374182.4 blocks.
    for (; size >= 1000; ++units)
        size /= 1000;
    double nominal = parseDouble(oneDecimal(size));
    for (unsigned i = 0; i < units; ++i)
        nominal *= 1024;
    const double blocks = nominal / blockSize;
    // A negative count or one beyond 64 bits is no drive's; converting it would be undefined.
    if (!(blocks >= 0 && blocks < 18446744073709551616.0))
        return std::string();
    const std::uint64_t n = static_cast<std::uint64_t>(blocks);
    // Truncates to 107374182, drops the last digit to 107374180 and adds 10, giving 107374190; a
    // count already ending in 0 still gains 10.
    return std::to_string(n - n % 10 + 10);
}

std::string getLocationHint(const Common::shared_ptr<Core::Device>& controller, Core::Device& drive)
{
    const char* hint = Drive::ATTR_VALUE_LOCATION_HINT_NONE;
    if (!controller || !controller->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_NAME, HINT_CONTROLLER))
        return hint;
    // Box and bay are compared as text, so only the exact strings "0", "6" and "7" select a hint;
    // a missing attribute or any other bay gives NONE.
    if (!drive.HasAttribute(Drive::ATTR_NAME_BOX) || !drive.HasAttribute(Drive::ATTR_NAME_BAY))
        return hint;
    if (drive.GetAttributeString(Drive::ATTR_NAME_BOX) != "0")
        return hint;
    const std::string bay = drive.GetAttributeString(Drive::ATTR_NAME_BAY);
    if (bay == "6")
        hint = Drive::ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY;
    else if (bay == "7")
        hint = Drive::ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY;
    return hint;
}

} // namespace Operations
