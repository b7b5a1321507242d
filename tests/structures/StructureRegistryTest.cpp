/*
 * Exercises the structure registry directly: the fixed arrays of structure and member instances,
 * their counts, and lookups by name. registerStructure appends a named entry, while
 * setStructureSize and registerMember attach to the entry that findStructure returns for that
 * name. The tests pin type-name prefix stripping, name cutting, duplicate handling and the stop at
 * each capacity.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CatalogueFixture.h"
#include "structures/CommandProfiling.h"

namespace {

// Returns the most recently registered member, so at least one member must have been registered
// before it is called.
const MemberInstance& lastMember()
{
    return memberInstances[memberInstanceCount - 1];
}

TEST(StructureRegistry, InitializesOnlyOnce)
{
    catalogueCounts();
    // Calling initialize again once the catalogue is in place must change nothing: profiling keeps
    // its setting and structure indices stay where they were.
    const bool profiling = Interface::CommandMod::getEnableProfiling();
    Interface::CommandMod::initialize(true);
    EXPECT_EQ(Interface::CommandMod::getEnableProfiling(), profiling);
    EXPECT_EQ(findStructure("MANUFACTURING_DATA"), 115);
    EXPECT_EQ(membersOfStructure(findStructure("NO_PAYLOAD")).size(), 1u);
}

TEST(StructureRegistry, StoresTypeNamesWithoutTheScalarPrefix)
{
    catalogueCounts();
    registerStructure("TEST_TYPES");
    struct Row {
        const char* given;
        const char* stored;
    };
    // The last row pins that a name with the prefix after its first character still loses its
    // first three characters, giving "_WORD".
    const Row rows[] = {{"VT_DWORD []", "DWORD []"},
                        {"VT_BYTE", "BYTE"},
                        {"char []", "char []"},
                        {"KEY_RECORD", "KEY_RECORD"},
                        {"xVT_WORD", "_WORD"}};
    std::uint32_t offset = 0;
    const std::uint32_t size = 4;
    for (const Row& row : rows) {
        // Each row registers a 4-byte member at the next offset, named by its own type text.
        registerMember("TEST_TYPES", row.given, offset, size, row.given);
        EXPECT_STREQ(lastMember().typeName, row.stored) << row.given;
        offset += size;
    }
}

TEST(StructureRegistry, IgnoresMembersOfUnknownStructures)
{
    catalogueCounts();
    // A member or a size given for an unregistered structure is dropped without adding any entry.
    const int before = memberInstanceCount;
    const std::uint32_t zero = 0;
    registerMember("TEST_NEVER_REGISTERED", "member", zero, zero, "VT_BYTE");
    setStructureSize("TEST_NEVER_REGISTERED", zero);
    EXPECT_EQ(memberInstanceCount, before);
}

TEST(StructureRegistry, DuplicateNamesResolveToTheFirst)
{
    catalogueCounts();
    registerStructure("TEST_TWICE");
    const int first = structureInstanceCount - 1;
    // The second registration adds a new entry, but lookups by name reach only the first, so the
    // size and both members land on it and the second keeps size 0.
    registerStructure("TEST_TWICE");
    const std::uint32_t size = 12;
    const std::uint32_t zero = 0;
    setStructureSize("TEST_TWICE", size);
    registerMember("TEST_TWICE", "m", zero, size, "VT_DWORD []");
    // The second "m" is stored, yet findMember returns the first one, typed "DWORD []".
    registerMember("TEST_TWICE", "m", zero, zero, "VT_BYTE");
    EXPECT_EQ(findStructure("TEST_TWICE"), first);
    EXPECT_EQ(structureInstances[first].size, 12u);
    EXPECT_EQ(structureInstances[first + 1].size, 0u);
    EXPECT_EQ(lastMember().structureIndex, first);
    EXPECT_STREQ(memberInstances[findMember(first, "m")].typeName, "DWORD []");
}

TEST(StructureRegistry, LongNamesAreCutToTheField)
{
    catalogueCounts();
    // Names are cut to 63 characters, so the cut name is found and the original 70-character name
    // is not.
    const std::string longName(70, 'L');
    registerStructure(longName);
    const int index = structureInstanceCount - 1;
    EXPECT_EQ(std::string(structureInstances[index].name), std::string(63, 'L'));
    EXPECT_EQ(findStructure(longName), -1);
    EXPECT_EQ(findStructure(std::string(63, 'L')), index);
}

// Fills the registry to its capacities in a child process and exits 0 when nothing overflowed.
void fillBeyondCapacity()
{
    catalogueCounts();
    while (structureInstanceCount < maxStructureInstances)
        registerStructure("TEST_FILL");
    // With the structure array full, this registration is dropped and can never be found.
    registerStructure("TEST_OVERFLOW");
    const std::uint32_t zero = 0;
    // Makes 5 registrations past the member capacity; none may raise the count above it.
    for (int i = memberInstanceCount; i < maxMemberInstances + 5; ++i)
        registerMember("NO_PAYLOAD", "filler", zero, zero, "VT_BYTE");
    const bool full = structureInstanceCount == maxStructureInstances &&
                      memberInstanceCount == maxMemberInstances && findStructure("TEST_OVERFLOW") == -1;
    std::exit(full ? 0 : 1);
}

TEST(StructureRegistryDeathTest, StopsAtItsCapacities)
{
    // EXPECT_EXIT runs the filler in a child process, so the full registry never reaches the other
    // tests in this run.
    EXPECT_EXIT(fillBeyondCapacity(), ::testing::ExitedWithCode(0), "");
}

} // namespace
