#pragma once

// The registry of controller payload layouts: every structure by name with its size, every member
// with its offset, size and type name. Filled once at start-up (Interface::CommandMod::initialize),
// read-only afterwards, so readers take no lock.

#include <cstdint>
#include <string>
#include <vector>

constexpr int maxStructureInstances = 256;
constexpr int maxMemberInstances = 2560;
constexpr std::size_t registryNameLength = 64; // field width; at most 63 characters are kept

struct StructureInstance {
    char name[registryNameLength];
    std::uint32_t size;
};

struct MemberInstance {
    std::int32_t structureIndex;
    char memberName[registryNameLength];
    std::uint32_t offset;
    std::uint32_t size;
    char typeName[registryNameLength]; // "BYTE", "DWORD []", "char []", a structure name ...
};

extern StructureInstance structureInstances[maxStructureInstances];
extern std::int32_t structureInstanceCount;
extern MemberInstance memberInstances[maxMemberInstances];
extern std::int32_t memberInstanceCount;

// Appends a structure of size 0. Duplicate names are accepted; lookups find the first.
// Ignored once the registry is full.
void registerStructure(const std::string& name);

// Appends a member to the first structure of that name; ignored for an unknown structure or a
// full registry. A "VT_" anywhere in the type name is dropped with the type name's first three
// characters ("VT_DWORD []" is stored as "DWORD []").
void registerMember(const std::string& structureName, const std::string& memberName,
                    const std::uint32_t& offset, const std::uint32_t& size, const std::string& typeName);

// Sets the size of the first structure of that name; an unknown name changes nothing.
void setStructureSize(const std::string& name, const std::uint32_t& size);

// Lookups through the index kept by the registration functions, with the registry's first-match
// rule. Names compare as the registry stores them (at most 63 characters; a longer name matches
// nothing).
int findStructure(const std::string& name);                        // -1 when absent
int findMember(int structureIndex, const std::string& memberName); // -1 when absent
const std::vector<int>& membersOfStructure(int structureIndex);    // member indices, offset order

namespace Interface {
namespace CommandMod {

// Stores the command layer's profiling switch (structures/CommandProfiling.h) and registers the
// payload catalogue. Runs once per process; later calls change nothing.
void initialize(const bool& enableProfiling);

} // namespace CommandMod
} // namespace Interface
