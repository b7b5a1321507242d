/*
 * Reads the JSON description of controllers, host adapters, NVMe devices and the host into the
 * Model structures, one reader per kind of object. Every reader takes the shared JsonReader, the
 * JSON value and a path naming where that value sits, and it extends the path with R::member or
 * R::element before descending, so failures report where they occur. Nested objects and lists are
 * handed to smaller readers through readList or direct calls. Optional parts are read only when
 * their key is present, and std::optional fields are engaged just before they are filled. Identity
 * checks that need the whole object run after its members scope is closed.
 */
#include "emulator/machine/MachineReader.h"

namespace Emu {
namespace MachineReader {

namespace {

typedef JsonReader R;

// Licence keys are kept as texts, including the hex form and status, without interpreting them.
void readKey(JsonReader& r, const Json& j, const std::string& path, Model::LicenceKey& key)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "key", key.key);
    r.text(j, path, "status", key.status);
    r.text(j, path, "tleHex", key.tleHex);
    r.text(j, path, "feature", key.feature);
}

void readCable(JsonReader& r, const Json& j, const std::string& path, Model::Cable& cable)
{
    JsonReader::Members members(r, j, path);
    r.number(j, path, "state", cable.state);
    r.text(j, path, "part", cable.part);
    r.text(j, path, "revision", cable.revision);
    r.text(j, path, "serial", cable.serial);
    // The cable length is accepted up to 0xFFFF.
    r.number(j, path, "length", cable.length, 0xFFFF);
}

void readPortDetails(JsonReader& r, const Json& j, const std::string& path, std::map<std::string, Model::PortDetail>& details)
{
    // Port details are an object keyed by port name; anything else is reported through isObject
    // and nothing is read.
    if (!r.isObject(j, path))
        return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = R::member(path, it.key());
        // Indexing the map creates the detail for each port name, so a later duplicate key updates
        // the same entry.
        Model::PortDetail& detail = details[it.key()];
        JsonReader::Members members(r, *it, at);
        r.number(*it, at, "mode", detail.mode, 0xFF);
        r.number(*it, at, "pending", detail.pending, 0xFF);
        r.number(*it, at, "support", detail.support, 0xFF);
        // The cable stays empty unless the port names one; it is reset before reading so that only
        // values from this JSON fill it.
        if (it->contains("cable")) {
            detail.cable = Model::Cable();
            readCable(r, (*it)["cable"], R::member(at, "cable"), *detail.cable);
        }
    }
}

void readEvent(JsonReader& r, const Json& j, const std::string& path, Model::RisEvent& event)
{
    JsonReader::Members members(r, j, path);
    r.number(j, path, "class", event.eventClass, 0xFFFF);
    r.number(j, path, "subclass", event.subclass, 0xFFFF);
    r.number(j, path, "detail", event.detail, 0xFFFF);
    r.text(j, path, "text", event.text);
    r.text(j, path, "time", event.time);
}

// The console holds notice lines and, optionally, a map from a command text to the reply lines
// given for it.
void readConsole(JsonReader& r, const Json& j, const std::string& path, Model::Console& console)
{
    JsonReader::Members members(r, j, path);
    r.texts(j, path, "notices", console.notices);
    if (!j.contains("replies"))
        return;
    const std::string at = R::member(path, "replies");
    if (!r.isObject(j["replies"], at))
        return;
    for (auto it = j["replies"].begin(); it != j["replies"].end(); ++it) {
        // Each map value is wrapped as {"lines": value} so that texts, which reads a named member,
        // can read the bare array while errors still name the entry's own path.
        Json holder = {{"lines", *it}};
        std::vector<std::string> lines;
        r.texts(holder, R::member(at, it.key()), "lines", lines);
        console.replies[it.key()] = lines;
    }
}

void readLogs(JsonReader& r, const Json& j, const std::string& path, Model::Logs& logs)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "crashDump", logs.crashDump);
    r.text(j, path, "serialLog", logs.serialLog);
    r.text(j, path, "baseCodeLog", logs.baseCodeLog);
}

void readPerformance(JsonReader& r, const Json& j, const std::string& path, Model::Performance& pms)
{
    JsonReader::Members members(r, j, path);
    r.number(j, path, "version", pms.version, 0xFFFFFFFF);
    // Only the version is read unconditionally; the three layout numbers go through
    // optionalNumber, each up to 0xFFFFFFFF.
    r.optionalNumber(j, path, "totalLength", pms.totalLength, 0xFFFFFFFF);
    r.optionalNumber(j, path, "volumeOffset", pms.volumeOffset, 0xFFFFFFFF);
    r.optionalNumber(j, path, "physicalOffset", pms.physicalOffset, 0xFFFFFFFF);
}

void readPhy(JsonReader& r, const Json& j, const std::string& path, Model::Phy& phy)
{
    JsonReader::Members members(r, j, path);
    r.number(j, path, "phy", phy.phy, 255);
    r.text(j, path, "to", phy.to);
    // The port is optional, unlike the phy number, and both are accepted up to 255.
    r.optionalNumber(j, path, "port", phy.port, 255);
}

void readNamespace(JsonReader& r, const Json& j, const std::string& path, Model::NvmeNamespace& ns)
{
    JsonReader::Members members(r, j, path);
    r.number(j, path, "blocks", ns.blocks);
    r.number(j, path, "bs", ns.blockSize);
    // The operating system's block view of a namespace is read only when given.
    if (j.contains("os"))
        readBlockView(r, j["os"], R::member(path, "os"), ns.os);
}

void readEfiVariable(JsonReader& r, const Json& j, const std::string& path, Model::EfiVariable& variable)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "name", variable.name);
    r.text(j, path, "guid", variable.guid);
    r.number(j, path, "attributes", variable.attributes);
    r.text(j, path, "dataHex", variable.dataHex);
    // The raw file hex is engaged only when the key is present, so an absent key and an empty
    // string stay distinguishable.
    if (j.contains("fileHex")) {
        variable.rawFileHex = std::string();
        r.text(j, path, "fileHex", *variable.rawFileHex);
    }
}

void readIpl(JsonReader& r, const Json& j, const std::string& path, Model::IplEntry& entry)
{
    JsonReader::Members members(r, j, path);
    r.number(j, path, "type", entry.type, 0xFFFF);
    r.text(j, path, "desc", entry.description);
}

void readScsiHost(JsonReader& r, const Json& j, const std::string& path, Model::ScsiHost& host)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "proc", host.procName);
    r.text(j, path, "parentPci", host.parentPci);
}

// A list of table rows, each a list of texts (mount table entries).
void readRows(JsonReader& r, const Json& j, const std::string& path, const char* key,
              std::vector<std::vector<std::string>>& rows)
{
    // Nothing is read after an earlier failure or when the key is absent, and a non-array is
    // reported once.
    if (r.failed() || !j.contains(key) || !r.isArray(j[key], R::member(path, key)))
        return;
    for (size_t i = 0; i < j[key].size(); ++i) {
        // Each row is wrapped under "row" for the same reason as the console replies, with the
        // path naming the row's index.
        Json holder = {{"row", j[key][i]}};
        std::vector<std::string> row;
        r.texts(holder, R::element(R::member(path, key), i), "row", row);
        rows.push_back(row);
    }
}

void readSerialOutput(JsonReader& r, const Json& j, const std::string& path, Model::Host& host)
{
    const std::string at = R::member(path, "serialOutput");
    if (!r.isObject(j["serialOutput"], at))
        return;
    for (auto it = j["serialOutput"].begin(); it != j["serialOutput"].end(); ++it) {
        const std::string slotPath = R::member(at, it.key());
        uint64_t slot = 0;
        // Keys are slot numbers written as text and checked against 0xFFFF; the first key that
        // does not read as one stops the rest of the map.
        if (!r.numberValue(Json(it.key()), slotPath, slot, 0xFFFF))
            return;
        JsonReader::Members members(r, *it, slotPath);
        std::pair<std::string, std::string> files;
        r.text(*it, slotPath, "current", files.first);
        r.text(*it, slotPath, "old", files.second);
        // Each slot maps to its current and old output file names, stored in that order.
        host.serialOutput[static_cast<unsigned>(slot)] = files;
    }
}

} // namespace

void readController(JsonReader& r, const Json& j, const std::string& path, Model::Controller& c)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", c.id);
    r.text(j, path, "driver", c.driver);
    r.text(j, path, "layout", c.layout);
    // The PCI address is optional for a controller, unlike an NVMe device.
    if (j.contains("pci")) {
        c.pci = Model::Pci();
        readPci(r, j["pci"], R::member(path, "pci"), *c.pci);
    }
    r.number(j, path, "slot", c.slot, 0xFFFF);
    r.text(j, path, "serial", c.serial);
    r.text(j, path, "firmware", c.firmware);
    r.text(j, path, "family", c.family);
    r.text(j, path, "driverVersion", c.driverVersion);
    r.number(j, path, "wwn", c.wwn);
    if (j.contains("lanwy")) {
        std::string lanwy;
        r.text(j, path, "lanwy", lanwy);
        // Any value other than the two texts fails. The flags are still set, with enabled false.
        if (lanwy != "enabled" && lanwy != "disabled")
            r.fail(R::member(path, "lanwy"), "expected \"enabled\" or \"disabled\"");
        c.lanwy = true;
        c.lanwyEnabled = lanwy == "enabled";
    }
    if (j.contains("limits")) {
        // Limits and cache are nested objects with their own member scopes, read in place rather
        // than through a helper.
        JsonReader::Members limits(r, j["limits"], R::member(path, "limits"));
        r.number(j["limits"], R::member(path, "limits"), "maxLogical", c.limits.maxLogical, 0xFFFF);
        r.number(j["limits"], R::member(path, "limits"), "maxPhysical", c.limits.maxPhysical, 0xFFFF);
    }
    if (j.contains("cache")) {
        JsonReader::Members cache(r, j["cache"], R::member(path, "cache"));
        r.number(j["cache"], R::member(path, "cache"), "mb", c.cache.mb);
        r.text(j["cache"], R::member(path, "cache"), "battery", c.cache.battery);
        r.text(j["cache"], R::member(path, "cache"), "firmware", c.cache.firmware);
        r.optionalNumber(j["cache"], R::member(path, "cache"), "sizeShift", c.cache.sizeShift, 31);
    }
    if (j.contains("info"))
        readControllerInfo(r, j["info"], R::member(path, "info"), c.info);
    r.texts(j, path, "ports", c.ports);
    if (j.contains("portDetails"))
        readPortDetails(r, j["portDetails"], R::member(path, "portDetails"), c.portDetails);
    readList(r, j, path, "licenceKeys", c.licenceKeys, readKey);
    if (j.contains("logs"))
        readLogs(r, j["logs"], R::member(path, "logs"), c.logs);
    if (j.contains("pms"))
        readPerformance(r, j["pms"], R::member(path, "pms"), c.pms);
    if (j.contains("console"))
        readConsole(r, j["console"], R::member(path, "console"), c.console);
    // The event list sits inside a "ris" object rather than directly on the controller.
    if (j.contains("ris")) {
        JsonReader::Members ris(r, j["ris"], R::member(path, "ris"));
        readList(r, j["ris"], R::member(path, "ris"), "events", c.events, readEvent);
    }
    readList(r, j, path, "enclosures", c.enclosures, readEnclosure);
    readList(r, j, path, "drives", c.drives, readDrive);
    readList(r, j, path, "arrays", c.arrays, readArray);
    readList(r, j, path, "tapes", c.tapes, readTape);
    readList(r, j, path, "external", c.externals, readExternal);
    // The member scope is closed before the id check, so that check runs after every member has
    // been read.
    members.close();
    if (c.id.empty())
        r.fail(R::member(path, "id"), "missing: every controller needs an id");
}

void readHba(JsonReader& r, const Json& j, const std::string& path, Model::Hba& h)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", h.id);
    r.text(j, path, "driver", h.driver);
    if (j.contains("pci")) {
        h.pci = Model::Pci();
        readPci(r, j["pci"], R::member(path, "pci"), *h.pci);
    }
    if (j.contains("csmi")) {
        const std::string at = R::member(path, "csmi");
        JsonReader::Members csmi(r, j["csmi"], at);
        // Engaging the index with 0 before reading gives number a value to fill in place.
        h.csmiIndex = 0;
        r.number(j["csmi"], at, "index", *h.csmiIndex, 255);
        if (j["csmi"].contains("location")) {
            std::vector<std::string> parts;
            r.texts(j["csmi"], at, "location", parts);
            std::array<unsigned, 3> location{};
            // At most three location texts are parsed, as bus, device and function, each up to
            // 255; the rest are ignored.
            for (size_t i = 0; i < parts.size() && i < 3; ++i) {
                uint64_t value = 0;
                r.numberValue(Json(parts[i]), R::element(R::member(at, "location"), i), value, 255);
                location[i] = static_cast<unsigned>(value);
            }
            // A location without exactly three parts fails, but whatever was parsed is still
            // stored.
            if (parts.size() != 3)
                r.fail(R::member(at, "location"), "expected bus, device and function");
            h.csmiLocation = location;
        }
    }
    r.number(j, path, "slot", h.slot, 0xFFFF);
    r.text(j, path, "serial", h.serial);
    r.text(j, path, "firmware", h.firmware);
    r.text(j, path, "bios", h.biosVersion);
    // The adapter's "driverVersion" text is stored as the CSMI driver version.
    r.text(j, path, "driverVersion", h.csmiDriverVersion);
    r.number(j, path, "sas", h.sasAddress);
    readList(r, j, path, "phys", h.phys, readPhy);
    readList(r, j, path, "expanders", h.expanders, readExpander);
    readList(r, j, path, "drives", h.drives, readDrive);
    readList(r, j, path, "tapes", h.tapes, readTape);
    readList(r, j, path, "seps", h.seps, readSep);
    // "disks" uses the same drive reader as "drives" but fills a separate list.
    readList(r, j, path, "disks", h.disks, readDrive);
    members.close();
    if (h.id.empty())
        r.fail(R::member(path, "id"), "missing: every adapter needs an id");
}

void readNvme(JsonReader& r, const Json& j, const std::string& path, Model::Nvme& n)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", n.id);
    // Every NVMe device must carry its PCI address; without it reading fails and the field keeps
    // its default.
    if (j.contains("pci"))
        readPci(r, j["pci"], R::member(path, "pci"), n.pci);
    else
        r.fail(R::member(path, "pci"), "missing: an NVMe device is a PCI function");
    r.text(j, path, "model", n.model);
    r.text(j, path, "serial", n.serial);
    r.text(j, path, "firmware", n.firmware);
    if (j.contains("health")) {
        const std::string at = R::member(path, "health");
        JsonReader::Members health(r, j["health"], at);
        r.number(j["health"], at, "tempK", n.health.tempK, 0xFFFF);
        r.number(j["health"], at, "usedPct", n.health.usedPct, 255);
        r.number(j["health"], at, "sparePct", n.health.availableSparePct, 255);
        // The warning and power-on hours are read without an explicit limit, unlike the other
        // health numbers.
        r.number(j["health"], at, "warning", n.health.criticalWarning);
        r.number(j["health"], at, "poh", n.health.powerOnHours);
    }
    readList(r, j, path, "ns", n.namespaces, readNamespace);
    members.close();
    if (n.id.empty())
        r.fail(R::member(path, "id"), "missing: every NVMe device needs an id");
}

void readHost(JsonReader& r, const Json& j, const std::string& path, Model::Host& host)
{
    JsonReader::Members members(r, j, path);
    r.flag(j, path, "efi", host.efi);
    readList(r, j, path, "efiVars", host.efiVars, readEfiVariable);
    // A null agent library is accepted and leaves the field unchanged; any other value must be
    // text.
    if (members.has("agentLibrary") && !j["agentLibrary"].is_null())
        r.text(j, path, "agentLibrary", host.agentLibrary);
    if (j.contains("bios")) {
        JsonReader::Members bios(r, j["bios"], R::member(path, "bios"));
        readList(r, j["bios"], R::member(path, "bios"), "ipl", host.ipl, readIpl);
        r.optionalNumber(j["bios"], R::member(path, "bios"), "iplOffset", host.iplOffset, 0xFFFF);
    }
    readRows(r, j, path, "mtab", host.mtab);
    readRows(r, j, path, "fstab", host.fstab);
    if (j.contains("serialOutput"))
        readSerialOutput(r, j, path, host);
    if (j.contains("pciIds")) {
        JsonReader::Members pciIds(r, j["pciIds"], R::member(path, "pciIds"));
        r.text(j["pciIds"], R::member(path, "pciIds"), "location", host.pciIdsLocation);
        r.texts(j["pciIds"], R::member(path, "pciIds"), "lines", host.pciIdsLines);
    }
    readList(r, j, path, "scsiHosts", host.scsiHosts, readScsiHost);
    std::vector<std::vector<std::string>> links;
    // Links are read as rows into a local list and checked only after the member scope closes.
    readRows(r, j, path, "links", links);
    members.close();
    for (size_t i = 0; i < links.size(); ++i) {
        // Each link must be a pair whose first item is an absolute path, such as ["/dev/disk/x",
        // "../../sda"]; a failing row is reported by index and skipped while the rest are still
        // checked.
        if (links[i].size() != 2 || links[i][0].empty() || links[i][0][0] != '/')
            r.fail(R::element(R::member(path, "links"), i), "expected [absolute path, target]");
        else
            host.links.emplace_back(links[i][0], links[i][1]);
    }
}

} // namespace MachineReader
} // namespace Emu
