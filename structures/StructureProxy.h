#pragma once

// A registered payload layout laid over a buffer: lists the structure's members, tells each
// member's type, size and offset, and renders a member's bytes as text. Only the bytes the buffer
// actually holds are read or written; a name the registry does not know gives an empty view.

#include <cstdint>
#include <string>

#include "common/List.h"
#include "common/SharedPtr.h"

class TypeProxy;

class StructureProxy {
public:
    // The layout alone, without a buffer.
    explicit StructureProxy(const std::string& structureName);
    // A read-only view of `length` bytes.
    StructureProxy(const std::string& structureName, const void* data, std::uint32_t length);
    // A view whose members can also be written.
    StructureProxy(const std::string& structureName, void* data, std::uint32_t length);

    bool isValid() const { return m_index >= 0; }
    std::uint32_t getSize() const;

    // The registry's own member names, in offset order.
    Common::list<const char*> getMemberNames() const;

    // Leaves the outputs untouched when the structure has no such member. The type name is
    // "[unknown]" for a type that has neither a proxy nor a registered layout.
    void getMemberInfo(const std::string& memberName, std::string& typeName, std::uint32_t& size,
                       std::uint32_t& offset, bool& isStructure) const;

    // Empty for an absent member; only the member's bytes within the buffer are rendered.
    std::string getMemberValue(const std::string& memberName) const;

    // Parses the text into the member; nothing for an absent member or a read-only view.
    void setMemberValue(const std::string& memberName, const std::string& text);

    // The same by registry member index, for callers that convert many buffers of one layout and
    // resolve names and formatters once: the index a member name resolves to (-1 when absent),
    // the formatter of a member's type (`registered` keeps a registered one alive), and the
    // member's text rendered with it. The index must come from memberIndex.
    int memberIndex(const std::string& memberName) const { return findMember(memberName); }
    void getMemberInfo(int member, std::string& typeName, std::uint32_t& size, std::uint32_t& offset,
                       bool& isStructure) const;
    static const TypeProxy& memberFormatter(int member, Common::shared_ptr<TypeProxy>& registered);
    std::string getMemberValue(int member, const TypeProxy& formatter) const;

private:
    int findMember(const std::string& memberName) const;
    // How many of the member's bytes the buffer holds.
    std::uint32_t heldBytes(int member) const;

    std::int32_t m_index;
    const unsigned char* m_data;
    unsigned char* m_writableData;
    std::uint32_t m_length;
};
