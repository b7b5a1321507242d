#pragma once

// What the structure dumpers share: running a command and recording its failure, converting a
// reply into its structure node, the annotation nodes, and the drives present in the tree.

#include "core/transports/Transports.h"
#include "common/CompoundValueList.h"
#include "common/CopyPtr.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/CommandStatusDump.h"
#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/engine/ReplyBytes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DiagnosticDump {

using DiagnosticTree::NodePtr;

const char* const INFORMATIONAL = Interface::DiagnosticMod::AttributeComposite::ATTR_VALUE_STATUS_INFORMATIONAL;
const char* const WARNING = Interface::DiagnosticMod::AttributeComposite::ATTR_VALUE_STATUS_WARNING;
const char* const CRITICAL = Interface::DiagnosticMod::AttributeComposite::ATTR_VALUE_STATUS_CRITICAL;

// Runs the command; when it fails, records its status under the structure's name and says so.
template <class Command, class Device>
bool executeOrRecord(Command& command, Device& device, const char* structure, const NodePtr& parent)
{
    if (command.execute(device))
        return true;
    dumpCommandStatus(command, structure, parent);
    return false;
}

// The structure node of a reply, appended to the parent and then filled by the converter.
template <class Payload>
NodePtr dumpReply(const char* structure, const Common::copy_ptr<Payload>& reply, const NodePtr& parent)
{
    const NodePtr node = DiagnosticTree::addStructure(parent, structure);
    Operations::ReadDeviceDiagnosticInfo::dumpStructure(structure, reply.get(), reply.byteSize(), node);
    return node;
}

// Runs the command and gives the structure node of its reply; when it fails, records its status
// under the structure's name instead and gives no node.
template <class Command, class Device>
NodePtr executeAndDump(Command& command, Device& device, const char* structure, const NodePtr& parent)
{
    if (!executeOrRecord(command, device, structure, parent))
        return NodePtr();
    return dumpReply(structure, command.getPayload(), parent);
}

// The member node of that name under a structure (detached when there is none).
NodePtr member(const NodePtr& structure, const char* name);

// The member nodes of a structure read in one pass, for a dump that annotates many of them: each
// is then found without walking the structure's members again. Gives what member() gives; read
// once the structure holds all the members asked for.
class Members {
public:
    explicit Members(const NodePtr& structure);
    NodePtr operator[](const char* name) const;

private:
    struct Named {
        const char* constant; // the name when held as a constant (no copy made), null otherwise
        std::string text;     // the name otherwise; empty for a child without a map or a name
        NodePtr node;
    };
    std::vector<Named> m_named; // in the structure's order
};

// One bit of a flag field and what it means when set.
struct BitMeaning {
    std::uint8_t bit;
    const char* value;
    const char* severity;
};

// A meaning (attribute name, value) of two constants, made once per thread and kept for its life:
// the many nodes annotated with it share it and, by its address, their whole maps. Known by the
// constants' addresses: never pass a text that does not live for the whole run.
const Core::AttributeValue& lastingMeaning(const char* name, const char* value);

// A bit node (8 bits wide) with a lasting meaning and an optional severity; nodes alike share
// one map.
NodePtr addLastingBit(const NodePtr& member, std::uint8_t bit, const Core::AttributeValue& lasting,
                      const char* severity = nullptr);

// A bit node for each row whose bit is set in the value, in the table's order.
template <std::size_t N>
void addSetBits(const NodePtr& member, std::uint64_t value, const char* name, const BitMeaning (&rows)[N])
{
    for (const BitMeaning& row : rows)
        if ((value >> row.bit & 1) != 0)
            addLastingBit(member, row.bit, lastingMeaning(name, row.value), row.severity);
}

// The same for a table read in many entries (a flag byte per drive): each row's meaning is
// looked up once, not once per entry.
template <std::size_t N>
class SetBits {
public:
    SetBits(const char* name, const BitMeaning (&rows)[N]) : m_rows(rows)
    {
        for (std::size_t row = 0; row < N; ++row)
            m_meanings[row] = &lastingMeaning(name, rows[row].value);
    }

    void add(const NodePtr& member, std::uint64_t value) const
    {
        for (std::size_t row = 0; row < N; ++row)
            if ((value >> m_rows[row].bit & 1) != 0)
                addLastingBit(member, m_rows[row].bit, *m_meanings[row], m_rows[row].severity);
    }

private:
    const BitMeaning (&m_rows)[N];
    const Core::AttributeValue* m_meanings[N];
};

// A bit node whose meaning depends on the bit's state; always added.
void addStateBit(const NodePtr& member, std::uint64_t value, std::uint8_t bit, const char* name, const char* setValue,
                 const char* setSeverity, const char* clearValue, const char* clearSeverity);

// A severity on the member node itself, its other keys kept.
void setSeverity(const NodePtr& member, const char* severity);

// An index node for entry `index`: with the association key of the device it is about, and
// with a meaning and its severity where the entry is a code.
NodePtr addIndex(const NodePtr& member, std::uint16_t index, const Core::AttributeMap* association,
                 const Core::AttributeValue* metaValue = nullptr, const char* severity = nullptr);
// An index node about the physical drive of that device number.
NodePtr addDriveIndex(const NodePtr& member, std::uint16_t index, std::uint16_t deviceNumber,
                      const char* severity = nullptr);
// An index node with a lasting meaning (a code table's, lastingMeaning's) and nothing else;
// nodes alike share one map.
NodePtr addLastingIndex(const NodePtr& member, std::uint16_t index, const Core::AttributeValue& lasting);
// An index node whose number is eight bits wide (module counts).
NodePtr addByteIndex(const NodePtr& member, std::uint8_t index, const Core::AttributeValue& metaValue);

// A bit node of a drive map: the drive's number (16 bits) and its association key, with a
// meaning where the dump gives the bit's state one.
NodePtr addDriveBit(const NodePtr& member, std::uint16_t bit, const Core::AttributeMap& association,
                    const Core::AttributeValue* metaValue = nullptr);

// A bit node whose number is 16 bits wide, with its meaning.
NodePtr addWideBit(const NodePtr& member, std::uint16_t bit, const Core::AttributeValue& metaValue);
// The same with a lasting meaning; nodes alike share one map.
NodePtr addLastingWideBit(const NodePtr& member, std::uint16_t bit, const Core::AttributeValue& lasting);

// A bit node of a drive map about the drive whose device number is the bit's.
NodePtr addDriveBit(const NodePtr& member, std::uint16_t bit);

// The association key of a physical drive, the same as makePhysicalDriveAssociation gives, held
// as a value: copied from one made once, which costs fewer allocations than building its keys.
Core::AttributeValue physicalDriveKey(std::uint16_t deviceNumber);

// A member appended by hand after the converted ones: "BYTE []" and the like with its size and
// offset as given and the value text.
NodePtr addMember(const NodePtr& structure, const char* type, const Core::AttributeValue& size,
                  const Core::AttributeValue& offset, const char* name, const std::string& value);

// The meanings of a table's byte codes, each made once per thread and kept (lasting, as above):
// a table repeats a few codes, and every dump of it repeats them again. The table is known by
// its name's address and its text function, so the name must be a constant as well.
class CodeMeanings {
public:
    typedef std::string (*Text)(const unsigned char& code);
    struct Table;
    CodeMeanings(const char* name, Text text) : m_name(name), m_text(text), m_table(nullptr) {}
    const Core::AttributeValue& of(std::uint8_t code);

private:
    const char* m_name;
    Text m_text;
    Table* m_table; // this thread's meanings of the table, found at the first code asked for
};

// The decimal text of a drive number, as drive-number attributes read.
std::string decimal(unsigned number);

// The drive-number texts of a list, asked by number: a drive is present when the list holds
// exactly the decimal text of its number.
class DriveNumbers {
public:
    explicit DriveNumbers(const CompoundValueList& texts);
    bool has(unsigned number) const { return m_numbers.count(number) != 0; }

private:
    std::set<unsigned> m_numbers; // the numbers whose decimal text the list holds
};

// The texts of `attribute` of every device of `kind` at or below the owning controller of the
// tree device that the transport is (none when it is none), without duplicates.
CompoundValueList presentDrives(BMICDevice& device, const char* kind, const char* attribute);

} // namespace DiagnosticDump
