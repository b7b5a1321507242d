#include "ModelledMachine.h"

#include "emulator/machine/Loader.h"
#include "emulator/tree/TreeGenerator.h"

#include <gtest/gtest.h>

ModelledMachine::ModelledMachine(const std::string& machineText)
{
    if (!Emu::loadMachineText(machineText, "test.json", Emu::LoadOptions(), m_machine, m_error))
        return;
    m_emulated.reset(new Emu::EmulatedMachine(m_tree.root()));
    const Emu::GeneratedTree tree = Emu::generateTree(m_machine, m_tree.root(), Emu::TreeOptions());
    if (!tree.ok) {
        m_error = tree.error;
        return;
    }
    m_models = std::make_shared<Emu::DeviceModels>(m_machine);
    for (const Emu::NodeSpec& node : tree.nodes)
        m_emulated->kernel().addNode(node.path, node.kind, m_models->targetFor(node), node.major, node.minor);
    if (tree.aac.major != 0) {
        auto models = m_models;
        const auto controllers = tree.aac.controllers;
        m_emulated->kernel().registerMajor(tree.aac.major, Emu::NodeKind::Aacraid, [models, controllers](unsigned minor) {
            const auto owner = controllers.find(minor);
            Emu::NodeSpec node;
            node.role = "controller";
            node.owner = owner != controllers.end() ? owner->second : "";
            return models->targetFor(node);
        });
    }
    m_installed.reset(new Platform::ScopedPlatform(m_emulated->platform()));
}

std::string ModelledMachine::strictProblems() const
{
    std::string problems;
    for (const Emu::LogEntry& entry : m_emulated->kernel().unhandled())
        problems += "unhandled: " + entry.text() + "\n";
    if (m_emulated->kernel().openHandles() != 0)
        problems += std::to_string(m_emulated->kernel().openHandles()) + " handles left open\n";
    return problems;
}

Emu::Model::Machine loadTestMachine(const std::string& text)
{
    Emu::Model::Machine machine;
    std::string error;
    EXPECT_TRUE(Emu::loadMachineText(text, "test.json", Emu::LoadOptions(), machine, error)) << error;
    return machine;
}
