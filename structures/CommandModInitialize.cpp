/*
 * Registers each catalogue payload structure with the structure registry: first its name, then
 * each member's offset, size and type text, then its total size. Also stores the command profiling
 * switch.
 */
#include "structures/PayloadCatalogue.h"
#include "structures/CommandProfiling.h"
#include "structures/StructureRegistry.h"

namespace Interface {
namespace CommandMod {

namespace {
bool initialized = false;

void registerPayload(const PayloadStructureRow& structure)
{
    registerStructure(structure.name);
    for (std::uint32_t i = 0; i < structure.memberCount; ++i) {
        const PayloadMemberRow& member = structure.members[i];
        registerMember(structure.name, member.name, member.offset, member.size, member.typeText);
    }
    setStructureSize(structure.name, structure.size);
}
} // namespace

void initialize(const bool& enableProfiling)
{
    // Only the first call acts; later calls keep the profiling setting given by the first.
    if (initialized)
        return;
    initialized = true;
    m_enableProfiling = enableProfiling;
    for (int i = 0; i < payloadCatalogueCount; ++i)
        registerPayload(payloadCatalogue[i]);
}

} // namespace CommandMod
} // namespace Interface
