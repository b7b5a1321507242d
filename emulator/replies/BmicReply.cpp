/*
 * Builds controller replies whose layout comes from the structure registry. A constructor sizes a
 * zeroed byte buffer from registeredSize. Each setter or get then resolves a member path to an
 * offset and width through field, and reads or writes through the Bytes helpers. field caches
 * every path's result per structure behind one mutex; on a miss it calls locate, which walks the
 * registry one dot-separated step at a time. An unknown structure, member or index, or a misused
 * field, ends the process through builderFault instead of returning an error.
 */
#include "emulator/replies/BmicReply.h"

#include "emulator/replies/ByteFields.h"
#include "structures/StructureProxy.h"
#include "structures/StructureRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace Emu {

namespace {

void ensureRegistry()
{
    // call_once runs the registry initialization exactly once, even when several threads build
    // their first replies at the same time; the others wait until it has finished.
    static std::once_flag once;
    std::call_once(once, [] { Interface::CommandMod::initialize(false); });
}

[[noreturn]] void builderFault(const std::string& structure, const std::string& what)
{
    // The message is flushed before abort, which ends the process without running exit handlers.
    std::fprintf(stderr, "emulated reply %s: %s\n", structure.c_str(), what.c_str());
    std::fflush(stderr);
    std::abort();
}

// Bytes of one element of an array type ("WORD []"), or of the whole type.
uint32_t elementSize(const std::string& type)
{
    // Only these exact names count as basic types; any other name is sized as a registered
    // structure. For example "DWORD" gives 4 and a nested structure type gives its registered
    // size.
    static const struct {
        const char* name;
        uint32_t size;
    } basic[] = {{"BYTE", 1}, {"WORD", 2}, {"DWORD", 4}, {"QWORD", 8}, {"RESERVED", 1}, {"char", 1}, {"CHAR", 1}};
    for (const auto& kind : basic)
        if (type == kind.name)
            return kind.size;
    return StructureProxy(type).getSize();
}

std::string baseType(const std::string& type)
{
    // Only a strict suffix is removed, so "WORD []" becomes "WORD", while a bare " []" is returned
    // unchanged.
    const std::string suffix = " []";
    return type.size() > suffix.size() && type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0
               ? type.substr(0, type.size() - suffix.size())
               : type;
}

// One step of a path: "name" or "name[index]".
struct Step {
    std::string name;
    bool indexed = false;
    unsigned long index = 0;
};

// "pbBigDrivePresentMap[3]" gives that name with index 3. "a[]" fails because the brackets hold
// nothing, "[3]" fails on its empty name, and "a[x]" fails the digit check.
bool parseStep(const std::string& text, Step& step)
{
    const size_t open = text.find('[');
    step.name = text.substr(0, open);
    // Without a bracket only a non-empty name is needed; the empty step of "a..b" or of a trailing
    // dot fails here.
    if (open == std::string::npos)
        return !step.name.empty();
    if (text.empty() || text.back() != ']' || open + 2 >= text.size())
        return false;
    char* end = nullptr;
    const std::string digits = text.substr(open + 1, text.size() - open - 2);
    step.index = std::strtoul(digits.c_str(), &end, 10);
    step.indexed = true;
    // The digit check rejects text that strtoul alone would accept, such as "-1", "+2" or " 3".
    return !step.name.empty() && end != nullptr && *end == '\0' && digits.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

size_t registeredSize(const std::string& structure)
{
    ensureRegistry();
    const StructureProxy proxy(structure);
    if (!proxy.isValid())
        builderFault(structure, "the structure registry has no such structure");
    return proxy.getSize();
}

BmicReply::BmicReply(const std::string& structure) : BmicReply(structure, 0)
{
}

BmicReply::BmicReply(const std::string& structure, size_t size)
    : m_structure(structure), m_fixedSize(registeredSize(structure)),
      m_bytes(size > m_fixedSize ? size : m_fixedSize, 0)
{
}

BmicReply::Field BmicReply::field(const std::string& path) const
{
    // The registry never changes, and replies are built by the thousand from a few hundred
    // paths: each path is walked once per structure.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unordered_map<std::string, Field>> found;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto structure = found.find(m_structure);
        if (structure != found.end()) {
            const auto known = structure->second.find(path);
            if (known != structure->second.end())
                return known->second;
        }
    }
    // The lock is released while locate runs, so two threads may compute the same path. emplace
    // keeps the first result stored, and both results are equal because the registry does not
    // change.
    const Field located = locate(path);
    std::lock_guard<std::mutex> lock(mutex);
    found[m_structure].emplace(path, located);
    return located;
}

BmicReply::Field BmicReply::locate(const std::string& path) const
{
    // Offsets add up over the steps. For "internalPortInfo[1].sPhysicalPort" the result is the
    // offset of internalPortInfo, plus one element size of its type, plus the offset of
    // sPhysicalPort within that type; the size is that of sPhysicalPort. An array member named
    // without an index keeps the whole array's size.
    std::string within = m_structure;
    uint32_t offset = 0;
    uint32_t size = static_cast<uint32_t>(m_fixedSize);
    size_t start = 0;
    // An empty path, or one that ends in a dot, reaches parseStep with an empty step and faults
    // instead of naming the whole structure.
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        Step step;
        if (!parseStep(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start), step))
            builderFault(m_structure, "malformed member path \"" + path + "\"");
        // A negative index means the name is not a member of the current structure.
        const int member = findMember(findStructure(within), step.name);
        if (member < 0)
            builderFault(m_structure, "no member \"" + step.name + "\" in " + within + " (path \"" + path + "\")");
        const std::string type = memberInstances[member].typeName;
        const uint32_t memberSize = memberInstances[member].size;
        const uint32_t memberOffset = memberInstances[member].offset;
        offset += memberOffset;
        size = memberSize;
        if (step.indexed) {
            const uint32_t element = elementSize(baseType(type));
            // A zero element size would make the division fail. Otherwise a 32-byte WORD array
            // accepts indices 0 to 15.
            if (element == 0 || step.index >= memberSize / element)
                builderFault(m_structure, "index out of \"" + step.name + "\" (path \"" + path + "\")");
            offset += static_cast<uint32_t>(step.index) * element;
            size = element;
        }
        // The next step looks among the members of this member's type, with any array suffix
        // removed.
        within = baseType(type);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return Field{offset, size};
}

BmicReply& BmicReply::set(const std::string& path, uint64_t value)
{
    const Field f = field(path);
    // putLe writes exactly the field's width, so setting 0x12345 in a 2-byte field stores 45 23.
    if (f.size > 8)
        builderFault(m_structure, "\"" + path + "\" is not a number field");
    Bytes::putLe(m_bytes, f.offset, value, f.size);
    return *this;
}

BmicReply& BmicReply::setText(const std::string& path, const std::string& text, char pad)
{
    const Field f = field(path);
    Bytes::putText(m_bytes, f.offset, f.size, text, pad);
    return *this;
}

BmicReply& BmicReply::setBit(const std::string& path, unsigned bit, bool on)
{
    const Field f = field(path);
    // Bits past the first byte are allowed as long as they stay inside the field: bit 9 of a DWORD
    // is bit 1 of its second byte.
    if (bit >= 8 * f.size)
        builderFault(m_structure, "bit " + std::to_string(bit) + " is outside \"" + path + "\"");
    Bytes::setBit(m_bytes, f.offset, bit, on);
    return *this;
}

BmicReply& BmicReply::setBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const Field f = field(path);
    // The input is cut to the field, so a longer vector never spills into the next member; a
    // shorter one leaves the rest of the field as it was.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + (bytes.size() < f.size ? bytes.size() : f.size));
    Bytes::putBytes(m_bytes, f.offset, cut);
    return *this;
}

BmicReply& BmicReply::setAt(size_t offset, const std::vector<uint8_t>& bytes)
{
    // There is no field check here; putBytes drops whatever reaches past the end of the reply.
    Bytes::putBytes(m_bytes, offset, bytes);
    return *this;
}

uint64_t BmicReply::get(const std::string& path) const
{
    const Field f = field(path);
    // A field wider than 8 bytes reads back only its first 8 bytes.
    return Bytes::getLe(m_bytes, f.offset, f.size);
}

} // namespace Emu
