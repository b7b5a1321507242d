/*
 * Reads the device parts of a machine file into the model, from PCI functions and block views down
 * to drives, enclosures, tapes, arrays and external controllers. Each reader opens a Members scope
 * on its object and reads named members with range limits. It descends into sub-objects along
 * paths built by member() and element(), so every failure names where it happened. An optional
 * sub-object becomes engaged only when its key is present.
 */
#include "emulator/machine/MachineReader.h"

namespace Emu {
namespace MachineReader {

namespace {

typedef JsonReader R;

// An absent key leaves out empty. Out is set only when the value reads as text, so a failed read
// also leaves it empty.
void readRaw(JsonReader& r, const Json& j, const std::string& path, const char* key, std::optional<std::string>& out)
{
    if (!j.contains(key))
        return;
    std::string value;
    if (r.textValue(j[key], R::member(path, key), value))
        out = value;
}

void readLunNumber(JsonReader& r, const Json& j, const std::string& path, std::optional<unsigned>& number)
{
    // Device numbers are limited to 0x3FFF. An absent number stays empty, and numbering later
    // hands out the lowest free one.
    r.optionalNumber(j, path, "number", number, 0x3FFF);
}

// A 16-byte identifier written as 32 hexadecimal digits.
void readUniqueId(JsonReader& r, const Json& j, const std::string& path, std::array<uint8_t, 16>& uniqueId)
{
    // An absent uniqueId leaves the array untouched, and derivation replaces only an id still all
    // zero. Any length other than 16 fails and copies nothing.
    std::vector<uint8_t> id;
    r.hexBytes(j, path, "uniqueId", id);
    if (!id.empty() && id.size() != uniqueId.size())
        r.fail(R::member(path, "uniqueId"), "expected 16 bytes");
    else if (!id.empty())
        std::copy(id.begin(), id.end(), uniqueId.begin());
}

void readOptionalView(JsonReader& r, const Json& j, const std::string& path, std::optional<Model::BlockView>& view)
{
    if (!j.contains("os"))
        return;
    // The view is engaged before its members are read, so a present but faulty "os" still leaves a
    // view.
    view = Model::BlockView();
    readBlockView(r, j["os"], R::member(path, "os"), *view);
}

void readPartition(JsonReader& r, const Json& j, const std::string& path, Model::Partition& partition)
{
    JsonReader::Members members(r, j, path);
    r.number(j, path, "n", partition.number, 4096);
    r.number(j, path, "start", partition.start);
    r.number(j, path, "size", partition.size);
    r.text(j, path, "mount", partition.mount);
}

void readVolume(JsonReader& r, const Json& j, const std::string& path, Model::RemoteVolume& volume)
{
    JsonReader::Members members(r, j, path);
    // The limit of 0xFFFF matches logicalLun, which splits the number into a low and a high byte.
    r.number(j, path, "n", volume.number, 0xFFFF);
    r.number(j, path, "blocks", volume.blocks);
    r.text(j, path, "label", volume.label);
    r.text(j, path, "status", volume.status);
    readUniqueId(r, j, path, volume.uniqueId);
}

void readLogicalDrive(JsonReader& r, const Json& j, const std::string& path, Model::LogicalDrive& ld)
{
    JsonReader::Members members(r, j, path);
    r.number(j, path, "n", ld.number, 0xFFFF);
    r.text(j, path, "raid", ld.raid);
    r.text(j, path, "status", ld.status);
    r.number(j, path, "blocks", ld.blocks);
    r.number(j, path, "stripeKiB", ld.stripeKiB);
    r.text(j, path, "label", ld.label);
    readUniqueId(r, j, path, ld.uniqueId);
    readOptionalView(r, j, path, ld.os);
    r.optionalNumber(j, path, "offset", ld.offset);
    r.number(j, path, "alignExp", ld.alignExp, 255);
    r.number(j, path, "progress", ld.progress, 100);
    // A logical drive with cacheFor or backupOf set is not presented to the host.
    r.optionalNumber(j, path, "cacheFor", ld.cacheFor, 0xFFFF);
    r.optionalNumber(j, path, "backupOf", ld.backupOf, 0xFFFF);
    r.texts(j, path, "failedDrives", ld.failedDrives);
}

} // namespace

void readPci(JsonReader& r, const Json& j, const std::string& path, Model::Pci& pci)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "addr", pci.address);
    r.text(j, path, "model", pci.model);
    r.number(j, path, "vendor", pci.vendor);
    r.number(j, path, "device", pci.device);
    r.number(j, path, "subsystemVendor", pci.subsystemVendor);
    r.number(j, path, "subsystemDevice", pci.subsystemDevice);
    r.number(j, path, "class", pci.classCode, 0xFFFFFF);
    r.text(j, path, "vendorName", pci.vendorName);
    r.text(j, path, "deviceName", pci.deviceName);
    r.flag(j, path, "driverLink", pci.driverIsLink);
    // Each raw string is stored only when present, next to the numeric ids read above.
    if (j.contains("raw")) {
        const std::string at = R::member(path, "raw");
        JsonReader::Members raw(r, j["raw"], at);
        readRaw(r, j["raw"], at, "vendor", pci.rawVendor);
        readRaw(r, j["raw"], at, "device", pci.rawDevice);
        readRaw(r, j["raw"], at, "subsystemVendor", pci.rawSubsystemVendor);
        readRaw(r, j["raw"], at, "subsystemDevice", pci.rawSubsystemDevice);
        readRaw(r, j["raw"], at, "class", pci.rawClass);
    }
    members.close();
    // The address is checked by key presence, not by value.
    if (!j.contains("addr"))
        r.fail(R::member(path, "addr"), "missing: every PCI function needs its address");
}

void readBlockView(JsonReader& r, const Json& j, const std::string& path, Model::BlockView& view)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "block", view.name);
    r.text(j, path, "mount", view.mount);
    r.flag(j, path, "removable", view.removable);
    readRaw(r, j, path, "rawSize", view.rawSize);
    r.text(j, path, "uniqueId", view.uniqueId);
    readList(r, j, path, "partitions", view.partitions, readPartition);
}

void readRisPlacement(JsonReader& r, const Json& j, const std::string& path, Model::RisPlacement& ris)
{
    // Without "ris" the placement keeps its defaults. Lba and blocks stay empty unless given.
    if (!j.contains("ris"))
        return;
    const std::string at = R::member(path, "ris");
    JsonReader::Members members(r, j["ris"], at);
    r.optionalNumber(j["ris"], at, "lba", ris.lba);
    r.optionalNumber(j["ris"], at, "blocks", ris.blocks);
    r.text(j["ris"], at, "corrupt", ris.corrupt);
}

void readSanitize(JsonReader& r, const Json& j, const std::string& path, std::optional<Model::SanitizeState>& sanitize)
{
    if (!j.contains("sanitize"))
        return;
    const std::string at = R::member(path, "sanitize");
    Model::SanitizeState state;
    JsonReader::Members members(r, j["sanitize"], at);
    r.text(j["sanitize"], at, "state", state.state);
    r.number(j["sanitize"], at, "percent", state.percent);
    r.flag(j["sanitize"], at, "byController", state.byController);
    // The state is copied out only when its object closes without complaint, so a faulty sanitize
    // block leaves the drive without one.
    if (members.close())
        sanitize = state;
}

void readDrive(JsonReader& r, const Json& j, const std::string& path, Model::Drive& drive)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", drive.id);
    // Box and bay decide the drive's place in the numbering order, and box also picks the
    // enclosure whose port an empty port takes.
    r.number(j, path, "box", drive.box, 255);
    r.number(j, path, "bay", drive.bay, 255);
    r.text(j, path, "port", drive.port);
    r.text(j, path, "if", drive.interface);
    r.text(j, path, "media", drive.media);
    // An SSD's rpm is zeroed before "rpm" is read, so an explicit rpm still overrides it.
    if (drive.media == "SSD")
        drive.rpm = 0;
    r.text(j, path, "vendor", drive.vendor);
    r.text(j, path, "model", drive.model);
    r.text(j, path, "serial", drive.serial);
    r.text(j, path, "fw", drive.firmware);
    r.number(j, path, "blocks", drive.blocks);
    r.number(j, path, "bs", drive.blockSize);
    r.number(j, path, "pbs", drive.physicalBlockSize);
    r.number(j, path, "rpm", drive.rpm);
    // Read signed, so temperatures below zero are accepted.
    r.signedNumber(j, path, "tempC", drive.tempC);
    r.number(j, path, "wearPct", drive.wearPct);
    r.number(j, path, "poh", drive.powerOnHours);
    r.text(j, path, "status", drive.status);
    // A wwn left 0 is generated during derivation. The SAS address becomes one past the name
    // either way.
    r.number(j, path, "wwn", drive.wwn);
    readLunNumber(r, j, path, drive.fixedNumber);
    if (j.contains("errors")) {
        const std::string at = R::member(path, "errors");
        JsonReader::Members errors(r, j["errors"], at);
        r.number(j["errors"], at, "media", drive.errors.media);
        r.number(j["errors"], at, "other", drive.errors.other);
        r.number(j["errors"], at, "predictive", drive.errors.predictive);
    }
    readOptionalView(r, j, path, drive.os);
    readRisPlacement(r, j, path, drive.ris);
    readSanitize(r, j, path, drive.sanitize);
    members.close();
    // Arrays list their members by this id, so an empty one fails.
    if (drive.id.empty())
        r.fail(R::member(path, "id"), "missing: every drive needs an id");
}

void readSep(JsonReader& r, const Json& j, const std::string& path, Model::Sep& sep)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", sep.id);
    r.text(j, path, "vendor", sep.vendor);
    r.text(j, path, "product", sep.product);
    r.text(j, path, "firmware", sep.firmware);
    r.text(j, path, "serial", sep.serial);
    r.number(j, path, "resetSeconds", sep.resetSeconds, 3600);
    r.number(j, path, "chipRevision", sep.chipRevision, 0xFF);
    // The file's "wwn" fills the SEP's SAS address. A nonzero value is kept by the naming pass
    // instead of a generated one.
    r.number(j, path, "wwn", sep.sasAddress);
    readLunNumber(r, j, path, sep.fixedNumber);
}

void readExpander(JsonReader& r, const Json& j, const std::string& path, Model::Expander& expander)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", expander.id);
    r.number(j, path, "phys", expander.phys, 255);
    r.text(j, path, "vendor", expander.vendor);
    r.text(j, path, "product", expander.product);
    r.text(j, path, "firmware", expander.firmware);
    r.texts(j, path, "links", expander.links);
    readLunNumber(r, j, path, expander.fixedNumber);
}

void readEnclosure(JsonReader& r, const Json& j, const std::string& path, Model::Enclosure& enclosure)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", enclosure.id);
    r.number(j, path, "bus", enclosure.bus, 15);
    r.number(j, path, "box", enclosure.box, 255);
    r.number(j, path, "bays", enclosure.bays, 255);
    r.text(j, path, "port", enclosure.port);
    r.text(j, path, "vendor", enclosure.vendor);
    r.text(j, path, "product", enclosure.product);
    r.text(j, path, "serial", enclosure.serial);
    r.texts(j, path, "psu", enclosure.psu);
    r.texts(j, path, "fans", enclosure.fans);
    if (j.contains("temperaturesC") && r.isArray(j["temperaturesC"], R::member(path, "temperaturesC"))) {
        for (size_t i = 0; i < j["temperaturesC"].size(); ++i) {
            // Each element is wrapped in a one-member object so that signedNumber, which reads a
            // named member, can check it under the element's own path.
            Json holder = {{"t", j["temperaturesC"][i]}};
            int value = 0;
            r.signedNumber(holder, R::element(R::member(path, "temperaturesC"), i), "t", value);
            enclosure.temperaturesC.push_back(value);
        }
    }
    if (j.contains("modules")) {
        const std::string at = R::member(path, "modules");
        JsonReader::Members modules(r, j["modules"], at);
        r.texts(j["modules"], at, "fans", enclosure.fanModules);
        r.texts(j["modules"], at, "powerSupplies", enclosure.powerSupplyModules);
    }
    if (j.contains("sep")) {
        enclosure.sep = Model::Sep();
        readSep(r, j["sep"], R::member(path, "sep"), *enclosure.sep);
    }
    if (j.contains("pic")) {
        JsonReader::Members pic(r, j["pic"], R::member(path, "pic"));
        // A "pic" object without firmware still yields firmware 1.
        unsigned firmware = 1;
        r.number(j["pic"], R::member(path, "pic"), "firmware", firmware, 255);
        enclosure.picFirmware = firmware;
    }
    if (j.contains("expander")) {
        enclosure.expander = Model::Expander();
        readExpander(r, j["expander"], R::member(path, "expander"), *enclosure.expander);
    }
}

void readTape(JsonReader& r, const Json& j, const std::string& path, Model::Tape& tape)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", tape.id);
    r.text(j, path, "vendor", tape.vendor);
    r.text(j, path, "product", tape.product);
    r.text(j, path, "serial", tape.serial);
    r.text(j, path, "firmware", tape.firmware);
    r.number(j, path, "box", tape.box, 255);
    r.number(j, path, "bay", tape.bay, 255);
    readLunNumber(r, j, path, tape.fixedNumber);
}

void readArray(JsonReader& r, const Json& j, const std::string& path, Model::Array& array)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", array.id);
    // These ids are matched against the controller's drives when a logical drive's size is
    // derived. Their count sets the RAID data-drive count.
    r.texts(j, path, "drives", array.drives);
    r.texts(j, path, "spares", array.spares);
    readList(r, j, path, "lds", array.lds, readLogicalDrive);
}

void readExternal(JsonReader& r, const Json& j, const std::string& path, Model::ExternalController& external)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "id", external.id);
    r.text(j, path, "vendor", external.vendor);
    r.text(j, path, "product", external.product);
    r.text(j, path, "serial", external.serial);
    r.text(j, path, "firmware", external.firmware);
    readLunNumber(r, j, path, external.fixedNumber);
    // Each volume's number becomes its logical LUN with the external byte set.
    readList(r, j, path, "volumes", external.volumes, readVolume);
}

} // namespace MachineReader
} // namespace Emu
