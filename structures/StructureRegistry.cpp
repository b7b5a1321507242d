/*
 * Keeps structures and members in fixed, append-only tables with running counts, and mirrors them
 * in hash maps so lookups do not scan. A structure must be registered before its members, and
 * setStructureSize can follow at any time. Every name is cut by storedName before it is stored or
 * looked up, so stored names and queries compare in the same form.
 */
#include "structures/StructureRegistry.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

StructureInstance structureInstances[maxStructureInstances];
std::int32_t structureInstanceCount = 0;
MemberInstance memberInstances[maxMemberInstances];
std::int32_t memberInstanceCount = 0;

namespace {

// One byte of the field is left for the terminating zero that copyName relies on.
constexpr std::size_t maxNameCharacters = registryNameLength - 1;

// The name as the registry stores it: up to the first zero byte, at most 63 characters.
std::string storedName(const std::string& name)
{
    // strlen stops at an embedded zero byte, so "AB\0C" is stored as "AB". A 70-character name
    // keeps only its first 63 characters.
    return std::string(name.c_str(), std::min(std::strlen(name.c_str()), maxNameCharacters));
}

// A name compares equal to a stored one only when it fits the field unshortened.
bool canMatchStoredName(const std::string& name)
{
    // Without this check, a 70-character query would be cut to 63 characters and match a different
    // stored name that has the same prefix.
    return std::strlen(name.c_str()) <= maxNameCharacters;
}

void copyName(char (&field)[registryNameLength], const std::string& name)
{
    // Zero-filling first keeps every stored name terminated.
    std::memset(field, 0, sizeof field);
    const std::string stored = storedName(name);
    std::memcpy(field, stored.data(), stored.size());
}

// Name lookups without rescanning the tables: each name maps to its first registration.
struct RegistryIndex {
    // Values are indices into the tables. membersByStructure and memberByName are indexed by
    // structure index; the member lists keep registration order.
    std::unordered_map<std::string, int> structureByName;
    std::vector<std::vector<int>> membersByStructure;
    std::vector<std::unordered_map<std::string, int>> memberByName;
};

RegistryIndex& registryIndex()
{
    // Built on first use, so it exists whichever static initialiser calls a registration function
    // first.
    static RegistryIndex index;
    return index;
}

} // namespace

void registerStructure(const std::string& name)
{
    if (structureInstanceCount >= maxStructureInstances)
        return;
    const int index = structureInstanceCount++;
    StructureInstance& instance = structureInstances[index];
    copyName(instance.name, name);
    instance.size = 0;

    RegistryIndex& lookup = registryIndex();
    // Keyed by the name in its stored form. emplace leaves an existing entry in place, so a
    // duplicate name keeps resolving to the first structure. The resizes give the new index its
    // empty entries before registerMember indexes them.
    lookup.structureByName.emplace(instance.name, index);
    lookup.membersByStructure.resize(structureInstanceCount);
    lookup.memberByName.resize(structureInstanceCount);
}

void registerMember(const std::string& structureName, const std::string& memberName,
                    const std::uint32_t& offset, const std::uint32_t& size, const std::string& typeName)
{
    // Lookup by name means that members of a duplicate-named structure attach to the first
    // structure of that name.
    const int structureIndex = findStructure(structureName);
    if (structureIndex < 0 || memberInstanceCount >= maxMemberInstances)
        return;
    const int index = memberInstanceCount++;
    MemberInstance& member = memberInstances[index];
    member.structureIndex = structureIndex;
    copyName(member.memberName, memberName);
    member.offset = offset;
    member.size = size;
    // "VT_WORD" becomes "WORD", while "char []" is stored as given.
    copyName(member.typeName, typeName.find("VT_") != std::string::npos ? typeName.substr(3) : typeName);

    RegistryIndex& lookup = registryIndex();
    // Registration order becomes the order of membersOfStructure. A duplicate member name is still
    // listed there, but findMember keeps finding the first.
    lookup.membersByStructure[structureIndex].push_back(index);
    lookup.memberByName[structureIndex].emplace(member.memberName, index);
}

void setStructureSize(const std::string& name, const std::uint32_t& size)
{
    const int index = findStructure(name);
    if (index >= 0)
        structureInstances[index].size = size;
}

int findStructure(const std::string& name)
{
    // A name too long to store is refused before it is cut.
    if (!canMatchStoredName(name))
        return -1;
    const RegistryIndex& lookup = registryIndex();
    const auto found = lookup.structureByName.find(storedName(name));
    return found == lookup.structureByName.end() ? -1 : found->second;
}

int findMember(int structureIndex, const std::string& memberName)
{
    const RegistryIndex& lookup = registryIndex();
    if (structureIndex < 0 || structureIndex >= static_cast<int>(lookup.memberByName.size()) ||
        !canMatchStoredName(memberName))
        return -1;
    const auto& members = lookup.memberByName[structureIndex];
    const auto found = members.find(storedName(memberName));
    return found == members.end() ? -1 : found->second;
}

const std::vector<int>& membersOfStructure(int structureIndex)
{
    // A static empty vector, so a reference can be returned for an invalid index.
    static const std::vector<int> none;
    const RegistryIndex& lookup = registryIndex();
    if (structureIndex < 0 || structureIndex >= static_cast<int>(lookup.membersByStructure.size()))
        return none;
    return lookup.membersByStructure[structureIndex];
}
