/*
 * Holds the command layer's profiling switch, off until start-up sets it.
 */
#include "structures/CommandProfiling.h"

namespace Interface {
namespace CommandMod {

bool m_enableProfiling = false;

bool getEnableProfiling()
{
    return m_enableProfiling;
}

} // namespace CommandMod
} // namespace Interface
