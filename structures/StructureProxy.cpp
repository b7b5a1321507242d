/*
 * Lays a registered payload layout over a caller's buffer and converts single members between
 * bytes and text. Each constructor resolves the structure name to a registry index once; member
 * names then resolve through the registry's per-structure index, and each value goes through the
 * formatter registered under the member's stored type name, or through a shared byte-wise hex
 * formatter when none is. Every read or write is clipped by heldBytes to the part of the member
 * that lies inside the buffer. Only the constructor taking a non-const pointer allows writes.
 */
#include "structures/StructureProxy.h"

#include <algorithm>

#include "structures/StructureRegistry.h"
#include "structures/TypeProxyFactory.h"

namespace {

// Used both as the fallback formatter's name and as the type name getMemberInfo reports for a
// member with neither a proxy nor a registered layout.
const char* const unknownTypeName = "[unknown]";

// For types without a proxy of their own.
const TypeProxy& fallbackFormatter()
{
    // A function-local static, so one instance is built on first use and shared by every caller.
    static const HexTypeProxy proxy(unknownTypeName);
    return proxy;
}

// The formatter for a stored type name; `registered` keeps a registered one alive.
const TypeProxy& formatterFor(const char* typeName, Common::shared_ptr<TypeProxy>& registered)
{
    // The factory's proxy list is static, so a temporary factory sees every registered proxy.
    // Storing the result in `registered` keeps the returned reference valid while the caller holds
    // it; the fallback is static and needs no owner.
    registered = TypeProxyFactory().getTypeProxy(typeName);
    return registered ? *registered : fallbackFormatter();
}

// The element type of an array type name ("KEY_RECORD_WITH_STATUS []" -> "KEY_RECORD_WITH_STATUS").
std::string baseTypeName(const std::string& typeName)
{
    // A name without the suffix, such as "DWORD", is returned unchanged.
    const std::string arraySuffix = " []";
    if (typeName.find(arraySuffix) != std::string::npos)
        return typeName.substr(0, typeName.size() - arraySuffix.size());
    return typeName;
}

} // namespace

// An unknown name leaves m_index at -1, so getSize gives 0 and getMemberNames gives an empty list.
StructureProxy::StructureProxy(const std::string& structureName)
    : m_index(findStructure(structureName)), m_data(nullptr), m_writableData(nullptr), m_length(0)
{
}

// A null buffer forces the length to 0, so heldBytes reports no bytes for any member whatever
// length was passed.
StructureProxy::StructureProxy(const std::string& structureName, const void* data, std::uint32_t length)
    : m_index(findStructure(structureName)), m_data(static_cast<const unsigned char*>(data)),
      m_writableData(nullptr), m_length(data ? length : 0)
{
}

// Both pointers refer to the same buffer; reads always go through m_data.
StructureProxy::StructureProxy(const std::string& structureName, void* data, std::uint32_t length)
    : m_index(findStructure(structureName)), m_data(static_cast<const unsigned char*>(data)),
      m_writableData(static_cast<unsigned char*>(data)), m_length(data ? length : 0)
{
}

std::uint32_t StructureProxy::getSize() const
{
    // The size set by setStructureSize, not the length of the buffer.
    return isValid() ? structureInstances[m_index].size : 0;
}

Common::list<const char*> StructureProxy::getMemberNames() const
{
    Common::list<const char*> names;
    // Members are listed in the order they were registered. The pointers point into the static
    // member table.
    for (int member : membersOfStructure(m_index))
        names.push_back(memberInstances[member].memberName);
    return names;
}

void StructureProxy::getMemberInfo(const std::string& memberName, std::string& typeName, std::uint32_t& size,
                                   std::uint32_t& offset, bool& isStructure) const
{
    // An unknown structure also gives -1 here, because the registry rejects a negative structure
    // index.
    const int member = findMember(memberName);
    if (member >= 0)
        getMemberInfo(member, typeName, size, offset, isStructure);
}

void StructureProxy::getMemberInfo(int member, std::string& typeName, std::uint32_t& size, std::uint32_t& offset,
                                   bool& isStructure) const
{
    const MemberInstance& instance = memberInstances[member];
    // With no proxy registered under the exact stored name and no structure of the element's name,
    // "DWORD []" is reported as "[unknown]".
    const bool hasFormatter = static_cast<bool>(TypeProxyFactory().getTypeProxy(instance.typeName));
    isStructure = findStructure(baseTypeName(instance.typeName)) >= 0;
    typeName = hasFormatter || isStructure ? instance.typeName : unknownTypeName;
    size = instance.size;
    offset = instance.offset;
}

std::string StructureProxy::getMemberValue(const std::string& memberName) const
{
    const int member = findMember(memberName);
    if (member < 0)
        return std::string();
    Common::shared_ptr<TypeProxy> registered;
    // `registered` lives until the return, so the formatter outlives the conversion.
    return getMemberValue(member, memberFormatter(member, registered));
}

const TypeProxy& StructureProxy::memberFormatter(int member, Common::shared_ptr<TypeProxy>& registered)
{
    return formatterFor(memberInstances[member].typeName, registered);
}

std::string StructureProxy::getMemberValue(int member, const TypeProxy& formatter) const
{
    // A member that lies wholly outside the buffer is passed a null pointer; the formatters in
    // TypeProxy render that as empty text.
    const unsigned int held = heldBytes(member);
    std::string text;
    // The size passed is the number of held bytes, not the member's size, so a member cut off by
    // the buffer's end is rendered only in part.
    formatter.toString(held ? m_data + memberInstances[member].offset : nullptr, &held, text);
    return text;
}

void StructureProxy::setMemberValue(const std::string& memberName, const std::string& text)
{
    const int member = findMember(memberName);
    if (member < 0 || m_writableData == nullptr)
        return;
    const unsigned int held = heldBytes(member);
    // The member starts at or past the buffer's end.
    if (held == 0)
        return;
    Common::shared_ptr<TypeProxy> registered;
    const TypeProxy& formatter = formatterFor(memberInstances[member].typeName, registered);
    // Only the held bytes are written; a number formatter writes as many whole elements as fit in
    // them.
    formatter.fromString(m_writableData + memberInstances[member].offset, &held, text);
}

int StructureProxy::findMember(const std::string& memberName) const
{
    // The global qualifier calls the registry function rather than this member.
    return ::findMember(m_index, memberName);
}

std::uint32_t StructureProxy::heldBytes(int member) const
{
    const MemberInstance& instance = memberInstances[member];
    // Checking the offset first keeps the unsigned subtraction from wrapping. Example: with a
    // length of 1000, a member at offset 990 of size 16 holds 10 bytes.
    if (m_data == nullptr || instance.offset >= m_length)
        return 0;
    return std::min(instance.size, m_length - instance.offset);
}
