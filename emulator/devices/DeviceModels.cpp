/*
 * Builds the emulated devices of one machine from its model, indexes them by model id, and picks
 * the target that answers each generated node. The constructor fills every map once and nothing
 * changes them later. targetFor then checks the node's role, an "/ld:" or "/ns:" suffix on its
 * owner, a bare controller id and finally any device id, in that order. deviceTargets wraps this
 * in a function that builds the models on its first call and keeps them in a shared holder.
 */
#include "emulator/devices/DeviceModels.h"

#include <cstdlib>

namespace Emu {

namespace {

// "c0/ld:3" -> "c0" and 3; false without such a suffix.
bool splitOwner(const std::string& owner, const std::string& tag, std::string& id, unsigned& number)
{
    // Only the first "/tag:" counts and the id is all before it. For "c0/ld:3", at is 2, and
    // skipping the tag plus its "/" and ":" leaves "3". A suffix without digits parses as 0.
    const size_t at = owner.find("/" + tag + ":");
    if (at == std::string::npos)
        return false;
    id = owner.substr(0, at);
    number = static_cast<unsigned>(std::strtoul(owner.c_str() + at + tag.size() + 2, nullptr, 10));
    return true;
}

} // namespace

DeviceModels::DeviceModels(const Model::Machine& machine)
{
    for (const Model::Controller& c : machine.controllers)
        m_controllers[c.id] = std::make_shared<EmuController>(c, machine.start);
    std::vector<std::shared_ptr<EmuHba>> csmi;
    for (const Model::Hba& h : machine.hbas) {
        auto adapter = std::make_shared<EmuHba>(h);
        m_adapters[h.id] = adapter;
        // Every adapter with a CSMI index joins the single CSMI node, in the order of
        // machine.hbas.
        if (h.csmiIndex)
            csmi.push_back(adapter);
        // Drives, tapes and SEPs are the adapter's own objects, while plain disks get their own
        // EmuDisk. A repeated id keeps the last object stored under it.
        for (const Model::Drive& d : h.drives)
            m_devices[d.id] = adapter->byId(d.id);
        for (const Model::Tape& t : h.tapes)
            m_devices[t.id] = adapter->byId(t.id);
        for (const Model::Sep& s : h.seps)
            m_devices[s.id] = adapter->byId(s.id);
        for (const Model::Drive& d : h.disks)
            m_devices[d.id] = std::make_shared<EmuDisk>(d);
    }
    m_csmi = std::make_shared<CsmiNode>(csmi);
    for (const Model::Nvme& n : machine.nvme) {
        m_nvme[n.id] = std::make_shared<EmuNvme>(n);
        // A copy of the model is kept so that namespace numbers can be checked against its
        // namespace list.
        m_nvmeModels[n.id] = n;
        m_devices[n.id] = m_nvme[n.id];
    }
}

std::shared_ptr<EmuController> DeviceModels::controller(const std::string& id) const
{
    const auto found = m_controllers.find(id);
    return found != m_controllers.end() ? found->second : nullptr;
}

std::shared_ptr<EmuHba> DeviceModels::adapter(const std::string& id) const
{
    const auto found = m_adapters.find(id);
    return found != m_adapters.end() ? found->second : nullptr;
}

std::shared_ptr<Target> DeviceModels::device(const std::string& id) const
{
    const auto found = m_devices.find(id);
    return found != m_devices.end() ? found->second : nullptr;
}

std::shared_ptr<Target> DeviceModels::targetFor(const NodeSpec& node) const
{
    if (node.role == "csmi")
        return m_csmi;
    std::string id;
    unsigned number = 0;
    if (splitOwner(node.owner, "ld", id, number))
        return controller(id) ? std::make_shared<ControllerNode>(controller(id), number) : nullptr;
    if (splitOwner(node.owner, "ns", id, number)) {
        const auto n = m_nvmeModels.find(id);
        // Namespaces count from 1, so 0, including an unparsable number, is refused. A device with
        // 2 namespaces gives null for "/ns:3".
        return n != m_nvmeModels.end() && number >= 1 && number <= n->second.namespaces.size()
                   ? std::make_shared<EmuNamespace>(n->second, number)
                   : nullptr;
    }
    if (const auto c = controller(node.owner)) {
        std::optional<unsigned> volume;
        // Only the number of the node's volume is used, and its id part is ignored. Without an
        // "/ld:" suffix the node addresses the controller alone.
        if (splitOwner(node.volume, "ld", id, number))
            volume = number;
        return std::make_shared<ControllerNode>(c, volume);
    }
    // Any other owner is looked up as a device id, and an unknown one gives null.
    return device(node.owner);
}

NodeTargets deviceTargets(std::shared_ptr<std::shared_ptr<DeviceModels>> made)
{
    // Without a holder from the caller, a private one keeps the models between calls.
    auto models = made ? made : std::make_shared<std::shared_ptr<DeviceModels>>();
    return [models](const NodeSpec& node, const Model::Machine& machine) {
        // The machine of the first call builds the models, and later calls ignore their machine
        // argument.
        if (!*models)
            *models = std::make_shared<DeviceModels>(machine);
        return (*models)->targetFor(node);
    };
}

} // namespace Emu
