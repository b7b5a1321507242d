#pragma once

#include "common/OutputStreamToBuffer.h"
#include "core/OperationReturn.h"
#include "discovery/DeviceStaging.h"
#include "discovery/DiscoveryServer.h"
#include "emulator/devices/EmuController.h"
#include "emulator/devices/EmuSep.h"
#include "emulator/machine/Model.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// An emulated machine with the flash module registered and its 17 pairs enabled, as a caller
// of the library would have them: the tree discovered, each operation found on its device by
// name and performed with text arguments.
namespace FlashTest {

typedef std::vector<std::pair<std::string, std::string>> Arguments;
typedef std::vector<std::uint8_t> Bytes;

// The decimal text of a buffer's address, as a caller passes its image.
std::string addressOf(const void* bytes);
// The image arguments of a buffer: its address and size.
Arguments memoryImage(const Bytes& image, const char* addressName = "ATTR_NAME_BUFFER_ADDRESS",
                      const char* sizeName = "ATTR_NAME_BUFFER_SIZE");
Arguments operator+(Arguments first, const Arguments& second);

class FlashServer {
public:
    explicit FlashServer(const std::string& machine, const std::string& faults = std::string());
    ~FlashServer();

    bool started() const { return m_discovery.started(); }
    const std::string& error() const { return m_discovery.error(); }
    Emu::EmulatedServer& server() { return m_discovery.server(); }
    Emu::DeviceModels& models() { return m_discovery.models(); }
    std::shared_ptr<Emu::EmuController> controller(const std::string& id) { return models().controller(id); }
    // The emulated enclosure processor of that model id behind the controller or adapter.
    std::shared_ptr<Emu::EmuSep> sep(const std::string& owner, const std::string& id);

    // A whole re-enumeration, the controllers given what their information read publishes; its
    // failures as text (empty when none).
    // The failures of a whole re-enumeration, less the deferred-update sense's missing buffer:
    // that read operation is enabled here and runs in the pass on every drive without one.
    std::string reenumerate();
    Common::shared_ptr<Core::Device> find(const std::string& key) { return m_discovery.find(key); }
    Common::shared_ptr<Core::Device> root() { return m_discovery.root(); }
    // The attribute of a device found by key ("" when either is missing).
    std::string attribute(const std::string& key, const char* name);

    // Performs the named operation on the device with the arguments, from the device's
    // available operations; a result with the status "UNAVAILABLE" and the filter's reason
    // when the device lists it as unavailable, or "NO_SUCH_OPERATION".
    Core::OperationReturn perform(const std::string& key, const std::string& operation, const Arguments& arguments = {});

    // The revision a device's standard INQUIRY reports now ("" when it cannot be asked).
    std::string inquiryRevision(const std::string& key);

    // Every controller or SCSI command the kernel carried since the last clear, as
    // "node address cdb" (a CSMI request as "node control"), and with the transfer direction,
    // data length and time-out when asked.
    std::vector<std::string> commands(bool withTransfer = false) const;
    void clearCommands();
    // Virtual milliseconds since the machine started: the program's own pauses and waits, since
    // the machine's commands take no time here.
    unsigned long long virtualMilliseconds();
    // Lets virtual time pass, as a caller waits for a reset.
    void wait(unsigned milliseconds);

    // The flash progress entries of the debug log since the last clear, without their stamps.
    std::vector<std::string> flashLog();

private:
    DiscoveryTest::DiscoveryServer m_discovery;
    DiscoveryTest::ScopedReportDiscovery m_operations;
    Common::shared_ptr<Common::OutputStreamToBuffer> m_log;
};

// The status text of a result.
std::string status(const Core::OperationReturn& result);
// The CDBs of commands as FlashServer::commands gives them, without their addresses.
std::vector<std::string> cdbs(const std::vector<std::string>& commands);

// The flash error a device answers to a refused download: command status 255, CHECK CONDITION,
// ILLEGAL REQUEST, command sequence error, with the INFORMATION field.
Emu::Model::FaultAction flashError(std::uint32_t information = 0);

} // namespace FlashTest
