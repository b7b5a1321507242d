#pragma once

#include "emulator/kernel/EmulatedMachine.h"
#include "emulator/kernel/ScriptedTarget.h"
#include "sysmod/platform/Platform.h"
#include "tests/common/TempDirectory.h"
#include "tests/sysmod/support/SysfsBuilder.h"

#include <memory>
#include <string>
#include <vector>

// A temporary tree installed as the whole machine for the test's scope: while it lives, every
// platform call of the program goes to the tree through a root at it, device nodes to the
// emulated kernel, and libraries to the real loader.
class RootedMachine {
public:
    RootedMachine() : m_sysfs(m_tree), m_machine(m_tree.path()), m_installed(m_machine.platform()) {}

    TempDirectory& tree() { return m_tree; }
    SysfsBuilder& sysfs() { return m_sysfs; }
    Emu::Kernel& kernel() { return m_machine.kernel(); }

    // A node with a scripted target behind it.
    std::shared_ptr<Emu::ScriptedTarget> node(const std::string& path, Emu::NodeKind kind)
    {
        auto target = std::make_shared<Emu::ScriptedTarget>();
        kernel().addNode(path, kind, target);
        return target;
    }

    // The ioctl entries of the kernel's log, in order.
    std::vector<Emu::LogEntry> ioctls() const
    {
        std::vector<Emu::LogEntry> found;
        for (const Emu::LogEntry& entry : m_machine.kernel().log())
            if (entry.op == "ioctl")
                found.push_back(entry);
        return found;
    }

private:
    TempDirectory m_tree;
    SysfsBuilder m_sysfs;
    mutable Emu::EmulatedMachine m_machine; // its kernel's log is read from const tests
    Platform::ScopedPlatform m_installed;
};
