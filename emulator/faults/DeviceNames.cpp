/*
 * Builds lookup tables once from the machine model: a controller's LUN text and an adapter's SAS
 * address map to the names fault rules use, and CSMI numbers map to adapter ids. Queries join a
 * node's own names with those of the device its request addresses. Physical devices get two names,
 * a path and their own id; logical drives and external volumes get one. A LUN or address listed
 * twice keeps its last entry.
 */
#include "emulator/faults/DeviceNames.h"

#include "common/HexText.h"
#include "emulator/machine/Derivation.h"

namespace Emu {

namespace {

std::string lunText(const Derive::Lun& lun)
{
    return Common::toHexString(lun.data(), static_cast<unsigned>(lun.size()), "");
}

// Takes the text before the first '/', or the whole id when there is none: "c0/pd:5" gives "c0".
std::string base(const std::string& id)
{
    return id.substr(0, id.find('/'));
}

} // namespace

DeviceNames::DeviceNames(const Model::Machine& m)
{
    for (const auto& c : m.controllers) {
        auto& luns = m_luns[c.id];
        auto physical = [&luns, &c](const std::string& id, unsigned number, const Derive::Lun& lun) {
            luns[lunText(lun)] = {c.id + "/pd:" + std::to_string(number), id};
        };
        for (const auto& d : c.drives)
            physical(d.id, d.number, d.lun);
        for (const auto& t : c.tapes)
            physical(t.id, t.number, t.lun);
        for (const auto& e : c.enclosures) {
            if (e.sep)
                physical(e.sep->id, e.sep->number, e.sep->lun);
            if (e.expander)
                physical(e.expander->id, e.expander->number, e.expander->lun);
        }
        for (const auto& x : c.externals) {
            physical(x.id, x.number, x.lun);
            for (const auto& v : x.volumes)
                luns[lunText(v.lun)] = {x.id + "/rv:" + std::to_string(v.number)};
        }
        for (const auto& a : c.arrays)
            for (const auto& ld : a.lds)
                luns[lunText(ld.lun)] = {c.id + "/ld:" + std::to_string(ld.number)};
    }
    for (const auto& h : m.hbas) {
        auto& sas = m_sas[h.id];
        auto add = [&sas, &h](const std::string& id, uint64_t address) {
            sas[Derive::hex64(address)] = {h.id + "/sas:" + Derive::hex64(address), id};
        };
        for (const auto& d : h.drives)
            add(d.id, d.sasAddress);
        for (const auto& t : h.tapes)
            add(t.id, t.sasAddress);
        for (const auto& s : h.seps)
            add(s.id, s.sasAddress);
        for (const auto& x : h.expanders)
            add(x.id, x.sasAddress);
        if (h.csmiIndex)
            m_csmi[static_cast<unsigned>(*h.csmiIndex)] = h.id;
    }
}

std::vector<std::string> DeviceNames::ofNode(const NodeSpec& node) const
{
    std::vector<std::string> names;
    // An owner containing '/' yields its base and then itself; one without yields itself once.
    if (!node.owner.empty()) {
        names.push_back(base(node.owner));
        if (node.owner != base(node.owner))
            names.push_back(node.owner);
    }
    if (!node.volume.empty())
        names.push_back(node.volume);
    return names;
}

std::string DeviceNames::csmiAdapter(unsigned k) const
{
    auto found = m_csmi.find(k);
    return found != m_csmi.end() ? found->second : "";
}

std::vector<std::string> DeviceNames::ofRequest(const NodeSpec& node, const std::string& address,
                                                const std::string& via) const
{
    std::vector<std::string> names = ofNode(node);
    std::string adapter = base(node.owner);
    // A via of "csmi:3" swaps the adapter for the one answering CSMI number 3 and adds its name.
    // An unknown number leaves the adapter empty and adds no name.
    if (via.compare(0, 5, "csmi:") == 0) {
        adapter = csmiAdapter(static_cast<unsigned>(std::strtoul(via.c_str() + 5, nullptr, 10)));
        if (!adapter.empty())
            names.push_back(adapter);
    }
    // Any address not starting with "lun:" is looked up in the SAS table. Both prefixes are four
    // characters long, so the key is the text after them.
    const std::map<std::string, std::map<std::string, std::vector<std::string>>>& table =
        address.compare(0, 4, "lun:") == 0 ? m_luns : m_sas;
    auto owner = table.find(adapter);
    // An address too short to carry a key after its prefix returns only the names gathered so far.
    if (owner == table.end() || address.size() < 5)
        return names;
    auto device = owner->second.find(address.substr(4));
    if (device != owner->second.end())
        names.insert(names.end(), device->second.begin(), device->second.end());
    return names;
}

} // namespace Emu
