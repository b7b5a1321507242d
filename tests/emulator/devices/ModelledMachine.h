#pragma once

#include "emulator/devices/DeviceModels.h"
#include "emulator/server/ScopedEmulatedServer.h"

#include <memory>
#include <string>

// An emulated server installed while the object lives, with the device models behind its nodes
// at hand: a bundled machine by name ("demo"), or machine text written for the test.
class ModelledMachine {
public:
    explicit ModelledMachine(const std::string& machine);
    ~ModelledMachine();
    ModelledMachine(const ModelledMachine&) = delete;
    ModelledMachine& operator=(const ModelledMachine&) = delete;

    bool ok() const { return m_server && m_server->started(); }
    std::string error() const { return m_server ? m_server->error() : "no machine file"; }
    Emu::EmulatedServer& server() { return m_server->server(); }
    Emu::Kernel& kernel() { return server().kernel(); }
    Emu::DeviceModels& models() { return **m_models; }
    // What strict mode refuses (requests no model answered, handles left open), one a line.
    std::string strictProblems();

private:
    std::string m_file;
    std::shared_ptr<std::shared_ptr<Emu::DeviceModels>> m_models;
    std::unique_ptr<Emu::ScopedEmulatedServer> m_server;
};

// Loads machine text, failing the test with the loader's message when it does not load.
Emu::Model::Machine loadTestMachine(const std::string& text);
