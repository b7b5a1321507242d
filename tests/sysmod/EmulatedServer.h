#pragma once

#include "emulator/kernel/EmulatedMachine.h"
#include "emulator/kernel/ScriptedTarget.h"
#include "sysmod/platform/Platform.h"
#include "tests/sysmod/platform/TempRoot.h"

#include <memory>

// An emulated server installed for the lifetime of a test: a temporary tree as its files,
// the emulated kernel as its devices.
class EmulatedServer {
public:
    EmulatedServer() : m_machine(m_root.path()), m_installed(m_machine.platform()) {}

    const TempRoot& root() const { return m_root; }
    Emu::Kernel& kernel() { return m_machine.kernel(); }

    // A node with a scripted target behind it.
    std::shared_ptr<Emu::ScriptedTarget> node(const std::string& path, Emu::NodeKind kind)
    {
        auto target = std::make_shared<Emu::ScriptedTarget>();
        kernel().addNode(path, kind, target);
        return target;
    }

    // The ioctl entries of the log, in order.
    std::vector<Emu::LogEntry> ioctls() const
    {
        std::vector<Emu::LogEntry> found;
        for (const Emu::LogEntry& entry : m_machine.kernel().log())
            if (entry.op == "ioctl")
                found.push_back(entry);
        return found;
    }

private:
    TempRoot m_root;
    mutable Emu::EmulatedMachine m_machine;
    Platform::ScopedPlatform m_installed;
};
