/*
 * Builds one machine. Members initialise in declaration order, so the kernel and tree exist before
 * the parts that take them.
 */
#include "emulator/kernel/EmulatedMachine.h"

namespace Emu {

EmulatedMachine::EmulatedMachine(const std::string& root)
    : m_tree(root), m_overlay(m_tree, m_kernel), m_devices(m_kernel), m_libraries(m_tree),
      m_machine{m_overlay, m_devices, m_libraries}
{
}

} // namespace Emu
