#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "operations/flash/Tovash.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Hands a drive's new firmware to its array controller as an instruction script, in 32 KiB
// chunks, and queues it: the controller runs the script at its next reboot.
class PhysicalDriveWriteDeferredUpdate : public Schema::VisitorPhysicalDrive,
                                         public Core::DeviceOperation,
                                         public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t CHUNK_BYTES = 32768;
    // The chunk count and index travel in one byte each.
    static constexpr std::uint32_t MAX_CHUNKS = 255;

    // The script of one drive: its identity texts, and after the download the steps that
    // activate the new microcode the way the drive says it does.
    class PhysicalDriveTovash : public Tovash {
    protected:
        void addInstructions(const std::uint8_t* image, std::uint32_t length, int mode, bool buildFlag,
                             std::uint32_t transferSize) override;
        std::string getDeviceModel() override;
        std::string getDeviceFirmwareRevision() override;
        std::string getDeviceSerialNumber() override;
        std::string getMinimumEngineVersion() override;
    };

    QV_OPERATION(PhysicalDriveWriteDeferredUpdate, Schema::PhysicalDrive);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;

    // The script in chunks of 32 KiB, zero-filled to a multiple of 512 bytes; the first chunk
    // that fails ends the transfer.
    Core::OperationReturn sendScript(Schema::PhysicalDrive& drive, const Tovash& script);
    Core::OperationReturn queueDeferredUpdate(Schema::PhysicalDrive& drive);
};

} // namespace Operations
