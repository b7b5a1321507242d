/*
 * Emulates an array controller that holds its model, a table of BMIC handlers, firmware hooks for
 * its devices, its logical-drive devices and its own SCSI identity. scsi() is the entry point. It
 * answers "not ready" while the flash reports a reset and passes an address naming a physical
 * device or logical drive to that device. BMIC requests go through the table and everything else
 * is answered as the controller itself. control() answers the host driver's control requests.
 * ControllerNode pairs a controller with an optional volume so that a node for one logical drive
 * reaches that volume.
 */
#include "emulator/devices/EmuController.h"

#include "common/Clock.h"
#include "common/NumberParsing.h"
#include "emulator/devices/DeviceFirmware.h"
#include "emulator/devices/EmuDisk.h"
#include "emulator/devices/EmuSep.h"
#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/ByteFields.h"
#include "emulator/replies/RisImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <utility>

namespace Emu {

namespace {

// The controller's own address: "lun:" followed by eight zero bytes in hex. isController also
// accepts an empty address.
const char* const CONTROLLER_LUN = "lun:0000000000000000";
// The two FIB codes adapterFib answers; it declines any other code.
const uint32_t ADAPTER_INFO = 703;
const uint32_t SUPPLEMENTAL_INFO = 706;

// The controller's own identity and LUN reports.
class ControllerScsi : public ScsiDevice {
public:
    // The lambdas capture the controller's model by reference, so this object must not outlive its
    // controller. The controller holds it in m_own. Opcode 0xC3 reports physical LUNs, and 0xC2
    // and 0xC4 both report logical ones.
    explicit ControllerScsi(const EmuController& controller) : m_controller(controller)
    {
        const ControllerModel& m = controller.model();
        onIdentityPages([&m] { return m.config().serial; },
                        [&m] { return std::vector<Scsi::Designator>{Scsi::naaDesignator(m.config().wwn)}; });
        onCommand(0xC3, [this](const ScsiRequest& r, ScsiReply& a) { return physicalLuns(r, a); });
        for (uint8_t opcode : {0xC2, 0xC4})
            onCommand(opcode, [this](const ScsiRequest& r, ScsiReply& a) { return logicalLuns(r, a); });
    }

    Scsi::Identity identity() const override
    {
        Scsi::Identity id;
        id.type = Scsi::ARRAY_CONTROLLER;
        id.vendor = "QVRAID";
        id.product = "QVRA CONTROLLER";
        id.revision = m_controller.model().config().firmware;
        return id;
    }

private:
    // Each entry is the device's 8-byte LUN followed by 16 bytes: the big-endian WWN in bytes 0-7,
    // the LUN type in byte 8, the tape flag in byte 9 and zeros after that.
    bool physicalLuns(const ScsiRequest& request, ScsiReply& reply) const
    {
        std::vector<Scsi::LunEntry> entries;
        for (const PhysicalDevice& p : m_controller.model().devices()) {
            std::vector<uint8_t> rest(16, 0);
            Bytes::putBe(rest, 0, p.worldWideName, 8);
            rest[8] = p.lunType;
            rest[9] = p.tape ? 0x01 : 0x00;
            entries.push_back({std::vector<uint8_t>(p.lun.begin(), p.lun.end()), rest});
        }
        Answer::data(request, reply, Scsi::lunReport(entries));
        return true;
    }

    // Local logical drives come first in ascending number, then every volume of each external
    // controller under its own LUN and unique id.
    bool logicalLuns(const ScsiRequest& request, ScsiReply& reply) const
    {
        std::vector<Scsi::LunEntry> entries;
        for (const auto& ld : m_controller.model().logicalDrives()) {
            const Derive::Lun lun = Derive::logicalLun(ld.first, false);
            const auto& id = ld.second.ld->uniqueId;
            entries.push_back({std::vector<uint8_t>(lun.begin(), lun.end()), std::vector<uint8_t>(id.begin(), id.end())});
        }
        for (const Model::ExternalController& x : m_controller.model().config().externals)
            for (const Model::RemoteVolume& v : x.volumes)
                entries.push_back({std::vector<uint8_t>(v.lun.begin(), v.lun.end()),
                                   std::vector<uint8_t>(v.uniqueId.begin(), v.uniqueId.end())});
        Answer::data(request, reply, Scsi::lunReport(entries));
        return true;
    }

    const EmuController& m_controller;
};

// Needs exactly "lun:" and 16 hex digits, with each pair filling one byte from byte 0.
// "lun:0200000000000000" gives lun[0] = 2.
bool parseLun(const std::string& address, Derive::Lun& lun)
{
    if (address.size() != 20 || address.compare(0, 4, "lun:") != 0)
        return false;
    for (size_t i = 0; i < 8; ++i) {
        const int high = Common::hexDigitValue(address[4 + 2 * i]);
        const int low = Common::hexDigitValue(address[5 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        lun[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

// Packs "major.minor.build" into bits 16-31, 8-15 and 0-7, and missing parts count as 0. For
// example, "1.2.3" becomes 0x00010203. Text that does not parse still ends the loop within three
// passes.
uint32_t packedDriverVersion(const std::string& text)
{
    unsigned parts[3] = {0, 0, 0};
    const char* at = text.c_str();
    for (unsigned i = 0; i < 3 && *at != '\0'; ++i) {
        char* end = nullptr;
        parts[i] = static_cast<unsigned>(std::strtoul(at, &end, 10));
        at = *end == '.' ? end + 1 : end;
    }
    return (parts[0] & 0xFFFF) << 16 | (parts[1] & 0xFF) << 8 | (parts[2] & 0xFF);
}

// The UTC year fills the top 16 bits, the month bits 8-15 and the day bits 0-7.
uint32_t packedDate(time_t when)
{
    std::tm utc{};
    gmtime_r(&when, &utc);
    return static_cast<uint32_t>(utc.tm_year + 1900) << 16 | static_cast<uint32_t>(utc.tm_mon + 1) << 8 |
           static_cast<uint32_t>(utc.tm_mday);
}

// "YYYY-MM-DDTHH:MM:SSZ" as a time; the fallback when the text is not one.
time_t eventTime(const std::string& text, time_t fallback)
{
    // Only the first 19 characters are parsed, so the trailing "Z" is not checked, and timegm
    // reads the fields as UTC.
    std::tm utc{};
    if (text.size() < 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                                        &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6)
        return fallback;
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return timegm(&utc);
}

} // namespace

EmuController::EmuController(const Model::Controller& controller, time_t start)
    : m_model(controller, start), m_console(controller.console), m_maintenance(controller.limits.maxPhysical)
{
    addIdentifyControllerCommand(m_commands);
    addControllerParameterCommands(m_commands);
    addBusParameterCommand(m_commands);
    addLogicalDriveCommands(m_commands);
    addPhysicalDeviceCommands(m_commands);
    addKeyRecordsCommand(m_commands);
    addLocalNvramCommand(m_commands);
    addConsoleCommands(m_commands);
    addDebugLogCommand(m_commands);
    addControllerInfoCommands(m_commands);
    addMaintenanceCommands(m_commands);
    addLogicalDriveWriteCommands(m_commands);
    addLogicalDriveCacheCommands(m_commands);
    addFlashCommands(m_commands);
    addDiagnosticPageCommands(m_commands);
    addDriveHealthCommands(m_commands);
    addPerformanceCommands(m_commands);
    m_flash.reset(new ControllerFlash(m_model));
    // Each callback captures the device's index in the model's list, so that list's order must
    // stay fixed for the controller's lifetime.
    for (size_t i = 0; i < m_model.devices().size(); ++i) {
        const PhysicalDevice& p = m_model.devices()[i];
        // By its place, not its number: a processor may come back from a reset under another.
        if (p.kind == PhysicalDevice::Drive || p.kind == PhysicalDevice::Tape || p.kind == PhysicalDevice::Sep)
            if (auto firmware = attachFirmware(p.scsi, [this, i](const std::string& version) {
                    // The number is read when the callback runs, so a renumbered device still
                    // updates its own record.
                    m_model.setDeviceFirmware(m_model.devices()[i].number, version);
                }))
                m_deviceFirmware[p.number] = firmware;
        // When a SEP returns, comeBack lets the model renumber it and moves its firmware hook to
        // the new number.
        if (auto sep = std::dynamic_pointer_cast<EmuSep>(p.scsi))
            sep->onReturn([this, i](const SepReturn& how) { comeBack(i, how); });
    }
    m_own.reset(new ControllerScsi(*this));
    for (const auto& ld : m_model.logicalDrives())
        m_logical[ld.first] = std::make_shared<LogicalDriveDevice>(m_model, ld.first);
    // Under that driver the controller also answers at a second address, which isController
    // accepts.
    if (controller.driver == "aacraid")
        m_aacAddress = "aac:3:0:0";
    storeReservedAreas();
}

EmuController::~EmuController() = default;

void EmuController::storeReservedAreas()
{
    // At most 16 MiB of reserved-area image per drive, however many blocks the model gives.
    const size_t MAX_RIS_IMAGE = 16u << 20;
    auto area = std::make_shared<Ris::Area>();
    area->controllerSerial = m_model.config().serial;
    for (const Model::RisEvent& e : m_model.config().events) {
        Ris::Event event;
        event.eventClass = static_cast<uint16_t>(e.eventClass);
        event.subclass = static_cast<uint16_t>(e.subclass);
        event.detail = static_cast<uint16_t>(e.detail);
        const time_t when = eventTime(e.time, m_model.start());
        event.date = packedDate(when);
        // Seconds since midnight UTC. The day itself goes in the packed date.
        event.seconds = static_cast<uint32_t>(when % 86400);
        area->events.push_back(event);
    }
    for (const Model::Drive& d : m_model.config().drives)
        area->drives.push_back({d.serial, static_cast<uint8_t>(d.box), static_cast<uint8_t>(d.bay)});
    // The drives' images differ only in the drive index at byte 0, outside the checksum: one
    // image of each length and spoilt part serves them all, each drive laying its index over it.
    typedef std::pair<size_t, std::string> Shape;
    auto images = std::make_shared<std::map<Shape, EmuDisk::SharedBytes>>();
    for (const PhysicalDevice& p : m_model.devices()) {
        auto disk = std::dynamic_pointer_cast<EmuDisk>(p.scsi);
        if (!disk)
            continue;
        // The index is the drive's position in the configured drives list, truncated to 8 bits.
        const uint8_t index = static_cast<uint8_t>(p.drive - m_model.config().drives.data());
        // A hostile size is served only as far as a reader could want it.
        const size_t bytes = std::min<size_t>(static_cast<size_t>(m_model.risBlocks(*p.drive)) * 512, MAX_RIS_IMAGE);
        const Shape shape(bytes, p.drive->ris.corrupt);
        // Built on first read only. The cache map and the area are captured by shared pointer, so
        // they outlive this method. The first read of a shape builds it with index 0, and every
        // later drive of that shape shares the same bytes.
        auto build = [area, images, shape] {
            EmuDisk::SharedBytes& image = (*images)[shape];
            if (!image) {
                Ris::Area mine = *area;
                mine.driveIndex = 0;
                mine.bytes = shape.first;
                mine.corrupt = shape.second;
                image = std::make_shared<const std::vector<uint8_t>>(Ris::image(mine));
            }
            return image;
        };
        // The image is placed at the drive's reserved start, with the drive's own index laid over
        // the single byte at DRIVE_INDEX_OFFSET.
        disk->storeRegion(m_model.risStart(*p.drive), build, {{Ris::DRIVE_INDEX_OFFSET, index}});
    }
}

// If the model gives the device a new number, its firmware hook moves under that number and
// replaces any hook already stored there.
void EmuController::comeBack(size_t index, const SepReturn& how)
{
    const unsigned before = m_model.devices()[index].number;
    m_model.comeBack(index, how);
    const unsigned after = m_model.devices()[index].number;
    const auto firmware = m_deviceFirmware.find(before);
    if (after == before || firmware == m_deviceFirmware.end())
        return;
    m_deviceFirmware[after] = firmware->second;
    m_deviceFirmware.erase(before);
}

std::shared_ptr<DeviceFirmware> EmuController::deviceFirmware(unsigned number) const
{
    const auto found = m_deviceFirmware.find(number);
    return found != m_deviceFirmware.end() ? found->second : nullptr;
}

LogicalDriveDevice* EmuController::logicalDrive(unsigned number) const
{
    const auto found = m_logical.find(number);
    return found != m_logical.end() ? found->second.get() : nullptr;
}

// Accepts an empty address, the controller LUN, and the second address only when one was set.
bool EmuController::isController(const std::string& address) const
{
    return address.empty() || address == CONTROLLER_LUN || (!m_aacAddress.empty() && address == m_aacAddress);
}

bool EmuController::scsi(const ScsiRequest& request, ScsiReply& reply)
{
    // After a soft reset the controller takes no command until its firmware has started.
    if (m_flash->resetting(Common::Clock::current().now())) {
        // Sense key 2 with ASC 0x04 and ASCQ 0x01, the SCSI "not ready, becoming ready" condition.
        // The command still counts as answered.
        Answer::check(reply, 2, 0x04, 0x01);
        return true;
    }
    // Device addresses are routed before any BMIC parsing, so BMIC fields are only read for the
    // controller itself.
    if (!isController(request.address))
        return toLun(request, reply);
    ScsiRequest::Bmic fields;
    if (request.bmic(fields))
        return m_commands.dispatch(*this, BmicCall{request, fields}, reply);
    return m_own->scsi(request, reply);
}

bool EmuController::toLun(const ScsiRequest& request, ScsiReply& reply)
{
    // A physical device's LUN is tried first, and such a device without a SCSI object declines.
    // Otherwise the first two bytes, little-endian, give a logical drive number, taken only if the
    // whole LUN equals that drive's derived LUN and the drive exists.
    Derive::Lun lun{};
    if (!parseLun(request.address, lun))
        return false;
    if (const PhysicalDevice* device = m_model.deviceByLun(lun))
        return device->scsi && device->scsi->scsi(request, reply);
    const unsigned number = lun[0] | lun[1] << 8;
    if (lun == Derive::logicalLun(number, false))
        if (LogicalDriveDevice* ld = logicalDrive(number))
            return ld->scsi(request, reply);
    return false;
}

bool EmuController::adapterFib(const ControlRequest& request, ControlReply& reply) const
{
    // The output is zeroed and sized to the room the request offers.
    std::vector<uint8_t> data(request.room, 0);
    if (request.code == ADAPTER_INFO)
        Bytes::setBit(data, 80, 16);              // supplemental information exists
    else if (request.code == SUPPLEMENTAL_INFO)
        Bytes::putLe(data, 200, 3, 2);            // the controller's own bus, target and LUN
    else
        return false;
    reply.output = data;
    return true;
}

bool EmuController::control(const ControlRequest& request, ControlReply& reply)
{
    const Model::Controller& c = m_model.config();
    // For "1.2.3", GETDRIVVER returns 03 02 01 00 and REV_CHECK returns 0, 0, 2, 1, 3, 0, 0, 0.
    if (request.name == "GETDRIVVER" || request.name == "REV_CHECK") {
        const uint32_t version = packedDriverVersion(c.driverVersion);
        std::vector<uint8_t> out(request.name == "GETDRIVVER" ? 4 : 8, 0);
        if (request.name == "GETDRIVVER")
            Bytes::putLe(out, 0, version, 4);
        else
            out = {0, 0, static_cast<uint8_t>(version >> 8), static_cast<uint8_t>(version >> 16),
                   static_cast<uint8_t>(version), 0, 0, 0}; // dash, type, minor, major; build
        reply.output = out;
        return true;
    }
    // Expects "DDDD:BB:DD.F" read as hex at fixed offsets. For "0000:3b:02.1", the bus is 0x3b and
    // byte 1 is 2 << 3 | 1 = 0x11. An address of any other length falls through to ENOTTY.
    if (request.name == "GETPCIINFO" && c.pci && c.pci->address.size() == 12) {
        const unsigned long domain = std::strtoul(c.pci->address.substr(0, 4).c_str(), nullptr, 16);
        const unsigned long bus = std::strtoul(c.pci->address.substr(5, 2).c_str(), nullptr, 16);
        const unsigned long device = std::strtoul(c.pci->address.substr(8, 2).c_str(), nullptr, 16);
        const unsigned long function = std::strtoul(c.pci->address.substr(11, 1).c_str(), nullptr, 16);
        std::vector<uint8_t> out(8, 0);
        out[0] = static_cast<uint8_t>(bus);
        out[1] = static_cast<uint8_t>(device << 3 | function);
        Bytes::putLe(out, 2, domain, 2);
        Bytes::putLe(out, 4, m_model.boardId(), 4);
        reply.output = out;
        return true;
    }
    if (request.name == "GETPCIINFO") {
        reply.error = ENOTTY; // a controller without a PCI function (a software-RAID host)
        return true;
    }
    // RESCAN is accepted and changes nothing.
    if (request.name == "RESCAN")
        return true;
    if (request.name == "FIB")
        return adapterFib(request, reply);
    // Any other name is left unanswered.
    return false;
}

ControllerNode::ControllerNode(std::shared_ptr<EmuController> controller, std::optional<unsigned> volume)
    : m_controller(std::move(controller)), m_volume(volume)
{
}

LogicalDriveDevice* ControllerNode::volume() const
{
    return m_volume ? m_controller->logicalDrive(*m_volume) : nullptr;
}

bool ControllerNode::scsi(const ScsiRequest& request, ScsiReply& reply)
{
    // Only unaddressed SCSI goes to the volume. If the volume number has no logical drive,
    // requests fall back to the controller.
    if (request.address.empty() && volume() != nullptr)
        return volume()->scsi(request, reply);
    return m_controller->scsi(request, reply);
}

bool ControllerNode::control(const ControlRequest& request, ControlReply& reply)
{
    // GETLUNINFO and every HDIO_ request go to the bound volume, and all other control requests go
    // to the controller.
    if (volume() != nullptr && (request.name == "GETLUNINFO" || request.name.compare(0, 5, "HDIO_") == 0))
        return volume()->control(request, reply);
    return m_controller->control(request, reply);
}

} // namespace Emu
