/*
 * Checks a machine model that has already been read for rules its JSON shape cannot express. Each
 * breach is reported through JsonReader::fail at the path of the member concerned, so several can
 * be found in one run. validateMachine first gathers every id into one Ids table. It then checks
 * each controller's bays, arrays, logical drives and device count, each host bus adapter and its
 * fabric, and each NVMe function, and finally host settings and fault targets. One set of PCI
 * addresses is shared across controllers, adapters and NVMe functions, so an address is unique
 * machine-wide and scsi hosts can refer to it.
 */
#include "emulator/machine/Validator.h"

#include "identity/AllowedControllerNames.h"
#include "identity/ControllerNameLookup.h"
#include "identity/ControllerNames.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace Emu {

namespace {

typedef JsonReader R;

// Driver names accepted by isFamilyDriver; checkController also accepts "qvvr", the only driver
// allowed to lack a PCI function.
const char* const FAMILY_DRIVERS[] = {"tciss",  "qvra",   "qvvra",  "qvvrac",   "qvvrag", "qvvraw", "qvdra",
                                      "qvdrac", "qvdrag", "qvdraw", "qvahcisr", "pmcpqi", "aacraid"};

std::string at(const std::string& path, size_t index)
{
    return R::element(path, index);
}

// Every id of the machine in one table, so that references and duplicates are checked once.
class Ids {
public:
    explicit Ids(JsonReader& reader) : m_reader(reader) {}

    // Empty ids are not recorded, so unnamed parts never clash. On a clash the first path is kept
    // and quoted in the message.
    void add(const std::string& id, const std::string& path)
    {
        if (id.empty())
            return;
        if (!m_paths.emplace(id, path).second)
            m_reader.fail(R::member(path, "id"), "the id \"" + id + "\" is already used at " + m_paths[id]);
    }
    bool has(const std::string& id) const { return m_paths.count(id) != 0; }

private:
    JsonReader& m_reader;
    std::map<std::string, std::string> m_paths;
};

bool allowedController(const Model::Pci& pci)
{
    // Each pair of 16-bit identifiers becomes one 32-bit number passed as decimal text: vendor
    // 0x1234 and device 0x5678 give 0x12345678, the string "305419896".
    const unsigned board = (static_cast<unsigned>(pci.subsystemVendor) << 16) | pci.subsystemDevice;
    const unsigned pciId = (static_cast<unsigned>(pci.vendor) << 16) | pci.device;
    const std::string name = getControllerName(std::to_string(board), std::to_string(pciId));
    // A board no table knows is named generic only while generic controller support is on.
    if (name == Interface::StorageMod::ArrayController::ATTR_VALUE_CONTROLLER_NAME_GENERIC)
        return true;
    const std::vector<std::string>& allowed = allowedControllerNames();
    // An empty name is never allowed.
    return !name.empty() && std::find(allowed.begin(), allowed.end(), name) != allowed.end();
}

void checkPci(const Model::Pci& pci, const std::string& path, std::set<std::string>& addresses, JsonReader& r)
{
    // Only a well-formed address enters the shared set, so a malformed one is reported once and
    // not again as a duplicate.
    if (!isPciAddress(pci.address))
        r.fail(R::member(path, "addr"), "expected a PCI address \"DDDD:BB:DD.F\", got \"" + pci.address + "\"");
    else if (!addresses.insert(pci.address).second)
        r.fail(R::member(path, "addr"), "two PCI functions at " + pci.address);
}

void checkDrive(const Model::Drive& d, const std::string& path, JsonReader& r)
{
    if (d.interface != "SAS" && d.interface != "SATA")
        r.fail(R::member(path, "if"), "expected \"SAS\" or \"SATA\"");
    if (d.media != "HDD" && d.media != "SSD")
        r.fail(R::member(path, "media"), "expected \"HDD\" or \"SSD\"");
    if (d.blockSize != 512 && d.blockSize != 4096)
        r.fail(R::member(path, "bs"), "expected 512 or 4096");
    static const char* const STATUSES[] = {"ok", "failed", "predictive", "rebuilding"};
    if (std::find(std::begin(STATUSES), std::end(STATUSES), d.status) == std::end(STATUSES))
        r.fail(R::member(path, "status"), "expected \"ok\", \"failed\", \"predictive\" or \"rebuilding\"");
    static const char* const CORRUPTIONS[] = {"", "crc", "signature", "length", "header"};
    if (std::find(std::begin(CORRUPTIONS), std::end(CORRUPTIONS), d.ris.corrupt) == std::end(CORRUPTIONS))
        r.fail(R::member(R::member(path, "ris"), "corrupt"), "expected \"crc\", \"signature\", \"length\" or \"header\"");
    // Both start and length must be given for the area to be checked. Comparing the length with
    // the blocks left after the start avoids adding the two: a 1000-block drive with lba 900 and
    // 200 blocks fails, as 200 exceeds 100.
    if (d.ris.lba && d.ris.blocks && (*d.ris.lba > d.blocks || *d.ris.blocks > d.blocks - *d.ris.lba))
        r.fail(R::member(path, "ris"), "the area runs past the drive's blocks");
    static const char* const SANITIZE_STATES[] = {"running", "failed", "restricted"};
    if (d.sanitize && std::find(std::begin(SANITIZE_STATES), std::end(SANITIZE_STATES), d.sanitize->state) ==
                          std::end(SANITIZE_STATES))
        r.fail(R::member(R::member(path, "sanitize"), "state"), "expected \"running\", \"failed\" or \"restricted\"");
    if (d.sanitize && d.sanitize->percent > 100)
        r.fail(R::member(R::member(path, "sanitize"), "percent"), "a percentage is at most 100");
}

// The module states, and no more modules of a kind than their count byte holds.
void checkModules(const Model::Enclosure& e, const std::string& path, JsonReader& r)
{
    static const char* const STATES[] = {"ok", "degraded", "failed", "missing"};
    // Every bad state is reported at the modules path itself, without an index.
    for (const auto* modules : {&e.fanModules, &e.powerSupplyModules})
        for (const std::string& state : *modules)
            if (std::find(std::begin(STATES), std::end(STATES), state) == std::end(STATES))
                r.fail(path, "expected \"ok\", \"degraded\", \"failed\" or \"missing\", got \"" + state + "\"");
    if (e.fanModules.size() > 255 || e.powerSupplyModules.size() > 255)
        r.fail(path, "at most 255 modules of a kind");
}

void checkBays(const Model::Controller& c, const std::string& path, JsonReader& r)
{
    // Enclosures are keyed by box number. On a repeated box the first enclosure stays in the map,
    // and drives are checked against its bay count.
    std::map<unsigned, const Model::Enclosure*> boxes;
    for (size_t e = 0; e < c.enclosures.size(); ++e) {
        const Model::Enclosure& enclosure = c.enclosures[e];
        const std::string where = at(R::member(path, "enclosures"), e);
        if (!boxes.emplace(enclosure.box, &enclosure).second)
            r.fail(R::member(where, "box"), "box " + std::to_string(enclosure.box) + " is used twice");
        // An enclosure without a port passes, but a named port must be one of the controller's.
        if (!enclosure.port.empty() && std::find(c.ports.begin(), c.ports.end(), enclosure.port) == c.ports.end())
            r.fail(R::member(where, "port"), "the controller has no port \"" + enclosure.port + "\"");
        checkModules(enclosure, R::member(where, "modules"), r);
    }
    std::set<std::pair<unsigned, unsigned>> used;
    for (size_t d = 0; d < c.drives.size(); ++d) {
        const Model::Drive& drive = c.drives[d];
        const std::string where = at(R::member(path, "drives"), d);
        checkDrive(drive, where, r);
        auto box = boxes.find(drive.box);
        // The checks form one chain, so a drive gets at most one box or bay failure, and only
        // valid places enter used.
        if (box == boxes.end())
            r.fail(R::member(where, "box"), "no enclosure is box " + std::to_string(drive.box));
        else if (drive.bay < 1 || drive.bay > box->second->bays)
            r.fail(R::member(where, "bay"), "box " + std::to_string(drive.box) + " has bays 1 to " +
                                                std::to_string(box->second->bays));
        else if (!used.insert({drive.box, drive.bay}).second)
            r.fail(R::member(where, "bay"), "two drives in box " + std::to_string(drive.box) + " bay " +
                                                std::to_string(drive.bay));
    }
}

// A cache volume and a split-off mirror half name another logical drive of the controller; the
// drives a status names failed are the array's own.
void checkLogicalDriveLinks(const Model::Controller& c, const std::string& path, const std::set<unsigned>& numbers,
                            JsonReader& r)
{
    for (size_t a = 0; a < c.arrays.size(); ++a) {
        const Model::Array& array = c.arrays[a];
        for (size_t l = 0; l < array.lds.size(); ++l) {
            const Model::LogicalDrive& ld = array.lds[l];
            const std::string where = at(R::member(at(R::member(path, "arrays"), a), "lds"), l);
            // A link must name a different logical drive number found in any array of the
            // controller. numbers is gathered beforehand by checkArrays, so links may point
            // forward.
            for (const auto& link : {std::make_pair("cacheFor", ld.cacheFor), std::make_pair("backupOf", ld.backupOf)})
                if (link.second && (*link.second == ld.number || numbers.count(*link.second) == 0))
                    r.fail(R::member(where, link.first), "names no other logical drive of this controller");
            for (size_t d = 0; d < ld.failedDrives.size(); ++d)
                if (std::find(array.drives.begin(), array.drives.end(), ld.failedDrives[d]) == array.drives.end())
                    r.fail(at(R::member(where, "failedDrives"), d), "\"" + ld.failedDrives[d] + "\" is no drive of the array");
        }
    }
}

void checkArrays(const Model::Controller& c, const std::string& path, JsonReader& r)
{
    std::set<std::string> drives;
    for (const Model::Drive& d : c.drives)
        drives.insert(d.id);
    std::map<std::string, std::string> memberOf;
    std::set<std::string> spares;
    std::set<unsigned> numbers;
    for (size_t a = 0; a < c.arrays.size(); ++a) {
        const std::string where = at(R::member(path, "arrays"), a);
        const Model::Array& array = c.arrays[a];
        if (array.drives.empty())
            r.fail(R::member(where, "drives"), "an array needs drives");
        for (size_t i = 0; i < array.drives.size(); ++i) {
            const std::string& id = array.drives[i];
            const std::string item = at(R::member(where, "drives"), i);
            // An unknown or repeated member is still recorded, so a later clash names the latest
            // array that listed it.
            if (drives.count(id) == 0)
                r.fail(item, "no drive of this controller is \"" + id + "\"");
            else if (memberOf.count(id) != 0)
                r.fail(item, "the drive \"" + id + "\" is already in " + memberOf[id]);
            memberOf[id] = where;
        }
        for (size_t i = 0; i < array.spares.size(); ++i) {
            if (drives.count(array.spares[i]) == 0)
                r.fail(at(R::member(where, "spares"), i), "no drive of this controller is \"" + array.spares[i] + "\"");
            // A spare may be shared by several arrays. Being both spare and member is refused,
            // reported at the member's array.
            spares.insert(array.spares[i]);
        }
        for (size_t l = 0; l < array.lds.size(); ++l) {
            const std::string ld = at(R::member(where, "lds"), l);
            // Numbers run from 0 to maxLogical-1 and are unique across the controller's arrays;
            // with maxLogical 64, number 64 fails.
            if (array.lds[l].number >= c.limits.maxLogical)
                r.fail(R::member(ld, "n"), "above the controller's " + std::to_string(c.limits.maxLogical) +
                                               " logical drives");
            else if (!numbers.insert(array.lds[l].number).second)
                r.fail(R::member(ld, "n"), "logical drive " + std::to_string(array.lds[l].number) + " twice");
        }
    }
    for (const std::string& spare : spares)
        if (memberOf.count(spare) != 0)
            r.fail(memberOf[spare], "the drive \"" + spare + "\" is both a member and a spare");
    checkLogicalDriveLinks(c, path, numbers, r);
}

void checkController(const Model::Controller& c, const std::string& path, std::set<std::string>& addresses,
                     JsonReader& r)
{
    if (!isFamilyDriver(c.driver) && c.driver != "qvvr")
        r.fail(R::member(path, "driver"), "\"" + c.driver + "\" runs no array controller");
    if (c.layout != "new" && c.layout != "old")
        r.fail(R::member(path, "layout"), "expected \"new\" or \"old\"");
    // A PCI function is required unless the driver is "qvvr".
    if (!c.pci && c.driver != "qvvr")
        r.fail(R::member(path, "pci"), "missing: only a \"qvvr\" host has no PCI function");
    if (c.pci) {
        checkPci(*c.pci, R::member(path, "pci"), addresses, r);
        // Only family drivers must present identifiers that name an allowed controller.
        if (isFamilyDriver(c.driver) && !allowedController(*c.pci))
            r.fail(R::member(path, "pci"), "the identifiers name no allowed controller, so discovery would not "
                                           "report it as one");
    }
    // The cache size in KiB, shifted right by the cache's shift, must fit in 16 bits. For example,
    // 4096 MB is 4194304 KiB, too large unshifted, but 32768 after a shift of 7. The failure
    // points at sizeShift when one is set, else at mb.
    if (((static_cast<uint64_t>(c.cache.mb) * 1024) >> c.cache.shift()) > 0xFFFF)
        r.fail(R::member(R::member(path, "cache"), c.cache.sizeShift ? "sizeShift" : "mb"),
               c.cache.sizeShift ? "too small a shift for the module's size" : "too large for the 16-bit size members");
    checkBays(c, path, r);
    checkArrays(c, path, r);
    // Each drive, tape and external device counts once, and each enclosure adds one for a sep and
    // one for an expander. Ten drives and two enclosures with seps, one also with an expander,
    // make 13.
    const size_t devices = c.drives.size() + c.tapes.size() + c.externals.size() +
                           std::count_if(c.enclosures.begin(), c.enclosures.end(),
                                         [](const Model::Enclosure& e) { return e.sep.has_value(); }) +
                           std::count_if(c.enclosures.begin(), c.enclosures.end(),
                                         [](const Model::Enclosure& e) { return e.expander.has_value(); });
    if (devices > c.limits.maxPhysical)
        r.fail(R::member(path, "drives"), std::to_string(devices) + " physical devices, above the controller's " +
                                              std::to_string(c.limits.maxPhysical));
}

void checkFabric(const Model::Hba& h, const std::string& path, JsonReader& r)
{
    // Targets a phy or expander link may name: this adapter's drives, tapes, seps and expanders.
    // Its disks and other adapters' parts are not included.
    std::set<std::string> reachable;
    for (const auto& d : h.drives)
        reachable.insert(d.id);
    for (const auto& t : h.tapes)
        reachable.insert(t.id);
    for (const auto& s : h.seps)
        reachable.insert(s.id);
    for (const auto& x : h.expanders)
        reachable.insert(x.id);
    std::set<unsigned> phys;
    for (size_t p = 0; p < h.phys.size(); ++p) {
        const std::string where = at(R::member(path, "phys"), p);
        if (!phys.insert(h.phys[p].phy).second)
            r.fail(R::member(where, "phy"), "phy " + std::to_string(h.phys[p].phy) + " twice");
        if (reachable.count(h.phys[p].to) == 0)
            r.fail(R::member(where, "to"), "nothing of this adapter is \"" + h.phys[p].to + "\"");
    }
    for (size_t x = 0; x < h.expanders.size(); ++x) {
        const Model::Expander& expander = h.expanders[x];
        const std::string where = at(R::member(path, "expanders"), x);
        // An expander may list fewer links than phys, and an empty link is an unconnected phy that
        // is not looked up.
        if (expander.links.size() > expander.phys)
            r.fail(R::member(where, "links"), "more links than the expander's phys");
        for (size_t l = 0; l < expander.links.size(); ++l)
            if (!expander.links[l].empty() && reachable.count(expander.links[l]) == 0)
                r.fail(at(R::member(where, "links"), l), "nothing of this adapter is \"" + expander.links[l] + "\"");
    }
    for (size_t d = 0; d < h.drives.size(); ++d)
        checkDrive(h.drives[d], at(R::member(path, "drives"), d), r);
}

void collectIds(const Model::Machine& m, Ids& ids)
{
    // The order of adding fixes which path a duplicate message quotes first: controllers with
    // their parts, then adapters, then NVMe devices.
    for (size_t c = 0; c < m.controllers.size(); ++c) {
        const Model::Controller& ctl = m.controllers[c];
        const std::string path = at("controllers", c);
        ids.add(ctl.id, path);
        for (size_t e = 0; e < ctl.enclosures.size(); ++e) {
            const std::string where = at(R::member(path, "enclosures"), e);
            ids.add(ctl.enclosures[e].id, where);
            if (ctl.enclosures[e].sep)
                ids.add(ctl.enclosures[e].sep->id, R::member(where, "sep"));
            if (ctl.enclosures[e].expander)
                ids.add(ctl.enclosures[e].expander->id, R::member(where, "expander"));
        }
        for (size_t d = 0; d < ctl.drives.size(); ++d)
            ids.add(ctl.drives[d].id, at(R::member(path, "drives"), d));
        for (size_t t = 0; t < ctl.tapes.size(); ++t)
            ids.add(ctl.tapes[t].id, at(R::member(path, "tapes"), t));
        for (size_t x = 0; x < ctl.externals.size(); ++x)
            ids.add(ctl.externals[x].id, at(R::member(path, "external"), x));
    }
    for (size_t h = 0; h < m.hbas.size(); ++h) {
        const Model::Hba& hba = m.hbas[h];
        const std::string path = at("hbas", h);
        ids.add(hba.id, path);
        for (size_t i = 0; i < hba.expanders.size(); ++i)
            ids.add(hba.expanders[i].id, at(R::member(path, "expanders"), i));
        for (size_t i = 0; i < hba.drives.size(); ++i)
            ids.add(hba.drives[i].id, at(R::member(path, "drives"), i));
        for (size_t i = 0; i < hba.tapes.size(); ++i)
            ids.add(hba.tapes[i].id, at(R::member(path, "tapes"), i));
        for (size_t i = 0; i < hba.seps.size(); ++i)
            ids.add(hba.seps[i].id, at(R::member(path, "seps"), i));
        for (size_t i = 0; i < hba.disks.size(); ++i)
            ids.add(hba.disks[i].id, at(R::member(path, "disks"), i));
    }
    for (size_t n = 0; n < m.nvme.size(); ++n)
        ids.add(m.nvme[n].id, at("nvme", n));
}

void checkFaultDevices(const Model::Machine& m, const Ids& ids, JsonReader& r)
{
    for (size_t f = 0; f < m.faults.size(); ++f) {
        const std::string& device = m.faults[f].match.device;
        // The part before the first '/' names the owner, so "d3/lun0" needs an id "d3". A device
        // without '/' is matched whole, and an empty device is not checked.
        const std::string owner = device.substr(0, device.find('/'));
        if (!device.empty() && !ids.has(owner))
            r.fail(R::member(at("faults", f), "device"), "nothing of this machine is \"" + owner + "\"");
    }
}

} // namespace

bool isPciAddress(const std::string& a)
{
    // Exactly twelve characters with separators at indexes 4, 7 and 10 and hex digits of either
    // case elsewhere, such as "0000:03:00.0".
    if (a.size() != 12 || a[4] != ':' || a[7] != ':' || a[10] != '.')
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (i != 4 && i != 7 && i != 10 && !std::isxdigit(static_cast<unsigned char>(a[i])))
            return false;
    // The function digit, already a hex digit, is limited to 0 to 7.
    return a[11] >= '0' && a[11] <= '7';
}

bool isFamilyDriver(const std::string& driver)
{
    return std::find(std::begin(FAMILY_DRIVERS), std::end(FAMILY_DRIVERS), driver) != std::end(FAMILY_DRIVERS);
}

void validateMachine(const Model::Machine& m, JsonReader& r)
{
    // Ids are gathered before anything else, so duplicates are reported first and fault targets
    // may name any part.
    Ids ids(r);
    collectIds(m, ids);
    std::set<std::string> addresses;
    // The controller, adapter and NVMe loops stop once the reader has failed; the host and fault
    // checks after them still run.
    for (size_t c = 0; c < m.controllers.size() && !r.failed(); ++c)
        checkController(m.controllers[c], at("controllers", c), addresses, r);
    std::set<int> csmiIndexes;
    for (size_t h = 0; h < m.hbas.size() && !r.failed(); ++h) {
        const std::string path = at("hbas", h);
        if (m.hbas[h].pci)
            checkPci(*m.hbas[h].pci, R::member(path, "pci"), addresses, r);
        // A CSMI index is optional, but two adapters may not give the same one.
        if (m.hbas[h].csmiIndex && !csmiIndexes.insert(*m.hbas[h].csmiIndex).second)
            r.fail(R::member(R::member(path, "csmi"), "index"), "two adapters answer CSMI controller " +
                                                                    std::to_string(*m.hbas[h].csmiIndex));
        checkFabric(m.hbas[h], path, r);
    }
    for (size_t n = 0; n < m.nvme.size() && !r.failed(); ++n)
        checkPci(m.nvme[n].pci, R::member(at("nvme", n), "pci"), addresses, r);
    // A non-empty parent must be a PCI address already seen among the controllers, adapters or
    // NVMe functions.
    for (size_t s = 0; s < m.host.scsiHosts.size(); ++s)
        if (!m.host.scsiHosts[s].parentPci.empty() && addresses.count(m.host.scsiHosts[s].parentPci) == 0)
            r.fail(R::member(at("host.scsiHosts", s), "parentPci"), "no PCI function is at " +
                                                                        m.host.scsiHosts[s].parentPci);
    if (m.host.pciIdsLocation != "hwdata" && m.host.pciIdsLocation != "share" && m.host.pciIdsLocation != "none")
        r.fail("host.pciIds.location", "expected \"hwdata\", \"share\" or \"none\"");
    checkFaultDevices(m, ids, r);
}

} // namespace Emu
