/*
 * Provides test helpers for driving the flash operations against an emulated machine. FlashServer
 * builds discovery over a machine and fault description, registers the flash module, enables every
 * pair in FLASH_PAIRS, and captures LOG_FLASH output in a buffer. Tests then perform operations on
 * devices found by key, read back the emulator's ioctl log as CDB text, read the flash log, and
 * read the virtual clock. Free helpers turn a byte buffer into memory-image arguments, join
 * argument lists, pull the CDBs out of command text, and build a fault that answers with the sense
 * data read as a flash error. Registration must happen before enabling, because enabling a pair
 * that was never registered has no effect.
 */
#include "FlashServer.h"

#include "commands/InquiryCommands.h"
#include "common/Clock.h"
#include "common/DebugLog.h"
#include "core/OperationRegistrations.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/EmuHba.h"
#include "emulator/faults/FaultEngine.h"
#include "operations/flash/FlashRegistrations.h"

#include <cstdio>
#include <mutex>

namespace FlashTest {

namespace {

namespace SM = Interface::StorageMod;
namespace Flash = Interface::FlashMod;

// The twenty device-type and operation pairs enabled when each server is built. Some operations
// appear under several kinds: the SEP firmware write under the controller, the HBA and the SEP,
// and the background activity state under the controller, the SEP and the non-Veltra drive.
const std::pair<const char*, const char*> FLASH_PAIRS[] = {
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Flash::ArrayController::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Flash::NVRAM::OPERATION_WRITE_FLASH_NVRAM},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Flash::NVRAM::OPERATION_READ_NVRAM},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Flash::CacheModule::OPERATION_WRITE_FLASH_CACHE_MODULE},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Flash::ArrayController::OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Flash::ArrayController::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Flash::ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE},
    {SM::SEP::ATTR_VALUE_TYPE_SEP, Flash::SEP::OPERATION_WRITE_FLASH_SES_FIRMWARE},
    {SM::SEP::ATTR_VALUE_TYPE_SEP, Flash::SEP::OPERATION_WRITE_RESET_SEP},
    {SM::SEP::ATTR_VALUE_TYPE_SEP, Flash::ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Flash::DriveDrazel::OPERATION_WRITE_FLASH_DRIVE_DRAZEL},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Flash::PhysicalDrive::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE},
    {SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, Flash::TapeDrive::OPERATION_WRITE_FLASH_TAPE_DRIVE},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Flash::PhysicalDrive::OPERATION_SENSE_DEFERRED_UPDATE_STATUS},
    {SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
     Flash::ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, Flash::StorageEnclosure::OPERATION_WRITE_FLASH_BACKPLANE_PIC},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Flash::SEP::OPERATION_WRITE_FLASH_SEP_FIRMWARE},
    {SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, Flash::SEP::OPERATION_WRITE_FLASH_SEP_FIRMWARE},
    {SM::SEP::ATTR_VALUE_TYPE_SEP, Flash::SEP::OPERATION_WRITE_FLASH_SEP_FIRMWARE},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Flash::PhysicalDrive::OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE},
};

// The flash tests count the pauses and waits of the flash itself in virtual time: the machine's
// commands take none of it.
DiscoveryTest::MachineOptions options(const std::string& machine, const std::string& faults)
{
    return DiscoveryTest::MachineOptions{machine, faults, false, 0u};
}

} // namespace

// Gives the pointer as decimal text, the only form readMemoryImage accepts for an address.
std::string addressOf(const void* bytes)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(bytes));
}

Arguments memoryImage(const Bytes& image, const char* addressName, const char* sizeName)
{
    // Only the address of the vector's data travels, so the image must stay alive and unchanged
    // until the operation has run.
    return {{addressName, addressOf(image.data())}, {sizeName, std::to_string(image.size())}};
}

// Takes the first list by value and appends the second after it, so the arguments keep their
// order.
Arguments operator+(Arguments first, const Arguments& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

FlashServer::FlashServer(const std::string& machine, const std::string& faults)
    : m_discovery(options(machine, faults))
{
    // The flash module registers with the framework as at start-up; a test enables its pairs.
    registerFlashOperations();
    // Enables each pair in table order.
    for (const auto& pair : FLASH_PAIRS)
        enableOperation(pair.first, pair.second);
    // Flash log lines collect in this buffer until flashLog reads and clears them.
    m_log = Common::shared_ptr<Common::OutputStreamToBuffer>(new Common::OutputStreamToBuffer());
    DebugLogAddSink(LOG_FLASH, m_log);
}

std::string FlashServer::reenumerate()
{
    // Runs discovery again. In the failure text, it drops each line that starts with the
    // sense-deferred-update operation and reports a missing argument, and keeps every other line
    // with its newline.
    const std::string failures = DiscoveryTest::discoverDevices(m_discovery);
    std::string kept;
    std::string::size_type at = 0;
    while (at < failures.size()) {
        std::string::size_type end = failures.find('\n', at);
        // The last line may have no newline; it runs to the end of the text.
        end = end == std::string::npos ? failures.size() : end + 1;
        const std::string line = failures.substr(at, end - at);
        const bool senseWithoutBuffer = line.rfind("OPERATION_SENSE_DEFERRED_UPDATE_STATUS on ", 0) == 0 &&
            line.find("ATTR_VALUE_STATUS_ARGUMENT_MISSING") != std::string::npos;
        if (!senseWithoutBuffer)
            kept += line;
        at = end;
    }
    return kept;
}

FlashServer::~FlashServer()
{
    // Removes every debug sink, not only the one this server added.
    DebugLogRemoveAllSinks();
}

// Splits the buffer at each "\n[", so a message spanning several lines stays whole. It then strips
// everything up to the first "] " and any trailing newlines. For example, "[t] a\n[t] b\n" gives
// "a" and "b". The buffer is cleared, so each call returns only the lines logged since the last
// call.
std::vector<std::string> FlashServer::flashLog()
{
    m_log->flush();
    std::vector<std::string> lines;
    std::string& text = m_log->getBuffer();
    std::string::size_type at = 0;
    while (at < text.size()) {
        std::string::size_type end = text.find("\n[", at + 1);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        const std::string::size_type stamp = line.find("] ");
        line = stamp != std::string::npos ? line.substr(stamp + 2) : line;
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
        // The extra one skips the newline before the next "[".
        at = end + 1;
    }
    text.clear();
    return lines;
}

std::shared_ptr<Emu::EmuSep> FlashServer::sep(const std::string& owner, const std::string& id)
{
    // When the owner names a controller, only that controller's devices are searched, and a miss
    // returns null without trying an adapter.
    if (const std::shared_ptr<Emu::EmuController> behind = controller(owner)) {
        for (const Emu::PhysicalDevice& p : behind->model().devices())
            if (p.sep != nullptr && p.sep->id == id)
                return std::dynamic_pointer_cast<Emu::EmuSep>(p.scsi);
        return nullptr;
    }
    const std::shared_ptr<Emu::EmuHba> adapter = models().adapter(owner);
    // Null both when no adapter has that name and when the device under that id is not an EmuSep.
    return adapter ? std::dynamic_pointer_cast<Emu::EmuSep>(adapter->byId(id)) : nullptr;
}

std::string FlashServer::attribute(const std::string& key, const char* name)
{
    const Common::shared_ptr<Core::Device> device = find(key);
    // An unknown key gives an empty string, the same as an empty attribute.
    return device ? device->GetAttributeString(name) : std::string();
}

Core::OperationReturn FlashServer::perform(const std::string& key, const std::string& operation, const Arguments& arguments)
{
    const Common::shared_ptr<Core::Device> device = find(key);
    if (!device)
        return Core::OperationReturn("NO_SUCH_DEVICE");
    const Common::shared_ptr<Core::DeviceOperation> found = device->GetOperation(operation);
    if (!found) {
        // An operation the device lists as unavailable reports UNAVAILABLE, with its reasons
        // copied across. Any other missing operation reports NO_SUCH_OPERATION.
        Core::OperationReturn refused(device->HasUnavailableOperation(operation) ? "UNAVAILABLE" : "NO_SUCH_OPERATION");
        if (device->HasUnavailableOperation(operation)) {
            const Common::shared_ptr<Core::AttributeSource> reasons = device->GetUnavailableOperation(operation);
            for (Core::AttributeMap::const_iterator it = reasons->AttributesBegin(); it != reasons->AttributesEnd(); ++it)
                if (it->first != Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS)
                    refused.SetAttribute(*it);
        }
        return refused;
    }
    // Each argument is added as an apply action, in the order given, before the operation runs.
    for (const auto& argument : arguments)
        found->addArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_APPLY, Core::Attribute(argument.first, Core::AttributeValue(argument.second))));
    return device->PerformOperation(found);
}

std::string FlashServer::inquiryRevision(const std::string& key)
{
    const Common::shared_ptr<Core::Device> device = find(key);
    SCSIDevice* transport = dynamic_cast<SCSIDevice*>(device.get());
    // Product revision level occupies bytes 32 to 35 of standard INQUIRY data. The result is empty
    // when the device is not a SCSIDevice or the inquiry fails.
    std::uint8_t reply[96] = {};
    ReportStandardInquiry inquiry(reply);
    if (transport == nullptr || !inquiry.execute(*transport))
        return std::string();
    return std::string(reinterpret_cast<const char*>(reply + 32), 4);
}

std::vector<std::string> FlashServer::commands(bool withTransfer) const
{
    std::vector<std::string> found;
    // Only ioctl entries count. The cast is needed because server() is not const.
    for (const Emu::LogEntry& entry : const_cast<FlashServer*>(this)->server().kernel().log()) {
        if (entry.op != "ioctl")
            continue;
        if (!entry.get("control").empty()) {
            // Of the control ioctls, only CSMI pause and resume are kept, prefixed by the node
            // name.
            if (entry.get("control").compare(0, 10, "CSMI_PAUSE") == 0 || entry.get("control").compare(0, 11, "CSMI_RESUME") == 0)
                found.push_back(entry.node + " " + entry.get("control"));
            continue;
        }
        if (entry.get("cdb").empty())
            continue;
        // Each command reads as the address followed by the CDB; with withTransfer, the transfer,
        // data-out and timeout fields are appended.
        std::string text = entry.get("address") + " " + entry.get("cdb");
        if (withTransfer)
            text += " " + entry.get("transfer") + " " + entry.get("dataOut") + " " + entry.get("timeoutMs");
        found.push_back(text);
    }
    return found;
}

void FlashServer::clearCommands()
{
    server().kernel().clearLog();
    // Reads and discards the flash log so the next flashLog call starts empty.
    flashLog();
}

unsigned long long FlashServer::virtualMilliseconds()
{
    return server().clock().elapsedMilliseconds();
}

void FlashServer::wait(unsigned milliseconds)
{
    Common::Clock::current().sleepMilliseconds(milliseconds);
}

std::string status(const Core::OperationReturn& result)
{
    return result.GetAttributeString(Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS);
}

std::vector<std::string> cdbs(const std::vector<std::string>& commands)
{
    std::vector<std::string> found;
    for (const std::string& command : commands)
        found.push_back(command.substr(command.find(' ') + 1));
    return found;
}

Emu::Model::FaultAction flashError(std::uint32_t information)
{
    // Command status 255 with a check condition, sense key 5, code 0x2C and qualifier 0 is the
    // combination the flash-error status row reads as a device flash error. The information field
    // carries the caller's value.
    Emu::Model::FaultAction action = Emu::FaultActions::commandStatus(255);
    action.withCheck = true;
    action.senseKey = 5;
    action.asc = 0x2C;
    action.ascq = 0;
    action.information = information;
    return action;
}

} // namespace FlashTest
