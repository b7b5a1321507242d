#pragma once

#include "emulator/kernel/EmulatedMachine.h"
#include "emulator/kernel/ScriptedTarget.h"
#include "support/FixtureTree.h"
#include "support/SysfsBuilder.h"
#include "sysmod/platform/Platform.h"

#include <memory>
#include <string>

// A fixture tree seen as the whole machine: while it lives, every platform call of the program
// goes to the tree through a root at it, device nodes to the emulated kernel, and libraries to
// the real loader.
class RootedMachine {
public:
    RootedMachine() : m_sysfs(m_tree), m_machine(m_tree.root()), m_installed(m_machine.platform()) {}

    FixtureTree& tree() { return m_tree; }
    SysfsBuilder& sysfs() { return m_sysfs; }
    Emu::Kernel& kernel() { return m_machine.kernel(); }

    // A node with a scripted target behind it.
    std::shared_ptr<Emu::ScriptedTarget> node(const std::string& path, Emu::NodeKind kind)
    {
        auto target = std::make_shared<Emu::ScriptedTarget>();
        kernel().addNode(path, kind, target);
        return target;
    }

private:
    FixtureTree m_tree;
    SysfsBuilder m_sysfs;
    Emu::EmulatedMachine m_machine;
    Platform::ScopedPlatform m_installed;
};
