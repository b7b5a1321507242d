#pragma once

// The meanings of a reply's flag and code members, written as tables. A table is a list of
// rows in the order their records are to be appended; a row names the member (its node name,
// its offset and width in the reply), the bit it tests, the meaning name, the meaning given when
// the bit is set and the one given when it is clear (each with its severity, either may be
// absent) and the condition under which the row applies. Steps that are not one bit (drive
// lists, code tables) stand in the table as rows of their own, so that one table keeps a whole
// structure's order.

#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/diagnostics/engine/ReplyBytes.h"

#include <cstddef>
#include <cstdint>

namespace Core {
class Device;
}

namespace FlagAnnotations {

using DiagnosticTree::NodePtr;

// What a row's condition and a step may look at besides the structure node.
struct Context {
    ReplyBytes reply;
    // The controller's maximum number of physical devices (0 where it does not matter).
    std::uint16_t maxPhysicalDevices = 0;
    // The device the reply is about; may be null.
    Core::Device* device = nullptr;
};

typedef bool (*Condition)(const Context& context);
typedef void (*Step)(const NodePtr& structure, const Context& context);

enum Form {
    BIT,         // a bit record for the bit's state that has a meaning (set, clear or both)
    MEMBER_META, // the set meaning (and severity) in the member node's own map, no child
    STEP,        // a step of its own, run at its place in the order
};

struct Row {
    Form form;
    const char* member;     // the member node's name (ATTR_NAME_NAME)
    std::uint16_t offset;   // the member's offset in the reply
    std::uint8_t width;     // its width in bytes (1 to 8)
    std::uint8_t bit;       // the bit tested, counted over the whole member
    const char* name;       // the meaning name
    const char* setValue;   // the meaning when the bit is set; null: no record then
    const char* setSeverity;
    const char* clearValue; // the meaning when the bit is clear; null: no record then
    const char* clearSeverity;
    Condition condition;    // null: the row always applies
    Step step;              // STEP rows only
};

// A bit whose set state has a meaning.
constexpr Row setBit(const char* member, std::uint16_t offset, std::uint8_t width, std::uint8_t bit, const char* name,
                     const char* value, const char* severity = nullptr, Condition condition = nullptr)
{
    return Row{BIT, member, offset, width, bit, name, value, severity, nullptr, nullptr, condition, nullptr};
}

// A bit that gives a record in both states, with a meaning (and severity) for each.
constexpr Row stateBit(const char* member, std::uint16_t offset, std::uint8_t width, std::uint8_t bit,
                       const char* name, const char* setValue, const char* clearValue,
                       Condition condition = nullptr, const char* setSeverity = nullptr,
                       const char* clearSeverity = nullptr)
{
    return Row{BIT, member, offset, width, bit, name, setValue, setSeverity, clearValue, clearSeverity, condition,
               nullptr};
}

// A meaning of the whole member, set in its own map when the condition holds.
constexpr Row memberMeta(const char* member, const char* name, const char* value, const char* severity,
                         Condition condition)
{
    return Row{MEMBER_META, member, 0, 0, 0, name, value, severity, nullptr, nullptr, condition, nullptr};
}

// A step of its own at this place of the order.
constexpr Row step(Step run, Condition condition = nullptr)
{
    return Row{STEP, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, condition, run};
}

// Applies the rows in their order to the members under the structure node. A member the
// structure lacks takes its records into a node that belongs to no tree; a member that the
// reply does not hold whole reads as 0.
void annotate(const NodePtr& structure, const Context& context, const Row* rows, std::size_t count);

template <std::size_t N>
void annotate(const NodePtr& structure, const Context& context, const Row (&rows)[N])
{
    annotate(structure, context, rows, N);
}

} // namespace FlagAnnotations
