#pragma once

#include "support/FixtureTree.h"
#include "sysmod/platform/LinuxPlatform.h"
#include "sysmod/platform/Platform.h"

// A fixture tree seen as the whole machine: while it lives, every platform call of the program
// goes to the real system through a root at the tree.
class RootedMachine {
public:
    RootedMachine() : m_system(m_tree.root()), m_installed(m_system.platform()) {}

    FixtureTree& tree() { return m_tree; }
    Platform::LinuxPlatform& system() { return m_system; }

private:
    FixtureTree m_tree;
    Platform::LinuxPlatform m_system;
    Platform::ScopedPlatform m_installed;
};
