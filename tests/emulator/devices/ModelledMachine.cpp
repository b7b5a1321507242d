/*
 * Starts an emulated server for one machine, given by name or as JSON text, which the constructor
 * first writes to a temporary file; the destructor stops the server and only then removes that
 * file.
 */
#include "ModelledMachine.h"

#include "emulator/machine/Loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

ModelledMachine::ModelledMachine(const std::string& machine)
    : m_models(std::make_shared<std::shared_ptr<Emu::DeviceModels>>())
{
    Emu::ServerOptions options;
    options.machine = machine;
    // Text starting with '{' is taken as a machine description rather than a name; if the
    // temporary file cannot be created or fully written, the constructor returns with no server,
    // so ok() is false.
    if (!machine.empty() && machine[0] == '{') {
        char name[] = "/tmp/qvemu-machine-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0 || write(fd, machine.data(), machine.size()) != static_cast<ssize_t>(machine.size())) {
            if (fd >= 0)
                close(fd);
            return;
        }
        close(fd);
        m_file = options.machine = name;
    }
    options.targets = Emu::deviceTargets(m_models);
    m_server.reset(new Emu::ScopedEmulatedServer(options));
}

ModelledMachine::~ModelledMachine()
{
    m_server.reset();
    if (!m_file.empty())
        unlink(m_file.c_str());
}

std::string ModelledMachine::strictProblems()
{
    std::string problems;
    for (const std::string& p : server().strictProblems())
        problems += p + "\n";
    return problems;
}

Emu::Model::Machine loadTestMachine(const std::string& text)
{
    Emu::Model::Machine machine;
    std::string error;
    EXPECT_TRUE(Emu::loadMachineText(text, "test.json", Emu::LoadOptions(), machine, error)) << error;
    return machine;
}
