#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The model of an emulated server, as a machine file describes it. Plain data: the loader
// (Loader.h) fills what the file says, the derivation (Derivation.h) fills every member marked
// "derived", and the tree, the kernel nodes and the device models all read from here.
//
// Texts may hold any bytes (NUL, CR LF, invalid UTF-8): a machine file writes such a text as
// {"hex": "41 00 42"} in place of a string. Numbers are as the file gives them; members a file
// leaves out keep the defaults written here.
namespace Emu {
namespace Model {

// Content of a log or a file: "gen:N" is N bytes of a fixed pattern, "hex:..." raw bytes,
// anything else the text itself. contentBytes() (Derivation.h) turns it into bytes.
typedef std::string Content;

// A PCI function and its identifiers. A file names the controller ("model", a code name of the
// product tables) or gives the four identifiers; "model" fills the identifiers.
struct Pci {
    std::string address;          // "DDDD:BB:DD.F"
    std::string model;            // controller code name, when given
    uint16_t vendor = 0;
    uint16_t device = 0;
    uint16_t subsystemVendor = 0;
    uint16_t subsystemDevice = 0;
    uint32_t classCode = 0x010400; // class file "0x%06x"
    std::string vendorName;       // for pci.ids; invented, neutral
    std::string deviceName;       // for pci.ids; empty: the device is not listed
    // Written as the sysfs id files instead of "0x%04x" when set (hostile trees).
    std::optional<std::string> rawVendor, rawDevice, rawSubsystemVendor, rawSubsystemDevice, rawClass;
    bool driverIsLink = true;     // false: "driver" is a plain directory (hostile)
};

// One partition of a block device, and where the host mounts it ("swap": an /etc/fstab swap
// entry; empty: not mounted).
struct Partition {
    unsigned number = 1;
    uint64_t start = 2048;        // 512-byte units, as sysfs gives them
    uint64_t size = 0;
    std::string mount;
};

// How the host sees a volume or a disk: its /sys/block name and what is on it.
struct BlockView {
    std::string name;             // "sdb", "tciss!c0d1", "nvme0n1"; derived when empty
    std::string mount;            // the whole device mounted under its own name
    std::vector<Partition> partitions;
    bool removable = false;
    std::optional<std::string> rawSize; // the size file's text instead of the block count
    std::string uniqueId;         // the device's unique_id attribute, when it has one
};

struct DriveErrors {
    unsigned media = 0;
    unsigned other = 0;
    unsigned predictive = 0;
};

// Where a controller keeps its reserved-information area on a drive ("lba", "blocks"; derived
// from the drive's size when not given) and how the drive reads it back: "corrupt" spoils one
// part of the image ("crc", "signature", "length" past the area, or "header" value).
struct RisPlacement {
    std::optional<uint64_t> lba;
    std::optional<uint32_t> blocks;
    std::string corrupt;
};

// A sanitize the drive runs or ran: "running" at a percentage, "failed" (the drive leaves the
// failure when asked) or "restricted" (it refuses to); run by the controller ("byController",
// reported through its erase state) or by the drive itself.
struct SanitizeState {
    std::string state;
    unsigned percent = 0;
    bool byController = false;
};

// A disk: behind a controller (box and bay), or behind an HBA or an expander (CSMI end device),
// or a plain disk of the host.
struct Drive {
    std::string id;
    unsigned box = 0;             // behind a controller: the enclosure's box number
    unsigned bay = 0;             // 1-based
    std::string port;             // controller port name; derived from the enclosure when empty
    std::string interface = "SAS"; // "SAS", "SATA"
    std::string media = "HDD";    // "HDD", "SSD"
    std::string vendor = "QVDISK";
    std::string model = "QVD-0001";
    std::string serial;
    std::string firmware = "A001";
    uint64_t blocks = 0;
    uint32_t blockSize = 512;     // "bs"
    uint32_t physicalBlockSize = 0; // "pbs"; 0: the logical block size
    unsigned rpm = 7200;          // 0 for a solid-state drive
    int tempC = 35;
    unsigned wearPct = 0;         // solid-state: percent of the rated endurance used
    uint64_t powerOnHours = 0;    // "poh"
    DriveErrors errors;
    std::string status = "ok";    // "ok", "failed", "predictive", "rebuilding"
    std::optional<BlockView> os;  // the host sees it as a block device (HBA disks)
    RisPlacement ris;
    std::optional<SanitizeState> sanitize;

    // derived
    std::optional<unsigned> fixedNumber; // "number" in the file: overrides bay order
    unsigned number = 0;          // controller device number
    std::array<uint8_t, 8> lun{}; // physical LUN
    uint64_t wwn = 0;             // device name; a file may give it ("wwn")
    uint64_t sasAddress = 0;      // target port; wwn + 1
};

struct Sep {
    std::string id;
    std::string vendor = "QVENCL";
    std::string product = "QVE-12 BAYS";
    std::string firmware = "0100";
    std::string serial;
    std::optional<unsigned> fixedNumber;
    // Seconds the processor is gone after the reset that activates a deferred download (0:
    // it stays).
    unsigned resetSeconds = 0;
    // The revision of the expander chip it sits on, as its vendor buffer reports it (0 is A).
    unsigned chipRevision = 1;
    // derived
    unsigned number = 0;
    std::array<uint8_t, 8> lun{};
    uint64_t sasAddress = 0;      // a file may give it ("wwn")
};

// An expander: inside an enclosure, or in the SAS fabric of an HBA.
struct Expander {
    std::string id;
    unsigned phys = 12;
    std::string vendor = "QVEXPD";
    std::string product = "QVX-24";
    std::string firmware = "0200";
    // Fabric expanders: what each of its phys reaches, by id (drives, tapes, SEPs, expanders),
    // from phy 0 upwards. Enclosure expanders leave it empty.
    std::vector<std::string> links;
    std::optional<unsigned> fixedNumber;
    // derived
    unsigned number = 0;
    std::array<uint8_t, 8> lun{};
    uint64_t sasAddress = 0;
};

// A drive enclosure behind a controller port.
struct Enclosure {
    std::string id;
    unsigned bus = 0;             // the bus its bay parameters are read with
    unsigned box = 1;
    unsigned bays = 12;
    std::string port;             // controller port name; the first port when empty
    std::string vendor = "QVENCL";
    std::string product = "QVE-12";
    std::string serial;
    std::vector<std::string> psu; // "ok", "failed", "absent"
    std::vector<std::string> fans;
    std::vector<int> temperaturesC;
    // "modules": {"fans": [...], "powerSupplies": [...]}: the fan and power-supply modules its
    // bus parameters report after their fixed part, each "ok", "degraded", "failed" or
    // "missing". Neither: the reply has no module section.
    std::vector<std::string> fanModules;
    std::vector<std::string> powerSupplyModules;
    std::optional<Sep> sep;
    std::optional<Expander> expander;
    // "pic": {"firmware": n}: a backplane microcontroller with that application firmware version.
    std::optional<unsigned> picFirmware;
};

struct Tape {
    std::string id;
    std::string vendor = "QVTAPE";
    std::string product = "QVT-800";
    std::string serial;
    std::string firmware = "T100";
    unsigned box = 0;
    unsigned bay = 0;
    std::optional<unsigned> fixedNumber;
    // derived
    unsigned number = 0;
    std::array<uint8_t, 8> lun{};
    uint64_t sasAddress = 0;
};

struct LogicalDrive {
    unsigned number = 0;          // "n"
    std::string raid = "5";       // "0", "1", "5", "6", "10", "50", "60", "1adm"
    std::string status = "ok";    // "ok", "failed", "interim", "rebuilding", "expanding", ...
    uint64_t blocks = 0;          // 0: derived from the array's drives
    unsigned stripeKiB = 256;
    std::string label;
    std::array<uint8_t, 16> uniqueId{}; // derived unless given ("uniqueId", 32 hex digits)
    std::optional<BlockView> os;  // the volume as the host sees it
    // Where the volume lies on its member drives and what the controller is doing with it.
    std::optional<uint64_t> offset; // data offset in member-drive blocks; packed after the one before when absent
    unsigned alignExp = 11;       // alignment 2^(alignExp + 9) bytes
    unsigned progress = 0;        // percent done of its rebuild, expansion, initialisation or erase
    std::optional<unsigned> cacheFor; // the SSD cache volume of logical drive n
    std::optional<unsigned> backupOf; // the split-off mirror half of logical drive n
    std::vector<std::string> failedDrives; // drive ids its status names failed although they work
    // derived
    std::array<uint8_t, 8> lun{}; // logical LUN
};

struct Array {
    std::string id;               // derived "A", "B", ... when empty
    std::vector<std::string> drives; // drive ids
    std::vector<std::string> spares;
    std::vector<LogicalDrive> lds;
};

struct RemoteVolume {
    unsigned number = 0;
    uint64_t blocks = 0;
    std::string label;
    std::string status = "ok";
    std::array<uint8_t, 16> uniqueId{};
    // derived
    std::array<uint8_t, 8> lun{};  // logical LUN with byte 4 = 1
};

// An external array controller reached through a controller port, with its volumes.
struct ExternalController {
    std::string id;
    std::string vendor = "QVEXTC";
    std::string product = "QVX-REMOTE";
    std::string serial;
    std::string firmware = "3.10";
    std::vector<RemoteVolume> volumes;
    std::optional<unsigned> fixedNumber;
    // derived
    unsigned number = 0;
    std::array<uint8_t, 8> lun{};  // type 7, byte 0 = number
};

struct LicenceKey {
    std::string key;
    std::string status = "ok";    // "ok", "expired", "invalid"
    std::string tleHex;           // time-limited evaluation bytes, hex
    std::string feature;          // the feature-pack code the key is for; empty: a numbered name
};

// A managed cable plugged into a port.
struct Cable {
    uint32_t state = 1;           // bit 0 connected; 2 foreign; 3 link faults; 16 firmware unreachable; 17 disabled
    std::string part, revision, serial;
    unsigned length = 0;
};

// What a port tells beyond its name: its mode in mixed HBA operation and its cable.
struct PortDetail {
    unsigned mode = 0;            // 0 RAID, 1 HBA, 2 mixed
    unsigned pending = 0;         // the mode after the next start
    unsigned support = 7;         // modes the port supports, one bit each
    std::optional<Cable> cable;
};

struct Cache {
    unsigned mb = 0;              // 0: no cache module
    std::string battery = "ok";   // "ok", "charging", "failed", "absent"
    std::string firmware = "M100"; // the cache module's own firmware
    // The shift of the module's size members: 10 counts them in MiB. Absent: KiB (0) while the
    // total fits a 16-bit member, else MiB (10), the two scales that the diagnostic dump and the
    // controller information read alike.
    std::optional<unsigned> sizeShift;

    unsigned shift() const { return sizeShift.value_or(static_cast<uint64_t>(mb) * 1024 > 0xFFFF ? 10 : 0); }
};

// Performance monitoring: the sample's structure version and, for hostile machines, a stated
// total length or record offsets that do not match the records the sample holds.
struct Performance {
    unsigned version = 110;
    std::optional<uint64_t> totalLength;
    std::optional<uint64_t> volumeOffset;
    std::optional<uint64_t> physicalOffset;
};

// Controller logs read by the log, crash-dump and configuration commands.
struct Logs {
    Content crashDump;            // empty: no crash dump
    Content serialLog;
    Content baseCodeLog;
};

// The serial console: what each command typed at it answers, line by line, and what it prints
// on its own (event notifications), in order.
struct Console {
    std::map<std::string, std::vector<std::string>> replies;
    std::vector<std::string> notices;
};

// One event record of the controller's reserved-information event ring.
struct RisEvent {
    unsigned eventClass = 0;      // "class"
    unsigned subclass = 0;
    unsigned detail = 0;
    std::string text;
    std::string time;             // ISO 8601; empty: the machine's start
};

// What the controller information commands answer beyond what the rest of the model implies.
struct ControllerInfo {
    std::string generation = "current"; // "legacy": older firmware, whose identify reply ends before
                                        // the flag words of newer firmware
    std::string mode = "raid";          // the mode in force: "raid", "hba" or "unknown"
    std::vector<std::string> hbaModes;  // what it can switch to: "hba", "tulvo", "mixed"
    std::string pendingMode;            // "raid" or "hba" at the next start; empty: as now
    std::string encryption = "off";     // "off" (not supported), "disabled", "local", "remote"
    bool flivo = true;                  // SSD caching supported and enabled
    bool managedSanitize = true;        // the controller runs its drives' sanitizes and reports them
    unsigned configVersion = 12;        // the configuration tool version that wrote each logical drive
    // The board the firmware reports in its identify reply and NVRAM image (subsystem vendor in
    // the upper half), when it is not the PCI subsystem the host sees.
    std::optional<uint32_t> board;
};

// Controller limits; above 32 logical or 128 physical devices replies grow.
struct Limits {
    unsigned maxLogical = 32;
    unsigned maxPhysical = 128;
};

// An array controller of the family (drivers "qvra", "tciss", "pmcpqi", the software-RAID ones),
// an aacraid controller, or a "qvvr" software-RAID host (no PCI function).
struct Controller {
    std::string id;
    std::string driver = "qvra";
    std::string layout = "new";   // tciss sysfs layout: "old" (disk0/block:...) or "new"
    std::optional<Pci> pci;       // absent only for a "qvvr" host
    unsigned slot = 0;
    std::string serial;
    std::string firmware = "1.00";
    std::string family;           // firmware family; checked against the product tables
    std::string driverVersion = "3.4.20"; // "major.minor.build" of the node's driver
    bool lanwy = false;           // the SSD I/O bypass status file exists
    bool lanwyEnabled = false;
    Limits limits;
    Cache cache;
    ControllerInfo info;
    std::vector<std::string> ports; // "1I", "2I", "1E"
    std::map<std::string, PortDetail> portDetails; // by port name
    std::vector<LicenceKey> licenceKeys;
    Logs logs;
    Performance pms;              // "pms"
    Console console;
    std::vector<RisEvent> events; // "ris": {"events": [...]}
    std::vector<Enclosure> enclosures;
    std::vector<Drive> drives;
    std::vector<Array> arrays;
    std::vector<Tape> tapes;
    std::vector<ExternalController> externals; // "external"

    // derived
    int scsiHost = -1;            // host number; -1: no SCSI host (old tciss layout)
    int sg = -1;                  // sg number of the controller's own SCSI device
    std::string node;             // device node discovery will find
    unsigned tcissIndex = 0;      // c<N> of tciss nodes
    uint64_t wwn = 0;
};

// A phy of an HBA and what it reaches (a drive, tape, SEP or expander id).
struct Phy {
    unsigned phy = 0;
    std::string to;
    std::optional<unsigned> port; // port identifier; the phy number when absent (wide port: same)
};

// A host-bus adapter: a CSMI SAS adapter ("mpt2sas") with its phys and fabric, or any other
// storage adapter with plain disks (an "ata_piix" IDE function, an "ahci" one ...).
struct Hba {
    std::string id;
    std::string driver = "mpt2sas";
    std::optional<Pci> pci;       // absent: a SCSI host under /sys/devices/platform
    std::optional<int> csmiIndex; // "csmi": {"index": k}; absent: no CSMI controller answers
    unsigned slot = 0xFFFF;       // CSMI slot number; 0xFFFF: none
    std::string serial;
    std::string firmware = "2.15.0.0";  // major.minor.build.release
    std::string biosVersion = "7.39.0.0";
    std::string csmiDriverVersion = "20.100.0.0";
    // The CSMI controller's own view of its PCI location (bus, device, function); derived
    // from the PCI address unless given, so that an unmatched adapter can be written.
    std::optional<std::array<unsigned, 3>> csmiLocation;
    std::vector<Phy> phys;
    std::vector<Expander> expanders;
    std::vector<Drive> drives;    // disks reached through the phys or expanders
    std::vector<Tape> tapes;
    std::vector<Sep> seps;
    std::vector<Drive> disks;     // plain disks of a non-CSMI adapter (host sees them as sd*)

    // derived
    int scsiHost = -1;
    uint64_t sasAddress = 0;
};

struct NvmeHealth {
    unsigned tempK = 310;
    unsigned usedPct = 0;
    unsigned availableSparePct = 100;
    uint8_t criticalWarning = 0;
    uint64_t powerOnHours = 0;
};

struct NvmeNamespace {
    uint64_t blocks = 0;
    uint32_t blockSize = 512;
    BlockView os;                 // name derived "nvme<C>n<N>" when empty
};

struct Nvme {
    std::string id;
    Pci pci;
    std::string model = "QVN-1000";
    std::string serial;
    std::string firmware = "N1.0";
    NvmeHealth health;
    std::vector<NvmeNamespace> namespaces; // "ns"
    // derived
    unsigned index = 0;           // nvme<index>
};

struct EfiVariable {
    std::string name;
    std::string guid;             // "e85b6529-7f4b-4691-985b-980e87cd48d8"
    uint32_t attributes = 7;
    std::string dataHex;
    std::optional<std::string> rawFileHex; // the whole file, attributes included (hostile sizes)
};

struct IplEntry {
    unsigned type = 2;            // device type word
    std::string description;      // "desc"
};

// An extra SCSI host that no adapter above explains (a "usb-storage" host, say).
struct ScsiHost {
    std::string procName;         // "proc"
    std::string parentPci;        // a PCI address of this machine, or empty (platform device)
    // derived
    int number = -1;
};

struct Host {
    bool efi = false;
    std::vector<EfiVariable> efiVars;
    // The agent library link's target ("libqvkrmintrfc.so.4.0"), "regularFile", or empty: none.
    std::string agentLibrary;
    std::vector<IplEntry> ipl;    // "bios": {"ipl": [...]}; empty: no "$IPL" table
    std::optional<unsigned> iplOffset; // where the table sits in the BIOS image (hostile)
    std::vector<std::vector<std::string>> mtab;  // extra entries: device, directory, type
    std::vector<std::vector<std::string>> fstab;
    std::map<unsigned, std::pair<std::string, std::string>> serialOutput; // slot: current, old
    std::string pciIdsLocation = "hwdata"; // "hwdata", "share" or "none"
    std::vector<std::string> pciIdsLines;  // appended to the generated database
    std::vector<ScsiHost> scsiHosts;
    // Extra symbolic links written as given (path, target): oddities such as a link loop.
    std::vector<std::pair<std::string, std::string>> links;
};

// A request an emulated device sees, and what it should do instead of answering normally.
// Machine files, the faults text and the C++ API all fill these (see faults/).
struct FaultMatch {
    std::string device;           // "c0", "d3", "c0/pd:5", "h0/sas:3A5E..."; empty: any
    std::string node;             // a node path; empty: any
    std::string op;               // "open", "ioctl", "read"; empty: any
    std::optional<unsigned long> request;
    struct Bmic {
        std::optional<uint8_t> opcode;
        std::optional<uint32_t> target;
        std::optional<uint16_t> index;
    };
    std::optional<Bmic> bmic;
    struct Scsi {
        std::optional<uint8_t> cdb0;
        std::optional<uint8_t> page;
        std::optional<uint8_t> serviceAction; // "sa"
    };
    std::optional<Scsi> scsi;     // a non-BMIC CDB
    std::optional<uint8_t> ata;   // ATA command of an ATA PASS-THROUGH CDB
    struct NvmeAdmin {
        std::optional<uint8_t> opcode;
        std::optional<uint8_t> cns;
        std::optional<uint8_t> lid;
    };
    std::optional<NvmeAdmin> nvme;
    std::optional<std::string> csmi; // control request name ("CSMI_PHY_INFO", ...), "" any
    std::optional<uint8_t> smp;   // SMP function
};

struct FaultWhen {
    unsigned nth = 0;             // only the nth matching occurrence (1-based)
    unsigned from = 0;            // every occurrence from the nth on
    unsigned count = 0;           // at most this many firings; 0: no limit
    bool always = false;
    struct After {
        FaultMatch match;
        unsigned count = 1;
    };
    std::optional<After> after;   // armed once another match has occurred count times
};

struct FaultAction {
    enum Kind { None, Errno, Check, ScsiStatus, CommandStatus, Short, Set, Patch, Replace, Hang, Timeout,
                Vanish, Appear, Delay };
    Kind kind = None;
    int error = 0;                // Errno
    uint8_t senseKey = 0, asc = 0, ascq = 0; // Check (also with CommandStatus)
    bool descriptor = false;      // descriptor-format sense
    std::optional<uint32_t> information;
    bool withCheck = false;       // CommandStatus with a check condition
    unsigned value = 0;           // ScsiStatus, CommandStatus, Short (bytes), Hang/Delay (ms)
    std::map<std::string, uint64_t> set; // "STRUCT.member": value
    uint32_t offset = 0;          // Patch
    std::vector<uint8_t> bytes;   // Patch; Replace (the file's bytes)
    std::string file;             // Replace
    std::string until;            // Hang: the tag that releases it
    std::optional<FaultMatch> untilCall; // Hang: or the call that releases it (a cancel)
    std::string device;           // Vanish/Appear: a model id; empty: the matched device
};

struct FaultRule {
    FaultMatch match;
    FaultWhen when;
    FaultAction action;
    std::string tag;
};

// derived: a SCSI host of the machine, numbered in the order the kernel registers them
// (controllers, then adapters, then the extra hosts, as the file lists them).
struct ScsiHostEntry {
    unsigned number = 0;
    std::string procName;
    std::string parentPci;        // PCI address; empty: a platform device
    std::string owner;            // model id of the controller or adapter; empty for extra hosts
};

// derived: a SCSI device the host sees, in the order the kernel found them.
struct ScsiDevice {
    std::string owner;            // model id; "c0/ld:3" for logical drive 3 of controller c0
    unsigned host = 0, channel = 0, target = 0, lun = 0;
    unsigned type = 0;            // peripheral type: 0 disk, 1 tape, 12 array controller, 13 SES
    unsigned sg = 0;              // /dev/sg<sg>
    std::string vendor, model;
    uint64_t blocks = 0;          // disks: in 512-byte units, as /sys/block/.../size
    std::optional<BlockView> block; // disks: the block device, its name filled in
};

// The virtual time a command takes at a device node ("commandMs"), so that a program polling its
// own progress sees the work advance as on a server. "default" holds for every node; a node's
// role (NodeSpec, TreeGenerator.h) may take a time of its own.
struct CommandTimes {
    unsigned defaultMs = 5;
    std::map<std::string, unsigned> byRole;

    unsigned of(const std::string& role) const
    {
        const auto own = byRole.find(role);
        return own != byRole.end() ? own->second : defaultMs;
    }
};

struct Machine {
    int schema = 1;
    std::string name;
    time_t start = 0;             // "start": ISO 8601 UTC
    CommandTimes commandTimes;
    bool hostile = false;
    std::string source;           // the file it was read from
    Host host;
    std::vector<Controller> controllers;
    std::vector<Hba> hbas;
    std::vector<Nvme> nvme;
    std::vector<FaultRule> faults;

    // derived
    std::vector<ScsiHostEntry> scsiHosts;
    std::vector<ScsiDevice> scsiDevices;
};

} // namespace Model
} // namespace Emu
