#pragma once

#include "emulator/devices/DeviceModels.h"
#include "emulator/kernel/EmulatedMachine.h"
#include "emulator/machine/Model.h"
#include "support/FixtureTree.h"
#include "sysmod/platform/Platform.h"

#include <memory>
#include <string>

// A machine file made into a whole machine for the program: its generated tree under a
// temporary root, its device nodes in an emulated kernel with the device models behind them,
// installed as the platform while the object lives.
class ModelledMachine {
public:
    explicit ModelledMachine(const std::string& machineText);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    const Emu::Model::Machine& machine() const { return m_machine; }
    Emu::Kernel& kernel() { return m_emulated->kernel(); }
    Emu::DeviceModels& models() { return *m_models; }

    // What strict mode refuses: requests no model answered and handles left open.
    std::string strictProblems() const;

private:
    FixtureTree m_tree;
    Emu::Model::Machine m_machine;
    std::string m_error;
    std::unique_ptr<Emu::EmulatedMachine> m_emulated;
    std::unique_ptr<Platform::ScopedPlatform> m_installed;
    std::shared_ptr<Emu::DeviceModels> m_models;
};

// Loads machine text, failing the test with the loader's message when it does not load.
Emu::Model::Machine loadTestMachine(const std::string& text);
