#pragma once

#include "emulator/kernel/DevOverlay.h"
#include "emulator/kernel/Kernel.h"
#include "sysmod/platform/LinuxPlatform.h"
#include "sysmod/platform/RootedFileSystem.h"

#include <string>

namespace Emu {

// A whole machine for the seam: the tree under a root directory as its files, the kernel's
// nodes laid over it, the kernel's drivers as its devices and the real loader for libraries
// inside the root. Install it with Platform::ScopedPlatform, or once with Platform::install.
class EmulatedMachine {
public:
    explicit EmulatedMachine(const std::string& root);
    EmulatedMachine(const EmulatedMachine&) = delete;
    EmulatedMachine& operator=(const EmulatedMachine&) = delete;

    Kernel& kernel() { return m_kernel; }
    Platform::RootedFileSystem& tree() { return m_tree; }
    Platform::Machine& platform() { return m_machine; }

private:
    Kernel m_kernel;
    Platform::RootedFileSystem m_tree;
    DevOverlay m_overlay;
    EmuDeviceIo m_devices;
    Platform::LinuxSharedLibraries m_libraries;
    Platform::Machine m_machine;
};

} // namespace Emu
