#pragma once

#include "emulator/devices/ScsiDevice.h"
#include "emulator/machine/Derivation.h"
#include "emulator/machine/Model.h"

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Emu {

struct SepReturn;

// One device behind a controller, under the number the controller gives it.
struct PhysicalDevice {
    enum Kind { Drive, Sep, Expander, Tape, External };
    Kind kind = Drive;
    unsigned number = 0;
    Derive::Lun lun{};
    uint8_t lunType = 0;              // byte 16 of its LUN report entry
    bool tape = false;                // byte 17 bit 0
    uint64_t worldWideName = 0;
    const Model::Drive* drive = nullptr;
    const Model::Sep* sep = nullptr;
    const Model::Expander* expander = nullptr;
    const Model::Tape* tapeDrive = nullptr;
    const Model::ExternalController* external = nullptr;
    const Model::Enclosure* enclosure = nullptr; // the box it sits in, when it sits in one
    std::shared_ptr<ScsiDevice> scsi;            // what answers SCSI commands sent to its LUN
};

struct LogicalDriveInfo {
    const Model::LogicalDrive* ld = nullptr;
    const Model::Array* array = nullptr;
    std::vector<unsigned> data;       // device numbers of the array's members
    std::vector<unsigned> spares;
    uint64_t blocks = 0;              // 512-byte units
};

// What a controller knows of itself and its devices, derived once from its model: device
// numbers and LUNs, logical drives with their members, enclosures by bus, drive maps, its
// identity in the product tables. Read-only after construction, but for the firmware versions
// that a flash activates and the processors that come back from a reset as others.
class ControllerModel {
public:
    explicit ControllerModel(const Model::Controller& controller, time_t start);
    ControllerModel(const ControllerModel&) = delete;
    ControllerModel& operator=(const ControllerModel&) = delete;

    const Model::Controller& config() const { return m_config; }
    time_t start() const { return m_start; }
    const std::string& name() const { return m_name; }
    const std::string& family() const { return m_family; }
    uint32_t boardId() const;

    // Firmware a flash activated: the controller's own, and a drive's, tape's or enclosure
    // processor's by its device number (what the controller reports of it).
    void setFirmware(const std::string& version) { m_config.firmware = version; }
    void setDeviceFirmware(unsigned number, const std::string& version);
    void setBackplaneFirmware(unsigned bus, unsigned version);
    // An enclosure processor (the device at that index) back from its reset as `how` says: under
    // the new number unless another device holds it, with its id moved, as another product.
    void comeBack(size_t index, const SepReturn& how);

    const std::vector<PhysicalDevice>& devices() const { return m_devices; }
    const PhysicalDevice* device(unsigned number) const;
    const PhysicalDevice* deviceByLun(const Derive::Lun& lun) const;
    const std::map<unsigned, LogicalDriveInfo>& logicalDrives() const { return m_logical; }
    const LogicalDriveInfo* logicalDrive(unsigned number) const;
    const Model::Enclosure* enclosureOnBus(unsigned bus) const;
    const Model::Enclosure* enclosureOfBox(unsigned box) const;
    std::vector<std::string> bayStates(const Model::Enclosure& enclosure) const;
    unsigned busOfBox(unsigned box) const;

    // Older firmware's replies end before the members newer firmware added.
    bool currentFirmware() const { return m_config.info.generation == "current"; }
    // Replies grow past 32 logical or 128 physical devices.
    bool extendedPhysical() const { return m_config.limits.maxPhysical > 128; }
    bool extendedLogical() const { return m_config.limits.maxLogical > 32; }
    // Bytes of a drive map: 16, or enough for every device the controller supports.
    size_t mapBytes() const;
    std::vector<uint8_t> driveMap(const std::vector<unsigned>& numbers) const;
    std::vector<uint8_t> presentMap() const;
    std::vector<uint8_t> nonDiskMap() const;
    std::vector<uint8_t> externalMap() const;
    std::vector<uint8_t> busMap(unsigned bus) const;

    // Where a drive's reserved-information area lies and how long it is, in blocks.
    static const uint32_t RIS_BLOCKS = Derive::RIS_BLOCKS;
    uint64_t risStart(const Model::Drive& drive) const;
    uint32_t risBlocks(const Model::Drive& drive) const;

    // Drives failed by the FAIL PHYSICAL DRIVE command: the one state the commands change.
    void failDrive(unsigned number) const { m_failedDrives.insert(number); }
    bool failed(const Model::Drive& drive) const { return m_failedDrives.count(numberOf(drive.id)) != 0; }
    // Performance monitoring, started and stopped by the host; false for a start while it runs.
    bool startMonitoring() const { return !std::exchange(m_monitoring, true); }
    void stopMonitoring() const { m_monitoring = false; }

private:
    PhysicalDevice& add(PhysicalDevice::Kind kind, unsigned number, const Derive::Lun& lun, uint8_t lunType,
                        uint64_t worldWideName, const Model::Enclosure* enclosure, std::shared_ptr<ScsiDevice> scsi);
    void addDevices();
    void addLogicalDrives();
    unsigned numberOf(const std::string& driveId) const;

    Model::Controller m_config;
    time_t m_start;
    std::string m_name, m_family;
    std::vector<PhysicalDevice> m_devices;
    std::map<unsigned, size_t> m_byNumber;
    std::map<Derive::Lun, size_t> m_byLun;
    std::map<std::string, unsigned> m_driveNumbers; // by drive id
    std::map<unsigned, LogicalDriveInfo> m_logical;
    mutable std::set<unsigned> m_failedDrives;
    mutable bool m_monitoring = false;
};

} // namespace Emu
