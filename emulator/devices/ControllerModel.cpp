/*
 * Builds a controller's device model from its configuration. The constructor derives the name and
 * firmware family from the PCI ids. It then adds each drive, tape, SEP, expander and external
 * controller as a PhysicalDevice, followed by each logical drive with its member drive numbers.
 * Devices live in one vector sorted by number, with maps from number and from LUN to vector index
 * that comeBack keeps in step when a SEP is renumbered. Setters change m_config in place, and the
 * map builders turn device numbers into bitmaps.
 */
#include "emulator/devices/ControllerModel.h"

#include "emulator/devices/EmuDisk.h"
#include "emulator/devices/EmuExternal.h"
#include "emulator/devices/EmuSep.h"
#include "emulator/devices/EmuTape.h"
#include "identity/ControllerFirmwareFamily.h"
#include "identity/ControllerNameLookup.h"

#include <algorithm>

namespace Emu {

ControllerModel::ControllerModel(const Model::Controller& controller, time_t start) : m_config(controller), m_start(start)
{
    // Without PCI data, the name and family stay empty.
    if (m_config.pci) {
        // Vendor goes in the high 16 bits and device in the low 16: vendor 0x1234 with device
        // 0x5678 gives 0x12345678, passed on as the decimal string "305419896".
        const uint32_t pciId = static_cast<uint32_t>(m_config.pci->vendor) << 16 | m_config.pci->device;
        m_name = getControllerName(std::to_string(boardId()), std::to_string(pciId));
        m_family = getControllerFirmwareFamily(m_name);
    }
    addDevices();
    addLogicalDrives();
}

uint32_t ControllerModel::boardId() const
{
    // Same packing from the subsystem ids, and 0 without PCI data.
    return m_config.pci ? static_cast<uint32_t>(m_config.pci->subsystemVendor) << 16 | m_config.pci->subsystemDevice : 0;
}

PhysicalDevice& ControllerModel::add(PhysicalDevice::Kind kind, unsigned number, const Derive::Lun& lun, uint8_t lunType,
                                     uint64_t worldWideName, const Model::Enclosure* enclosure,
                                     std::shared_ptr<ScsiDevice> scsi)
{
    PhysicalDevice p;
    p.kind = kind;
    p.number = number;
    p.lun = lun;
    p.lunType = lunType;
    p.worldWideName = worldWideName;
    p.enclosure = enclosure;
    p.scsi = std::move(scsi);
    // The vector may reallocate on a later add, so the returned reference is good only until then;
    // each caller fills it in at once.
    m_devices.push_back(p);
    return m_devices.back();
}

void ControllerModel::addDevices()
{
    // The drive, tape, sep, expander and external pointers stored here point into m_config's
    // vectors, so those vectors must not be resized while the devices exist.
    for (const Model::Drive& d : m_config.drives)
        add(PhysicalDevice::Drive, d.number, d.lun,
            d.interface == "SATA" ? Derive::LUN_TYPE_SATA_DRIVE : Derive::LUN_TYPE_SAS_DRIVE, d.wwn, enclosureOfBox(d.box),
            std::make_shared<EmuDisk>(d))
            .drive = &d;
    for (const Model::Tape& t : m_config.tapes) {
        PhysicalDevice& p = add(PhysicalDevice::Tape, t.number, t.lun, Derive::LUN_TYPE_SAS_DRIVE, t.sasAddress,
                                enclosureOfBox(t.box), std::make_shared<EmuTape>(t));
        p.tape = true;
        p.tapeDrive = &t;
    }
    for (const Model::Enclosure& e : m_config.enclosures) {
        if (e.sep)
            add(PhysicalDevice::Sep, e.sep->number, e.sep->lun, Derive::LUN_TYPE_SEP, e.sep->sasAddress, &e,
                std::make_shared<EmuSep>(*e.sep, e, bayStates(e)))
                .sep = &*e.sep;
        if (e.expander)
            add(PhysicalDevice::Expander, e.expander->number, e.expander->lun, Derive::LUN_TYPE_EXPANDER,
                e.expander->sasAddress, &e, nullptr)
                .expander = &*e.expander;
    }
    for (const Model::ExternalController& x : m_config.externals) {
        auto device = std::make_shared<EmuExternal>(x);
        add(PhysicalDevice::External, x.number, x.lun, Derive::LUN_TYPE_EXTERNAL_CONTROLLER, device->worldWideName(),
            nullptr, device)
            .external = &x;
    }
    // A stable sort keeps configuration order among equal numbers. The index maps are built only
    // after sorting so they hold final positions, and with a duplicate number or LUN, emplace
    // keeps the first index.
    std::stable_sort(m_devices.begin(), m_devices.end(),
                     [](const PhysicalDevice& a, const PhysicalDevice& b) { return a.number < b.number; });
    for (size_t i = 0; i < m_devices.size(); ++i) {
        m_byNumber.emplace(m_devices[i].number, i);
        m_byLun.emplace(m_devices[i].lun, i);
    }
    for (const Model::Drive& d : m_config.drives)
        m_driveNumbers.emplace(d.id, d.number);
}

// What each of the enclosure's slots holds: the status of its drive, "ok" for a tape, "" when empty.
std::vector<std::string> ControllerModel::bayStates(const Model::Enclosure& enclosure) const
{
    // One entry per bay, empty by default. Bays are 1-based, so a drive or tape with bay 0 or
    // beyond the count is ignored, and a tape in the same bay as a drive overwrites its status
    // with "ok".
    std::vector<std::string> bays(enclosure.bays);
    for (const Model::Drive& d : m_config.drives)
        if (d.box == enclosure.box && d.bay >= 1 && d.bay <= bays.size())
            bays[d.bay - 1] = d.status;
    for (const Model::Tape& t : m_config.tapes)
        if (t.box == enclosure.box && t.bay >= 1 && t.bay <= bays.size())
            bays[t.bay - 1] = "ok";
    return bays;
}

unsigned ControllerModel::numberOf(const std::string& driveId) const
{
    const auto found = m_driveNumbers.find(driveId);
    // 0xFFFF marks an unknown drive id and is stored as is in data or spare lists.
    return found != m_driveNumbers.end() ? found->second : 0xFFFF;
}

void ControllerModel::addLogicalDrives()
{
    for (const Model::Array& a : m_config.arrays)
        for (const Model::LogicalDrive& ld : a.lds) {
            LogicalDriveInfo info;
            info.ld = &ld;
            info.array = &a;
            for (const std::string& id : a.drives)
                info.data.push_back(numberOf(id));
            for (const std::string& id : a.spares)
                info.spares.push_back(numberOf(id));
            info.blocks = logicalBlocks(m_config, a, ld);
            // A second logical drive with the same number replaces the first.
            m_logical[ld.number] = info;
        }
}

void ControllerModel::setDeviceFirmware(unsigned number, const std::string& version)
{
    // The number is matched on drives, tapes and SEPs alike, so every entry holding it gets the
    // version.
    for (Model::Drive& d : m_config.drives)
        if (d.number == number)
            d.firmware = version;
    for (Model::Tape& t : m_config.tapes)
        if (t.number == number)
            t.firmware = version;
    for (Model::Enclosure& e : m_config.enclosures)
        if (e.sep && e.sep->number == number)
            e.sep->firmware = version;
}

void ControllerModel::comeBack(size_t index, const SepReturn& how)
{
    PhysicalDevice& p = m_devices[index];
    Model::Sep* sep = nullptr;
    // The SEP is found by address against the device's sep pointer; a device that is not a SEP
    // finds no match and is left alone.
    for (Model::Enclosure& e : m_config.enclosures)
        if (e.sep && &*e.sep == p.sep)
            sep = &*e.sep;
    if (sep == nullptr)
        return;
    // The device and the configured SEP get the same new address.
    p.worldWideName = sep->sasAddress = shiftedId(p.worldWideName, how.idShift);
    if (!how.product.empty())
        sep->product = how.product;
    // Renumbering is skipped when no number is given or another device already holds it; the
    // address and product changes above still stand.
    if (!how.number || m_byNumber.count(*how.number) != 0)
        return;
    m_byNumber.erase(p.number);
    m_byLun.erase(p.lun);
    p.number = sep->number = *how.number;
    // The LUN follows from the new number, and both index maps are re-keyed to the same vector
    // index.
    p.lun = sep->lun = Derive::physicalLun(p.number);
    m_byNumber.emplace(p.number, index);
    m_byLun.emplace(p.lun, index);
}

void ControllerModel::setBackplaneFirmware(unsigned bus, unsigned version)
{
    for (Model::Enclosure& e : m_config.enclosures)
        if (e.bus == bus && e.picFirmware)
            e.picFirmware = version;
}

const PhysicalDevice* ControllerModel::device(unsigned number) const
{
    const auto found = m_byNumber.find(number);
    return found != m_byNumber.end() ? &m_devices[found->second] : nullptr;
}

const PhysicalDevice* ControllerModel::deviceByLun(const Derive::Lun& lun) const
{
    const auto found = m_byLun.find(lun);
    return found != m_byLun.end() ? &m_devices[found->second] : nullptr;
}

const LogicalDriveInfo* ControllerModel::logicalDrive(unsigned number) const
{
    const auto found = m_logical.find(number);
    return found != m_logical.end() ? &found->second : nullptr;
}

const Model::Enclosure* ControllerModel::enclosureOnBus(unsigned bus) const
{
    for (const Model::Enclosure& e : m_config.enclosures)
        if (e.bus == bus)
            return &e;
    return nullptr;
}

const Model::Enclosure* ControllerModel::enclosureOfBox(unsigned box) const
{
    for (const Model::Enclosure& e : m_config.enclosures)
        if (e.box == box)
            return &e;
    return nullptr;
}

unsigned ControllerModel::busOfBox(unsigned box) const
{
    const Model::Enclosure* e = enclosureOfBox(box);
    // 0xFF marks a box that has no enclosure.
    return e != nullptr ? e->bus : 0xFF;
}

size_t ControllerModel::mapBytes() const
{
    // With extended physical addressing, one bit per possible device rounded up to whole bytes, so
    // maxPhysical 1024 gives 128 bytes and 100 gives 13; otherwise a fixed 16 bytes.
    return extendedPhysical() ? (m_config.limits.maxPhysical + 7) / 8 : 16;
}

std::vector<uint8_t> ControllerModel::driveMap(const std::vector<unsigned>& numbers) const
{
    std::vector<uint8_t> map(mapBytes(), 0);
    for (unsigned n : numbers)
        if (n / 8 < map.size())
            map[n / 8] = static_cast<uint8_t>(map[n / 8] | (1u << (n % 8)));
    return map;
}

std::vector<uint8_t> ControllerModel::presentMap() const
{
    std::vector<unsigned> numbers;
    for (const PhysicalDevice& p : m_devices)
        if (p.kind != PhysicalDevice::External)
            numbers.push_back(p.number);
    return driveMap(numbers);
}

std::vector<uint8_t> ControllerModel::nonDiskMap() const
{
    std::vector<unsigned> numbers;
    for (const PhysicalDevice& p : m_devices)
        if (p.kind != PhysicalDevice::Drive && p.kind != PhysicalDevice::External)
            numbers.push_back(p.number);
    return driveMap(numbers);
}

std::vector<uint8_t> ControllerModel::externalMap() const
{
    std::vector<unsigned> numbers;
    for (const PhysicalDevice& p : m_devices)
        if (p.drive != nullptr && !p.drive->port.empty() && p.drive->port.back() == 'E')
            numbers.push_back(p.number);
    return driveMap(numbers);
}

std::vector<uint8_t> ControllerModel::busMap(unsigned bus) const
{
    std::vector<unsigned> numbers;
    for (const PhysicalDevice& p : m_devices)
        if (p.enclosure != nullptr && p.enclosure->bus == bus && (p.kind == PhysicalDevice::Drive || p.kind == PhysicalDevice::Tape))
            numbers.push_back(p.number);
    return driveMap(numbers);
}

uint64_t ControllerModel::risStart(const Model::Drive& drive) const
{
    // An explicit start wins; otherwise the area starts where the reserved tail begins, or at 0
    // for a drive no larger than that tail.
    if (drive.ris.lba)
        return *drive.ris.lba;
    return drive.blocks > Derive::RESERVED_TAIL_BLOCKS ? drive.blocks - Derive::RESERVED_TAIL_BLOCKS : 0;
}

uint32_t ControllerModel::risBlocks(const Model::Drive& drive) const
{
    // RIS_BLOCKS unless the drive sets its own count.
    return drive.ris.blocks ? *drive.ris.blocks : RIS_BLOCKS;
}

} // namespace Emu
