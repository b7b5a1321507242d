#pragma once

#include "core/AttributeValue.h"
#include "core/Device.h"

#include <cstdint>
#include <string>

// The redundant paths that controller replies describe for a box or a device: up to eight,
// numbered 0 to 7, each with its port and box.
namespace Operations {

const unsigned MULTI_PATHS = 8;

struct PathTable {
    std::uint8_t present;  // bit n: path n present
    std::uint8_t failed;   // bit n: path n failed
    std::uint8_t active;   // number of the active path
    char ports[MULTI_PATHS][2];
    std::uint8_t boxes[MULTI_PATHS];
};

// The bus-parameter and the physical-device replies name these fields alike.
template <typename Reply>
PathTable pathTableOf(const Reply& reply)
{
    const char* const ports[MULTI_PATHS] = {reply.sMultiPathPort1, reply.sMultiPathPort2, reply.sMultiPathPort3,
                                            reply.sMultiPathPort4, reply.sMultiPathPort5, reply.sMultiPathPort6,
                                            reply.sMultiPathPort7, reply.sMultiPathPort8};
    const std::uint8_t boxes[MULTI_PATHS] = {reply.bMultiPathBox1, reply.bMultiPathBox2, reply.bMultiPathBox3,
                                             reply.bMultiPathBox4, reply.bMultiPathBox5, reply.bMultiPathBox6,
                                             reply.bMultiPathBox7, reply.bMultiPathBox8};
    PathTable table = {reply.bRedundantPathPresentMap, reply.bRedundantPathFailureMap, reply.bActivePathNumber, {}, {}};
    for (unsigned n = 0; n < MULTI_PATHS; ++n) {
        table.ports[n][0] = ports[n][0];
        table.ports[n][1] = ports[n][1];
        table.boxes[n] = boxes[n];
    }
    return table;
}

// Whether either map names a path.
inline bool namesPaths(const PathTable& table)
{
    return (table.present | table.failed) != 0;
}

// How a path record is written: the port text as the two bytes whole (NUL bytes included) or
// up to the first NUL; with the device's bay or without.
struct PathRecordForm {
    bool wholePortField;
    const char* bay; // null: no bay entry
};

// One record per path that either map names, in path order, as a list value of attribute maps.
Core::AttributeValue pathList(const PathTable& table, const PathRecordForm& form);
// How many records pathList makes.
unsigned pathCount(const PathTable& table);

// The active path of a device on a controller that supports multiple paths, when its number is
// 0 to 7 and its bit is set in the present map. A number of 8 or more names no path.
struct ActivePath {
    bool present;
    std::string port;
    std::uint8_t box;
};
ActivePath activePath(const Core::Device& controller, const PathTable& table);

} // namespace Operations
