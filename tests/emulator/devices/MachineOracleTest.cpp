/*
 * Starts an emulated server for each bundled machine with a command log, walks every device that
 * discovery reports, sends each one read commands, and passes the logged replies to outside
 * decoders through HexOracle. SetUp also loads the same machine file on its own and indexes its
 * drives and SEPs by serial number in Expected. The test reads each device's unit serial number to
 * choose checkDisk, checkSep or neither. The LogReader must exist before any call to logged, which
 * reads its reply back through it, and each read starts after the last log line already consumed.
 */
#include "HexOracle.h"
#include "SysmodSend.h"

#include "emulator/devices/DeviceModels.h"
#include "emulator/machine/Loader.h"
#include "emulator/server/ScopedEmulatedServer.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "commands/transports/StorageAdapterIterator.h"
#include "sysmod/discovery/StorageVolumes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

// Every SCSI device of the bundled machines "demo" and "mixed" (behind controllers, behind CSMI
// adapters, plain host disks) is asked for its identity, vital product data, mode pages, ATA
// IDENTIFY and enclosure pages with the command log on. The replies are taken from the log, as
// any machine's could be, and given to decoders written without the emulator (sg3-utils,
// sdparm, hdparm); what they decode must be what the machine file says.
namespace {

// What the machine file says, found by serial number.
struct Expected {
    // Pointers into the vectors of m_machine, which lives as long as the fixture; a serial that
    // occurs twice keeps the last drive seen.
    std::map<std::string, const Emu::Model::Drive*> drives;
    // A SEP with its enclosure behind a controller and what each bay holds ("" when empty).
    struct Sep {
        const Emu::Model::Sep* sep = nullptr;
        const Emu::Model::Enclosure* enclosure = nullptr;
        std::vector<std::string> bays;
    };
    std::map<std::string, Sep> seps;
};

Expected expectedOf(const Emu::Model::Machine& machine)
{
    Expected e;
    for (const Emu::Model::Controller& c : machine.controllers) {
        for (const Emu::Model::Drive& d : c.drives)
            e.drives[d.serial] = &d;
        for (const Emu::Model::Enclosure& enclosure : c.enclosures) {
            if (!enclosure.sep)
                continue;
            Expected::Sep& sep = e.seps[enclosure.sep->serial];
            sep.sep = &*enclosure.sep;
            sep.enclosure = &enclosure;
            // Bays are numbered from 1 and stored at bay - 1; a drive or tape whose bay is 0 or
            // past the enclosure's count is ignored, and a bay with nothing in it stays "".
            sep.bays.assign(enclosure.bays, "");
            for (const Emu::Model::Drive& d : c.drives)
                if (d.box == enclosure.box && d.bay >= 1 && d.bay <= enclosure.bays)
                    sep.bays[d.bay - 1] = d.status;
            for (const Emu::Model::Tape& t : c.tapes)
                if (t.box == enclosure.box && t.bay >= 1 && t.bay <= enclosure.bays)
                    sep.bays[t.bay - 1] = "ok";
        }
    }
    for (const Emu::Model::Hba& h : machine.hbas) {
        // Host-bus adapters contribute both lists of drives; their SEPs get no enclosure, so only
        // the bays of controller SEPs are checked.
        for (const std::vector<Emu::Model::Drive>* list : {&h.drives, &h.disks})
            for (const Emu::Model::Drive& d : *list)
                e.drives[d.serial] = &d;
        for (const Emu::Model::Sep& s : h.seps)
            e.seps[s.serial].sep = &s;
    }
    return e;
}

std::vector<uint8_t> bytesOf(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    // Two hex digits a byte; an odd trailing digit is dropped, and a pair that is not hex reads as
    // 0, which is what strtoul returns when nothing parses.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

// The command log's entries, read as the machine writes them.
class LogReader {
public:
    explicit LogReader(const std::string& path) : m_path(path) {}

    // The data each command with this CDB received since the last call, from the log.
    std::vector<std::vector<uint8_t>> repliesTo(const std::vector<uint8_t>& cdb)
    {
        std::string wanted;
        // The CDB in uppercase hex with no separators, the form the log's "cdb" field is compared
        // against.
        for (uint8_t byte : cdb) {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", byte);
            wanted += two;
        }
        std::vector<std::vector<uint8_t>> replies;
        std::ifstream in(m_path);
        std::string line;
        // m_read counts the lines already consumed; they are skipped, so each call returns only
        // the replies logged since the previous one.
        for (size_t n = 0; std::getline(in, line); ++n) {
            if (n < m_read)
                continue;
            m_read = n + 1;
            // Parsing without exceptions marks a malformed or half-written line as discarded, and
            // it is skipped rather than ending the test.
            const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (entry.is_discarded() || !entry.contains("fields"))
                continue;
            const nlohmann::json& fields = entry["fields"];
            // Only replies with status "0" are kept, so a failed command yields nothing and logged
            // returns an empty vector for it.
            if (fields.value("cdb", "") == wanted && fields.value("reply.status", "") == "0")
                replies.push_back(bytesOf(fields.value("reply.dataIn", "")));
        }
        return replies;
    }

private:
    std::string m_path;
    size_t m_read = 0;
};

std::string text(const std::vector<uint8_t>& bytes, size_t from, size_t length)
{
    std::string t;
    for (size_t i = from; i < from + length && i < bytes.size(); ++i)
        t += static_cast<char>(bytes[i]);
    // Trailing spaces are trimmed; a field of only spaces gives npos + 1, which is 0, and so "".
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

class MachineOracles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A missing tool skips the test in SetUp, before the server starts.
        for (const char* tool : {"sg_inq", "sg_vpd", "sg_ses", "sdparm", "hdparm"})
            if (!HexOracle::available(tool))
                GTEST_SKIP() << tool << " is not installed";
        // The log file is created empty and closed at once, so the server writes to a name that
        // belongs to this test alone.
        char name[] = "/tmp/qvemu-oracle-log-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        m_logPath = name;
        Emu::ServerOptions options;
        options.machine = GetParam();
        options.logPath = m_logPath;
        options.targets = Emu::deviceTargets(m_models);
        m_server.reset(new Emu::ScopedEmulatedServer(options));
        ASSERT_TRUE(m_server->started()) << m_server->error();
        std::string error;
        // The machine is loaded again from its file rather than taken from the server, so the
        // expectations come from the file itself.
        ASSERT_TRUE(Emu::loadMachineFile(Emu::machinePath(GetParam(), ""), Emu::LoadOptions(), m_machine, error))
            << error;
        m_expected = expectedOf(m_machine);
    }

    void TearDown() override
    {
        // The server stops before its log file is removed.
        m_server.reset();
        if (!m_logPath.empty())
            unlink(m_logPath.c_str());
    }

    // The address records of every physical device but the expanders (they take no SCSI
    // commands) and of the host's own disks, which are reached through their nodes.
    std::vector<std::string> deviceRecords()
    {
        Common::list<std::string> controllers, csmi, nvme, other;
        StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
        Interface::SysMod::Discovery::DiscoverStorageAdapters(controllers, csmi, nvme, other, predicate);
        std::vector<std::string> records;
        for (const std::string& controller : controllers) {
            PhysicalDeviceMap map;
            DiscoverUnmaskedPhysicalDevices(controller, map);
            addDevices(map, records);
        }
        for (const std::string& adapter : csmi) {
            PhysicalDeviceMap map;
            DiscoverCSMIPhysicalDevices(adapter, map);
            addDevices(map, records);
        }
        for (const std::string& adapter : other) {
            Common::list<std::string> volumes;
            Interface::SysMod::Discovery::DiscoverStorageVolumes(adapter, volumes);
            for (const std::string& volume : volumes) {
                DeviceAddressFields fields = SysmodSend::fields(volume);
                // Host volumes get the SCSI generic access code so the SCSI commands below reach
                // them through their nodes.
                fields[DeviceAddress::FIELD_ACCESS_CODE] = std::to_string(DeviceAddress::ACCESS_SCSI_GENERIC);
                records.push_back(JoinDeviceAddress(fields));
            }
        }
        return records;
    }

    static void addDevices(const PhysicalDeviceMap& map, std::vector<std::string>& records)
    {
        for (const auto& kind : map)
            for (const std::string& record : kind.second)
                if (SysmodSend::fields(record)[DeviceAddress::FIELD_KIND] != DeviceAddress::KIND_EXPANDER)
                    records.push_back(record);
    }

    // Sends the command to the device and gives back the reply the command log recorded.
    std::vector<uint8_t> logged(const std::string& record, const std::vector<uint8_t>& cdb, uint32_t length)
    {
        // The reply comes from the log, not from the result of scsiRead; with several matching
        // replies since the last read, the last one is used.
        SysmodSend::scsiRead(record, cdb, length);
        const std::vector<std::vector<uint8_t>> replies = m_log->repliesTo(cdb);
        return replies.empty() ? std::vector<uint8_t>() : replies.back();
    }

    void checkDisk(const std::string& record, const Emu::Model::Drive& drive);
    void checkSep(const std::string& record, const Expected::Sep& sep);

    std::shared_ptr<std::shared_ptr<Emu::DeviceModels>> m_models =
        std::make_shared<std::shared_ptr<Emu::DeviceModels>>();
    std::unique_ptr<Emu::ScopedEmulatedServer> m_server;
    std::string m_logPath;
    std::unique_ptr<LogReader> m_log;
    Emu::Model::Machine m_machine;
    Expected m_expected;
};

void expectIn(const std::string& output, const std::string& wanted, const std::string& what)
{
    EXPECT_NE(std::string::npos, output.find(wanted)) << what << ": \"" << wanted << "\" not in\n" << output;
}

// The first group of the pattern in the decoder's output, or "" when it is not there.
std::string field(const std::string& output, const std::string& pattern)
{
    std::smatch found;
    return std::regex_search(output, found, std::regex(pattern)) ? found[1].str() : std::string();
}

// The identity, the mode pages and, for a SATA drive, the ATA IDENTIFY that its translation
// layer passes on.
void MachineOracles::checkDisk(const std::string& record, const Emu::Model::Drive& drive)
{
    const std::string what = GetParam() + std::string(" drive ") + drive.id;
    // INQUIRY with a 96-byte allocation; sg_inq must report the drive's model as its product
    // identification.
    const std::string inquiry = HexOracle::decode("sg_inq", logged(record, {0x12, 0, 0, 0, 0x60, 0}, 96));
    EXPECT_EQ(drive.model, field(inquiry, "Product identification: ([^\n]*?) *\n")) << what << "\n" << inquiry;
    const std::string pages =
        HexOracle::decode("sdparm", logged(record, {0x5A, 0, 0x3F, 0, 0, 0, 0, 0x10, 0, 0}, 4096), "--all --long");
    EXPECT_EQ(std::to_string(drive.blockSize), field(pages, "([0-9]+) +Data bytes per physical sector"))
        << what << "\n" << pages;
    EXPECT_EQ(std::to_string(drive.media == "SSD" ? 1u : drive.rpm), field(pages, "([0-9]+) +Medium rotation rate"))
        << what << "\n" << pages;
    // Only SATA drives go on to ATA IDENTIFY, read through ATA pass-through.
    if (drive.interface != "SATA")
        return;
    const std::vector<uint8_t> identify =
        logged(record, {0x85, 0x08, 0x0E, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0x40, 0xEC, 0}, 512);
    const std::string ata = HexOracle::decode("hdparm", identify);
    EXPECT_EQ(drive.model, field(ata, "Model Number: *([^\n]*?) *\n")) << what << "\n" << ata;
    EXPECT_EQ(drive.serial, field(ata, "Serial Number: *([^\n]*?) *\n")) << what << "\n" << ata;
    EXPECT_EQ(drive.firmware, field(ata, "Firmware Revision: *([^\n]*?) *\n")) << what << "\n" << ata;
    // The LBA48 capacity that hdparm decodes must equal the drive's block count.
    EXPECT_EQ(std::to_string(drive.blocks), field(ata, "LBA48 +user addressable sectors: *([0-9]+)")) << what << "\n" << ata;
    expectIn(ata, "*udma6", what);
    expectIn(ata, "PIO: pio0 pio1 pio2 pio3 pio4", what);
    // hdparm's checksum line confirms the integrity word of the IDENTIFY data.
    expectIn(ata, "Checksum: correct", what);
}

// sg_ses's status page decode, element by element: "type/index" to the element's lines.
std::map<std::string, std::string> statusElements(const std::string& output)
{
    std::map<std::string, std::string> elements;
    std::string type, current;
    std::istringstream lines(output);
    std::string line;
    // A type line starts a new type and ends the current element, the overall descriptor's lines
    // are dropped, and each element line opens a "type/number" key for the lines after it;
    // "Element type: Cooling," then "Element 0 descriptor:" files what follows under "Cooling/0".
    const std::regex typeLine("Element type: ([^,]+),");
    const std::regex elementLine("Element ([0-9]+) descriptor:");
    std::smatch found;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, found, typeLine)) {
            type = found[1].str();
            current.clear();
        } else if (line.find("Overall descriptor") != std::string::npos) {
            current.clear();
        } else if (std::regex_search(line, found, elementLine)) {
            current = type + "/" + found[1].str();
        } else if (!current.empty()) {
            elements[current] += line + "\n";
        }
    }
    return elements;
}

std::string statusText(const std::string& state)
{
    // Empty or "absent" reads as not installed, "failed" as critical, "predictive" as noncritical,
    // and every other state as OK.
    return state.empty() || state == "absent" ? "Not installed"
           : state == "failed"                ? "Critical"
           : state == "predictive"            ? "Noncritical"
                                              : "OK";
}

// The enclosure's status page read against its configuration page: each bay installed or not
// as the machine fills it, each supply, fan and sensor as the machine file has them.
void MachineOracles::checkSep(const std::string& record, const Expected::Sep& sep)
{
    const std::string what = GetParam() + std::string(" SEP ") + sep.sep->id;
    std::vector<uint8_t> pages = logged(record, {0x1C, 1, 0x01, 0x04, 0x0C, 0}, 1036);
    const std::vector<uint8_t> status = logged(record, {0x1C, 1, 0x02, 0x04, 0x0C, 0}, 1036);
    ASSERT_GE(pages.size(), 4u) << what;
    ASSERT_GE(status.size(), 4u) << what;
    // Each page is cut to 4 plus its two-byte length at bytes 2 and 3, dropping the allocation's
    // padding, so a length of 0x0100 keeps 260 bytes; the status page then follows the
    // configuration page, so sg_ses reads both from one hex file.
    pages.resize(std::min<size_t>(pages.size(), 4 + (pages[2] << 8 | pages[3])));
    pages.insert(pages.end(), status.begin(), status.begin() + std::min<size_t>(status.size(), 4 + (status[2] << 8 | status[3])));
    const std::string output = HexOracle::decode("sg_ses", pages, "--status --page=es");
    const std::map<std::string, std::string> elements = statusElements(output);
    auto expect = [&](const std::string& key, const std::string& state) {
        const auto found = elements.find(key);
        if (found == elements.end()) {
            ADD_FAILURE() << what << ": no " << key << " in\n" << output;
            // A missing element is recorded as a failure and yields "", so later checks on its
            // lines fail too.
            return std::string();
        }
        EXPECT_NE(std::string::npos, found->second.find("status: " + statusText(state)))
            << what << " " << key << " (" << state << "):\n" << found->second;
        return found->second;
    };
    // A SEP behind a host-bus adapter has no enclosure, so it gets no bay checks and the function
    // returns once its serial has been checked by the caller.
    const std::vector<std::string> bays = sep.enclosure ? sep.bays : std::vector<std::string>();
    for (size_t i = 0; i < bays.size(); ++i)
        expect("Array device slot/" + std::to_string(i), bays[i]);
    if (!sep.enclosure)
        return;
    for (size_t i = 0; i < sep.enclosure->psu.size(); ++i)
        expect("Power supply/" + std::to_string(i), sep.enclosure->psu[i]);
    for (size_t i = 0; i < sep.enclosure->fans.size(); ++i) {
        const std::string fan = sep.enclosure->fans[i];
        const std::string lines = expect("Cooling/" + std::to_string(i), fan);
        const std::string rpm = field(lines, "Actual speed=([0-9]+) rpm");
        // Only a fan in state "ok" must report a nonzero speed and not be stopped.
        if (fan == "ok") {
            EXPECT_TRUE(!rpm.empty() && rpm != "0" && lines.find("stopped") == std::string::npos)
                << what << " fan " << i << ":\n" << lines;
        }
    }
    for (size_t i = 0; i < sep.enclosure->temperaturesC.size(); ++i) {
        // Temperature sensors are expected OK and must report the machine file's temperature in
        // degrees Celsius.
        const std::string lines = expect("Temperature sensor/" + std::to_string(i), "ok");
        EXPECT_EQ(std::to_string(sep.enclosure->temperaturesC[i]), field(lines, "Temperature=([0-9-]+) C")) << what;
    }
}

TEST_P(MachineOracles, DecodersReadEveryDeviceAsTheMachineFileDescribesIt)
{
    // The reader is created here, before the first call to logged, and starts from the log's first
    // line.
    m_log.reset(new LogReader(m_logPath));
    unsigned drives = 0, seps = 0, others = 0;
    for (const std::string& record : deviceRecords()) {
        const std::vector<uint8_t> serialPage = logged(record, {0x12, 1, 0x80, 0, 0xFF, 0}, 255);
        // A device with no reply to the unit serial number page is skipped without checks.
        if (serialPage.size() < 4)
            continue;
        // Byte 3 gives the serial's length and the serial starts at byte 4, with trailing spaces
        // trimmed.
        const std::string serial = text(serialPage, 4, serialPage[3]);
        const std::string decoded = HexOracle::decode("sg_vpd", serialPage);
        EXPECT_EQ(serial, field(decoded, "Unit serial number: ([^\n]*?) *\n")) << GetParam() << "\n" << decoded;
        if (m_expected.drives.count(serial)) {
            checkDisk(record, *m_expected.drives[serial]);
            ++drives;
        } else if (m_expected.seps.count(serial)) {
            checkSep(record, m_expected.seps[serial]);
            ++seps;
        } else {
            // Devices whose serial the file does not list are counted but not checked.
            ++others;
        }
    }
    // Every drive and SEP of the file was reached (a drive behind two paths counts once per path).
    EXPECT_GE(drives, m_expected.drives.size()) << GetParam();
    EXPECT_GE(seps, m_expected.seps.size()) << GetParam();
    // The server's strict problems, joined one a line, must be empty after all the commands.
    EXPECT_EQ("", [&] {
        std::string problems;
        for (const std::string& p : m_server->server().strictProblems())
            problems += p + "\n";
        return problems;
    }());
}

// Each test runs once for each bundled machine named here.
INSTANTIATE_TEST_SUITE_P(BundledMachines, MachineOracles, ::testing::Values("demo", "mixed"));

} // namespace
