/*
 * Writes the machine's files outside sysfs through a TreeWriter. writeHostFiles calls one helper
 * per file group in a fixed order, and each helper reads only the machine model and writes files,
 * directories or links. The file also derives mount-table names for block devices and partitions.
 * It builds the BIOS ROM image with its $IPL boot table, which the server places behind the memory
 * node.
 */
#include "emulator/tree/HostFiles.h"

#include "emulator/machine/JsonReader.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace Emu {

namespace {

const char* const SERIAL_OUTPUT = "/var/spool/torvex/qvkrm/registry/serial_output/";
const char* const EFI_VARIABLES = "/sys/firmware/efi/efivars/";
const size_t BIOS_IMAGE_SIZE = 65536;
const size_t DEFAULT_IPL_OFFSET = 0x1000;
const size_t IPL_TEXTS = 0x2000;

void procDevices(TreeWriter& w)
{
    // The aacraid major comes from AAC_MAJOR, so the listed number matches the constant the
    // generated tree uses.
    w.file("/proc/devices", "Character devices:\n  1 mem\n  4 /dev/vc/0\n 10 misc\n 21 sg\n104 tciss0\n105 tciss1\n"
                            "240 nvme\n" + std::to_string(AAC_MAJOR) + " aac\n\nBlock devices:\n  8 sd\n259 blkext\n");
}

// Every mounted block device and partition of the machine, and the swap entries.
void mountTables(const Model::Machine& m, TreeWriter& w)
{
    std::string mtab = "sysfs /sys sysfs rw 0 0\nproc /proc proc rw 0 0\n";
    std::string fstab;
    // A swap mount goes to fstab only, any other named mount goes to mtab as ext4, and an empty
    // mount goes to neither.
    auto add = [&mtab, &fstab](const std::string& device, const std::string& mount) {
        if (mount == "swap")
            fstab += device + " swap swap defaults 0 0\n";
        else if (!mount.empty())
            mtab += device + " " + mount + " ext4 rw 0 0\n";
    };
    // Adds the block device itself, then each partition under its partition device name.
    auto view = [&add](const Model::BlockView& v) {
        add(deviceName(v.name), v.mount);
        for (const auto& p : v.partitions)
            add(partitionDevice(v.name, p.number), p.mount);
    };
    for (const auto& d : m.scsiDevices)
        if (d.block)
            view(*d.block);
    // Only logical drives of tciss controllers that have an OS view get mount lines.
    for (const auto& c : m.controllers)
        if (c.driver == "tciss")
            for (const auto& a : c.arrays)
                for (const auto& ld : a.lds)
                    if (ld.os)
                        view(*ld.os);
    for (const auto& n : m.nvme)
        for (const auto& ns : n.namespaces)
            view(ns.os);
    // Extra host rows are joined with single spaces and appended after the generated lines, so
    // {"tmpfs","/tmp","tmpfs"} becomes "tmpfs /tmp tmpfs".
    auto rows = [](const std::vector<std::vector<std::string>>& extra, std::string& table) {
        for (const auto& row : extra) {
            std::string text;
            for (const auto& field : row)
                text += (text.empty() ? "" : " ") + field;
            table += text + "\n";
        }
    };
    rows(m.host.mtab, mtab);
    rows(m.host.fstab, fstab);
    w.file("/etc/mtab", mtab);
    w.file("/etc/fstab", fstab);
}

void efi(const Model::Host& host, TreeWriter& w)
{
    if (!host.efi)
        return;
    w.file("/sys/firmware/efi/systab", "ACPI20=0x7f7fe014\nSMBIOS=0x7f7fd000\n");
    w.directory(EFI_VARIABLES);
    for (const auto& v : host.efiVars) {
        std::vector<uint8_t> bytes;
        // Raw hex is written as given. Otherwise the file is the 4-byte attribute word, low byte
        // first, followed by the data bytes: attributes 7 gives 07 00 00 00 and then the data.
        if (v.rawFileHex) {
            JsonReader::parseHex(*v.rawFileHex, bytes);
        } else {
            for (unsigned i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(v.attributes >> (8 * i)));
            std::vector<uint8_t> data;
            JsonReader::parseHex(v.dataHex, data);
            bytes.insert(bytes.end(), data.begin(), data.end());
        }
        w.file(EFI_VARIABLES + v.name + "-" + v.guid, std::string(bytes.begin(), bytes.end()));
    }
}

// Vendors in order, each with its devices, from what the machine's PCI functions call themselves.
void pciIds(const Model::Machine& m, TreeWriter& w)
{
    // "none" writes no database, "share" picks /usr/share/pci.ids, and any other value picks
    // /usr/share/hwdata/pci.ids.
    if (m.host.pciIdsLocation == "none")
        return;
    // Ordered maps sort vendors and devices by id. A later function with the same id replaces an
    // earlier name.
    std::map<uint16_t, std::string> vendors;
    std::map<uint16_t, std::map<uint16_t, std::string>> devices;
    auto add = [&vendors, &devices](const Model::Pci& p) {
        if (!p.vendorName.empty())
            vendors[p.vendor] = p.vendorName;
        if (!p.deviceName.empty())
            devices[p.vendor][p.device] = p.deviceName;
    };
    for (const auto& c : m.controllers)
        if (c.pci)
            add(*c.pci);
    for (const auto& h : m.hbas)
        if (h.pci)
            add(*h.pci);
    for (const auto& n : m.nvme)
        add(n.pci);
    std::string text = "#\n#\tList of PCI ID's (emulated server)\n#\n";
    char line[32];
    for (const auto& vendor : vendors) {
        // For example, vendor 0x1a2b gives "1a2b  " followed by its name, and each device line
        // starts with a tab.
        std::snprintf(line, sizeof line, "%04x  ", vendor.first);
        text += line + vendor.second + "\n";
        for (const auto& device : devices[vendor.first]) {
            std::snprintf(line, sizeof line, "\t%04x  ", device.first);
            text += line + device.second + "\n";
        }
    }
    for (const auto& extra : m.host.pciIdsLines)
        text += extra + "\n";
    w.file(m.host.pciIdsLocation == "share" ? "/usr/share/pci.ids" : "/usr/share/hwdata/pci.ids", text);
}

bool copyFile(const std::string& from, TreeWriter& w, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // False when the source cannot be read or the writer refuses the file.
    return in && w.file(to, bytes.str());
}

// The agent library link "libqvkrmintrfc.so.M.N" next to a copy of the fake library of that
// form, or the library as a plain file.
void agentLibrary(const Model::Host& host, const TreeOptions& options, TreeWriter& w)
{
    if (host.agentLibrary.empty())
        return;
    const std::string path = "/usr/lib/libqvkrmintrfc.so";
    // "regularFile" copies the full-form library straight to the unversioned path, with no link.
    if (host.agentLibrary == "regularFile") {
        copyFile(options.agentLibrary, w, path);
        return;
    }
    // The major version comes from the name and stays 3 when it does not parse.
    // libqvkrmintrfc.so.2.1 gives 2 and takes the three-argument library, while .so.3.0 takes the
    // other.
    int major = 3;
    std::sscanf(host.agentLibrary.c_str(), "libqvkrmintrfc.so.%d", &major);
    copyFile(major <= 2 ? options.agentLibraryThreeArguments : options.agentLibrary, w, "/usr/lib/" + host.agentLibrary);
    // The unversioned name is a relative link to the versioned file beside it.
    w.link(path, host.agentLibrary);
}

void serialOutput(const Model::Host& host, TreeWriter& w)
{
    for (const auto& slot : host.serialOutput) {
        // Each slot writes slot.<n> and slot.<n>.old; an empty text writes no file.
        const std::string base = SERIAL_OUTPUT + std::string("slot.") + std::to_string(slot.first);
        if (!slot.second.first.empty())
            w.file(base, slot.second.first);
        if (!slot.second.second.empty())
            w.file(base + ".old", slot.second.second);
    }
}

} // namespace

std::string deviceName(const std::string& block)
{
    std::string name = block;
    const size_t bang = name.find('!');
    if (bang != std::string::npos)
        name[bang] = '/';
    return "/dev/" + name;
}

std::string partitionDevice(const std::string& block, unsigned number)
{
    // A "p" goes before the partition number when the name has a "!" or ends in a digit. So sdb
    // gives /dev/sdb1, and nvme0n1 gives /dev/nvme0n1p1.
    const bool p = block.find('!') != std::string::npos ||
                   (!block.empty() && std::isdigit(static_cast<unsigned char>(block.back())));
    return deviceName(block) + (p ? "p" : "") + std::to_string(number);
}

std::vector<uint8_t> biosImage(const Model::Host& host)
{
    std::vector<uint8_t> image(BIOS_IMAGE_SIZE, 0);
    // With no boot entries the image stays all zero.
    if (host.ipl.empty())
        return image;
    // The table starts at iplOffset, or at the default when none is given, with the four marker
    // bytes. Entries follow from at+4.
    const size_t at = host.iplOffset ? *host.iplOffset : DEFAULT_IPL_OFFSET;
    const char marker[] = "$IPL";
    for (size_t i = 0; i < 4 && at + i < image.size(); ++i)
        image[at + i] = static_cast<uint8_t>(marker[i]);
    size_t text = IPL_TEXTS;
    // At most 16 entries of 16 bytes each. Bytes 0-1 hold the type and bytes 8-9 hold the text's
    // image offset, both little-endian. The loop stops when an entry would pass the image's end.
    // With the default offset, entry 1 lies at 0x1000+4+16 = 0x1014.
    for (size_t k = 0; k < host.ipl.size() && k < 16; ++k) {
        const size_t entry = at + 4 + 16 * k;
        if (entry + 16 > image.size())
            break;
        image[entry] = static_cast<uint8_t>(host.ipl[k].type);
        image[entry + 1] = static_cast<uint8_t>(host.ipl[k].type >> 8);
        image[entry + 8] = static_cast<uint8_t>(text);
        image[entry + 9] = static_cast<uint8_t>(text >> 8);
        // Descriptions are packed one after another from IPL_TEXTS, each NUL-terminated.
        // Characters that would reach the image's last byte are dropped.
        for (char c : host.ipl[k].description)
            if (text + 1 < image.size())
                image[text++] = static_cast<uint8_t>(c);
        image[text++] = 0;
    }
    return image;
}

void writeHostFiles(const Model::Machine& m, const TreeOptions& options, TreeWriter& w)
{
    procDevices(w);
    mountTables(m, w);
    efi(m.host, w);
    pciIds(m, w);
    agentLibrary(m.host, options, w);
    serialOutput(m.host, w);
    for (const auto& link : m.host.links)
        w.link(link.first, link.second);
}

} // namespace Emu
