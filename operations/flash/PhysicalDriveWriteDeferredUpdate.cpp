/*
 * Flashes a physical drive by deferred update. visit reads a firmware image from the caller's
 * memory and checks that its pieces and the resulting script fit. It then builds a
 * PhysicalDriveTovash script around the image and sends it to the drive's controller in
 * CHUNK_BYTES chunks through sendScript. Only when every chunk succeeds does queueDeferredUpdate
 * set the drive's deferred-update status to queued. PhysicalDriveTovash supplies the drive's
 * identity fields and appends reset and restart steps after the image pieces, and
 * DeferredUpdateFilter decides availability from the controller's status, its DDFF version and the
 * drive's type and mode.
 */
#include "operations/flash/PhysicalDriveWriteDeferredUpdate.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/InquiryCommands.h"
#include "common/DebugLog.h"
#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "core/DeviceAssociation.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/SenseDeferredUpdate.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "schema/vocabulary/PortNames.h"

#include <algorithm>
#include <cstring>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::PhysicalDrive;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Port = Interface::StorageMod::Port;
namespace Cap = Interface::ZOLTMod::Capability;

const char* const FIRMWARE_REVISION = "ATTR_NAME_FIRMWARE_REVISION";
const char* const PORT_ASSOCIATION = "ASSOCIATION_PORT_DEVICE";
// Used only to log the script length rounded up to 512-byte units; the chunks sent are padded to
// CHUNK_BYTES instead.
const std::uint32_t PAD = 512;
// The largest piece size the capability tree offers for the transfer size; visit itself does not
// check against it.
const std::uint32_t MAX_TRANSFER = 131072;
const int LOG_DEFERRED = 0x1FFF;
const std::size_t LOG_PIECE = 2046;
const std::uint8_t DEFAULT_MODE = 7;
// The deferred-update status written for the drive once the whole script is on the controller.
const std::uint32_t QUEUED = 2;
// Compared with byte 2 of the standard inquiry data, which is the version field in SCSI.
const std::uint8_t SPC4 = 6;

std::string attributeOf(const Core::Device& device, const char* name)
{
    return device.GetAttributeString(name);
}

bool sataInterface(const std::string& interface)
{
    return interface == Drive::ATTR_VALUE_INTERFACE_SATA || interface == Drive::ATTR_VALUE_INTERFACE_SATA_SSD;
}

std::string textOr(const Common::shared_ptr<Core::Device>& device, const char* name, const char* absent)
{
    // A null device or a missing attribute gives the fallback text.
    return device && device->HasAttribute(name) ? device->GetAttributeString(name) : std::string(absent);
}

// A drive, its controller or its port in HBA mode (now or pending), a 4Kn drive, or an
// unassigned drive on a mixed port.
bool hbaMode(const Common::shared_ptr<Core::Device>& drive, const Common::shared_ptr<Core::Device>& controller)
{
    const std::string type = drive->GetAttributeString(Drive::ATTR_NAME_DRIVE_TYPE);
    Common::shared_ptr<Core::Device> port;
    // Only the first device of the port association is taken as the drive's port; without one,
    // both port modes read as unknown.
    if (drive->HasAssociation(PORT_ASSOCIATION)) {
        const Common::shared_ptr<Core::DeviceAssociation> association = drive->GetAssociation(PORT_ASSOCIATION);
        if (association && association->DevicesBegin() != association->DevicesEnd())
            port = *association->DevicesBegin();
    }
    const std::string mode = textOr(controller, Controller::ATTR_NAME_CONTROLLER_MODE, Controller::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN);
    const std::string pendingMode = textOr(controller, Controller::ATTR_NAME_PENDING_CONTROLLER_MODE, "ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN");
    const std::string portMode = textOr(port, Port::ATTR_NAME_PORT_MODE, Port::ATTR_VALUE_PORT_MODE_UNKNOWN);
    const std::string pendingPortMode = textOr(port, Port::ATTR_NAME_PENDING_PORT_MODE, Port::ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN);
    return type == Drive::ATTR_VALUE_DRIVE_TYPE_4KN || type == Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE ||
           type == Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING || mode == Controller::ATTR_VALUE_CONTROLLER_MODE_HBA ||
           pendingMode == Controller::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA || portMode == Port::ATTR_VALUE_PORT_MODE_HBA ||
           pendingPortMode == Port::ATTR_VALUE_PENDING_PORT_MODE_HBA ||
           (type == Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED &&
            (portMode == Port::ATTR_VALUE_PORT_MODE_MIXED || pendingPortMode == Port::ATTR_VALUE_PENDING_PORT_MODE_MIXED));
}

class DeferredUpdateFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& drive) override
    {
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> controller = findArrayController(drive);
        // The controller is looked up before the status check, which runs on the drive; a failed
        // status returns with that reason.
        if (!takeControllerStatus(drive, verdict))
            return verdict;
        // The checks run in this order and stop at the first failure: a DDFF version is present,
        // the drive's interface is served by that version, the drive type is known, and the drive
        // is not in HBA mode. Each failure gives its own reason.
        if (!controller || !controller->HasAttribute(Controller::ATTR_NAME_DDFF_VERSION))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE);
        else if (!servedByScriptVersion(controller->GetAttributeString(Controller::ATTR_NAME_DDFF_VERSION),
                                        drive->GetAttributeString(Drive::ATTR_NAME_INTERFACE)))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF);
        else if (!drive->HasAttribute(Drive::ATTR_NAME_DRIVE_TYPE))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_UNAVAILABLE);
        else if (hbaMode(drive, controller))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA);
        return verdict;
    }
};

std::uint16_t driveNumber(const Core::Device& drive)
{
    // The lenient parse keeps the value to 16 bits.
    return ToNumber<std::uint16_t>(drive.GetAttributeString(Drive::ATTR_NAME_DEVICE_NUMBER));
}

// How the drive activates new microcode (bits 7-6 of byte 4 of the extended inquiry page): 1
// before the last WRITE BUFFER completes, 2 after a hard reset; -1 when it cannot be told.
int activation(Core::Device& drive, SCSIDevice& transport)
{
    const std::string interface = drive.GetAttributeString(Drive::ATTR_NAME_INTERFACE);
    // A drive without an interface attribute gives -1 with no command sent.
    if (!drive.HasAttribute(Drive::ATTR_NAME_INTERFACE))
        return -1;
    // SATA drives are treated as activating before the last write completes, and nothing is asked
    // of them.
    if (sataInterface(interface))
        return 1;
    std::uint8_t page[64] = {};
    VPDPage86 extended(page);
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    executeAndReport(extended, transport, result);
    // Shifting right by 6 keeps bits 7-6: 0x80 gives 2, 0x40 gives 1 and 0x00 gives 0; a failed
    // inquiry gives -1.
    return result.IsSuccess() ? page[4] >> 6 : -1;
}

std::uint64_t chunksOf(std::uint64_t scriptBytes)
{
    // Ceiling division: a script of CHUNK_BYTES + 1 bytes needs 2 chunks, and one of exactly
    // CHUNK_BYTES needs 1.
    return (scriptBytes + PhysicalDriveWriteDeferredUpdate::CHUNK_BYTES - 1) / PhysicalDriveWriteDeferredUpdate::CHUNK_BYTES;
}

// The script with the fewest instructions the image can have: the sense, its pieces, and the
// sleep, start and ready check that every drive's script ends with.
std::uint64_t smallestScript(std::uint32_t length, std::uint32_t piece)
{
    // The ceiling division is done in 64 bits so length + piece cannot wrap; 100,000 bytes in
    // 32,768-byte pieces give 4 pieces, and so 8 instructions.
    const std::uint64_t pieces = piece == 0 ? 0 : (static_cast<std::uint64_t>(length) + piece - 1) / piece;
    return Tovash::FIXED_SIZE + Tovash::INSTRUCTION_SIZE * (pieces + 4) + length;
}

} // namespace

void PhysicalDriveWriteDeferredUpdate::PhysicalDriveTovash::addInstructions(const std::uint8_t* image,
                                                                            std::uint32_t length, int mode,
                                                                            bool buildFlag, std::uint32_t transferSize)
{
    // The base script comes first, so every step below is appended after the image pieces.
    Tovash::addInstructions(image, length, mode, buildFlag, transferSize);
    const Common::shared_ptr<Core::Device>& drive = device();
    SCSIDevice* transport = dynamic_cast<SCSIDevice*>(drive.get());
    // Extra reset steps are added only for modes 5 and 7, only on a device that is a SCSI device
    // of physical-drive type, and only when its standard inquiry succeeds and reports SPC-4.
    if ((mode == 5 || mode == 7) && transport != nullptr &&
        drive->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        std::uint8_t inquiry[96] = {};
        ReportStandardInquiry standard(inquiry);
        Core::OperationReturn probe(Return::ATTR_VALUE_STATUS_SUCCESS);
        executeAndReport(standard, *transport, probe);
        if (probe.IsSuccess() && inquiry[2] == SPC4) {
            const int activates = activation(*drive, *transport);
            // Activation 2 needs a bus device reset and activation 1 needs nothing more; any other
            // value, including -1, sleeps 10000 and then resets.
            if (activates == 2) {
                append(new CtrlBusDeviceResetInstruction());
            } else if (activates != 1) {
                append(new CtrlSleepInstruction(10000));
                append(new CtrlBusDeviceResetInstruction());
            }
        }
    }
    // These three steps end every script; they are three of the four extra instructions that
    // smallestScript counts.
    append(new CtrlSleepInstruction(2000));
    append(new StartStopUnitInstruction());
    append(new TestUnitReadyInstruction());
}

std::string PhysicalDriveWriteDeferredUpdate::PhysicalDriveTovash::getDeviceModel()
{
    return device() ? attributeOf(*device(), Drive::ATTR_NAME_DRIVE_MODEL) : std::string();
}

std::string PhysicalDriveWriteDeferredUpdate::PhysicalDriveTovash::getDeviceFirmwareRevision()
{
    // The trimmed revision is cut to its first four characters; a shorter one is kept whole.
    return device() ? Trim(attributeOf(*device(), FIRMWARE_REVISION)).substr(0, 4) : std::string();
}

std::string PhysicalDriveWriteDeferredUpdate::PhysicalDriveTovash::getDeviceSerialNumber()
{
    return device() ? attributeOf(*device(), Drive::ATTR_NAME_SERIAL_NUMBER) : std::string();
}

std::string PhysicalDriveWriteDeferredUpdate::PhysicalDriveTovash::getMinimumEngineVersion()
{
    // SATA interfaces need engine "0102" and SAS ones need "0101"; any other or missing interface
    // gives an empty text.
    const std::string interface = device() ? attributeOf(*device(), Drive::ATTR_NAME_INTERFACE) : std::string();
    if (sataInterface(interface))
        return "0102";
    if (interface == Drive::ATTR_VALUE_INTERFACE_SAS || interface == Drive::ATTR_VALUE_INTERFACE_SAS_SSD)
        return "0101";
    return std::string();
}

PhysicalDriveWriteDeferredUpdate::PhysicalDriveWriteDeferredUpdate() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    const ImageArgumentNames names{Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE};
    MemoryImage image;
    // Absent arguments take CHUNK_BYTES and mode 7; present ones are parsed leniently and wrap at
    // the type's width, so a mode of "263" reads as 7.
    const std::uint32_t transferSize = numberArgument<std::uint32_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, CHUNK_BYTES);
    const std::uint8_t mode = numberArgument<std::uint8_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, DEFAULT_MODE);
    // A null image, a piece size of 0, or a script longer than 255 chunks is refused before
    // anything is built or sent.
    if (hasMemoryImageArguments(*this, names, result) && readMemoryImage(*this, names, result, image)) {
        // Modes 5 and 10 send the whole image as one piece, so the image length stands in for the
        // piece size in both checks below.
        const bool whole = mode == 5 || mode == 10;
        // A piece size of 0 outside the whole-image modes is blamed on the transfer size;
        // otherwise the image is 16 MiB or more and the buffer size is blamed. The smallest
        // possible script is checked next, so an image too large is refused before any script is
        // built.
        if (!fitsWriteBuffer(image.length, whole ? image.length : transferSize))
            refuseArgument(transferSize == 0 && !whole ? Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE : Flash::ATTR_NAME_BUFFER_SIZE,
                           result);
        else if (chunksOf(smallestScript(image.length, whole ? image.length : transferSize)) > MAX_CHUNKS)
            refuseArgument(Flash::ATTR_NAME_BUFFER_SIZE, result);
    }
    if (result.IsSuccess()) {
        PhysicalDriveTovash script;
        script.build(drive.GetSharedThis(), image.bytes, image.length, mode, false, transferSize);
        // The built script can still be longer than the smallest estimate, so its real length is
        // checked before anything is sent.
        if (chunksOf(script.getLength()) > MAX_CHUNKS) {
            refuseArgument(Flash::ATTR_NAME_BUFFER_SIZE, result);
        } else {
            // The dump is taken before sending so that it can be logged if a chunk fails.
            const std::string dump = script.dumpText();
            DebugLogPrintf(LOG_FLASH, "Flash Started Tovash Deferred");
            result.Merge(sendScript(drive, script));
            // On failure the dump is logged in LOG_PIECE-character pieces, each after a newline.
            if (!result.IsSuccess())
                for (std::size_t at = 0; at < dump.size(); at += LOG_PIECE)
                    DebugLogPrintf(LOG_DEFERRED, "\n%s", dump.substr(at, LOG_PIECE).c_str());
            // The update is queued only after every chunk was accepted.
            if (result.IsSuccess())
                result.Merge(queueDeferredUpdate(drive));
        }
    }
    DebugLogPrintf(LOG_FLASH, result.IsSuccess() ? "Flash succeeded" : "Flash failed");
    return result;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::sendScript(Schema::PhysicalDrive& drive, const Tovash& script)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    const std::uint16_t number = driveNumber(drive);
    const std::uint32_t length = script.getLength();
    // Rounded up to a multiple of 512 for the log only: 1,000 bytes gives 1,024.
    const std::uint32_t padded = (length + PAD - 1) / PAD * PAD;
    const std::uint32_t chunks = (length + CHUNK_BYTES - 1) / CHUNK_BYTES;
    DebugLogPrintf(LOG_DEFERRED, "size:%d padded:%d chunksize:%d chunks:%d\n", static_cast<int>(length),
                   static_cast<int>(padded), static_cast<int>(CHUNK_BYTES), static_cast<int>(chunks));
    std::uint32_t offset = 0;
    // Chunks are numbered from 1, and sending stops at the first failure, leaving the later chunks
    // unsent.
    for (std::uint32_t index = 1; index <= chunks && result.IsSuccess(); ++index) {
        const std::uint32_t n = std::min(length - offset, CHUNK_BYTES);
        Common::copy_ptr<WriteDeferredUpdateTrait::Payload> payload(CHUNK_BYTES);
        // Each chunk buffer is zero-filled before the copy, so the last, partial chunk is padded
        // with zeros up to CHUNK_BYTES.
        std::memset(payload.get(), 0, CHUNK_BYTES);
        std::memcpy(payload.get(), script.getBuffer() + offset, n);
        SetControllerCommand<WriteDeferredUpdateTrait> chunk(payload);
        // The drive's target is combined with the chunk count in bits 16-23 and the 1-based chunk
        // index in bits 8-15, each cut to 8 bits; for chunk 2 of 3 those bytes are 0x03 and 0x02.
        chunk.setTarget(physicalDriveTarget(number) | (chunks & 0xFF) << 16 | (index & 0xFF) << 8);
        chunk.setIndexHigh(physicalDriveIndexHigh(number));
        executeAndReport(chunk, static_cast<BMICDevice&>(drive), result);
        DebugLogPrintf(LOG_DEFERRED, result.IsSuccess() ? "Tovash segment %d/%d transferred" : "Tovash segment %d/%d transfer FAILED",
                       static_cast<int>(index), static_cast<int>(chunks));
        offset += n;
    }
    return result;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::queueDeferredUpdate(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    DebugLogPrintf(LOG_FLASH, "Queuing update on next reboot");
    // The payload is set to QUEUED, and the command is addressed to the drive by its number.
    SetPhysicalDriveCommand<SetDeferredUpdateStatusTrait, false> queue(driveNumber(drive));
    *queue.getPayload() = QUEUED;
    executeAndReport(queue, static_cast<BMICDevice&>(drive), result);
    return result;
}

// The device is not looked at, so every drive gets the same tree.
Common::shared_ptr<Core::Capability> PhysicalDriveWriteDeferredUpdate::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> address = numericClass(Flash::ATTR_NAME_BUFFER_ADDRESS);
    addInstance(address, std::string(), false, false);
    Common::shared_ptr<Core::Capability> size = numericClass(Flash::ATTR_NAME_BUFFER_SIZE, Cap::ATTR_NAME_MINIMUM_VALUE, "1");
    addInstance(size, std::string(), false, false);
    Common::shared_ptr<Core::Capability> transfer =
        numericClass(Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, Cap::ATTR_NAME_MAXIMUM_VALUE, std::to_string(MAX_TRANSFER));
    // The transfer size instance is CHUNK_BYTES, marked both default and current, under a maximum
    // of MAX_TRANSFER.
    addInstance(transfer, static_cast<int>(CHUNK_BYTES), true, true);
    Common::shared_ptr<Core::Capability> mode = numericClass(Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Cap::ATTR_NAME_MAXIMUM_VALUE, "255");
    addInstance(mode, DEFAULT_MODE, true, true);
    // The classes are added in this order, so transfer size is listed before mode, unlike in
    // downloadCapability.
    for (const auto& argument : {address, size, transfer, mode})
        root->AddCapability(argument);
    return root;
}

std::string PhysicalDriveWriteDeferredUpdate::pNameImpl() const
{
    return Flash::OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE;
}

int PhysicalDriveWriteDeferredUpdate::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> PhysicalDriveWriteDeferredUpdate::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DeferredUpdateFilter());
}

} // namespace Operations
