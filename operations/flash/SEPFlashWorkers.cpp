/*
 * Runs the firmware download for one enclosure processor, and for mode 0xEF products also the
 * reset and the search that finds the processor again. The base class keeps the device, product
 * key, image pointer and a single result, and download() wraps one WRITE BUFFER command in a CSMI
 * pause and resume. Mode 7 and mode 0x0E workers only choose the mode and piece size. The mode
 * 0xEF worker captures the processor's identity at construction, before the download changes
 * anything. Its caller then runs flash, reset and rediscover in that order, and each later step
 * acts only if the result is still a success or a device flash error.
 */
#include "operations/flash/SEPFlashWorkers.h"

#include "commands/CSMICommand.h"
#include "commands/WriteBuffer.h"
#include "commands/transports/UnmaskedDeviceMap.h"
#include "common/DebugLog.h"
#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/MultiDomainPaths.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/SEPFlashProducts.h"
#include "schema/ArrayController.h"
#include "schema/SEP.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/SEPNames.h"
#include "sysmod/requests/DeviceAddress.h"

#include <cstring>

namespace Operations {

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace FlashReturn = Interface::FlashMod::OperationReturn;
namespace SepNames = Interface::StorageMod::SEP;

const std::uint32_t RAW_MODE_E = 0x0E;
// The S-record form of mode 0x0E that FlashSESFirmware is given for products that are not raw.
const std::uint32_t SRECORD_MODE_E = 0x10E;
const std::uint32_t MODE_F = 0x0F;
const std::uint32_t PIECE = 4096;
const unsigned char SEP_DEVICE_TYPE = 6;
const unsigned WWID_BYTES = 8;
// Marks a processor that did not come back after its reset.
const std::uint32_t NOT_FOUND_AGAIN = 0x80000000u;
// At or below this revision, the processor's id after reset is the remembered id shifted; above
// it, the remembered id is the new id shifted.
const float LAST_REVISION_BEFORE_SHIFT = 1.42f;

void log(const std::string& text)
{
    DebugLogWrite(LOG_FLASH, text.c_str(), true, true);
}

bool flashError(const Core::OperationReturn& result)
{
    return result.GetAttributeString(Return::ATTR_NAME_STATUS) == FlashReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
}

// A zero-terminated text of at most `width` characters.
std::string fieldText(const char* field, std::size_t width)
{
    // strnlen stops at the first zero or at width, so fields that fill their whole width without a
    // terminator are still cut correctly.
    return std::string(field, strnlen(field, width));
}

bool validPort(const std::string& port)
{
    return !port.empty() && port != "  " && port != "??";
}

// 0 and 0xFF count as no box.
bool validBox(std::uint8_t box)
{
    return box != 0 && box != 0xFF;
}

std::string wwidOf(const _PHYSICAL_DRIVE_STATUS& identify)
{
    return Common::toHexString(identify.bWWID, WWID_BYTES, "");
}

// The redundant path the reply calls active, when its bit is set; a number of 8 or more names
// none.
bool activeRedundantPath(const _PHYSICAL_DRIVE_STATUS& identify, std::string& port, std::uint8_t& box)
{
    // Example: active 2 with present bits 0b0101 sets bit 2 and yields path 2's port and box;
    // active 1 with the same bits returns false and leaves port and box untouched.
    const PathTable table = pathTableOf(identify);
    if (table.active >= MULTI_PATHS || (table.present & (1u << table.active)) == 0)
        return false;
    port = fieldText(table.ports[table.active], 2);
    box = table.boxes[table.active];
    return true;
}

// The identity written in hex, the last byte moved by 8.
std::string shiftedWwid(const std::string& wwid)
{
    // The buffer is zeroed first. The add wraps within the last byte without carrying, so a last
    // byte of 0xFC becomes 0x04.
    unsigned char bytes[WWID_BYTES] = {};
    Common::hexToBytes(wwid, bytes, WWID_BYTES);
    bytes[WWID_BYTES - 1] = static_cast<unsigned char>(bytes[WWID_BYTES - 1] + 8);
    return Common::toHexString(bytes, WWID_BYTES, "");
}

} // namespace

// The image is held only as a pointer, so the caller's buffer must outlive every download this
// worker runs.
SEPFlashThreadable::SEPFlashThreadable(const Common::shared_ptr<Core::Device>& device, const std::string& productKey,
                                       const std::uint8_t* image, std::uint32_t imageLength, bool viaArrayController)
    : m_result(Return::ATTR_VALUE_STATUS_SUCCESS), m_device(device), m_productKey(productKey), m_image(image),
      m_imageLength(imageLength), m_viaArrayController(viaArrayController)
{
}

SEPFlashThreadable::~SEPFlashThreadable() = default;

Schema::SEP* SEPFlashThreadable::sep() const
{
    // Null when the device is empty or not an SEP; every caller tests for that.
    return dynamic_cast<Schema::SEP*>(m_device.get());
}

void SEPFlashThreadable::sendActivity(std::uint8_t action)
{
    // No CSMI request is sent behind an array controller or for a non-SEP device.
    Schema::SEP* processor = m_viaArrayController ? nullptr : sep();
    if (processor == nullptr)
        return;
    CSMIPauseResumeActivity request(action);
    request.send(*processor);
}

void SEPFlashThreadable::pauseActivity()
{
    sendActivity(CSMIPauseResumeActivity::PAUSE);
}

void SEPFlashThreadable::resumeActivity()
{
    sendActivity(CSMIPauseResumeActivity::RESUME);
}

void SEPFlashThreadable::download(std::uint32_t mode, std::uint32_t chunkSize)
{
    // Resume runs whether or not the download succeeded, because executeAndReport's outcome only
    // lands in m_result. The unique id is published on both outcomes.
    Schema::SEP* processor = sep();
    FlashSESFirmware command(mode, m_image, m_imageLength, chunkSize, 0);
    pauseActivity();
    log("Flash started");
    if (processor != nullptr)
        executeAndReport(command, static_cast<SCSIDevice&>(*processor), m_result);
    else
        m_result.Merge(unreachable());
    resumeActivity();
    log(m_result.IsSuccess() ? "Flash succeeded" : "Flash failed");
    if (m_device)
        publishUniqueId(*m_device, m_result);
}

Mode7SEPFlashThreadable::Mode7SEPFlashThreadable(const Common::shared_ptr<Core::Device>& device,
                                                 const std::string& productKey, const std::uint8_t* image,
                                                 std::uint32_t imageLength, bool viaArrayController)
    : SEPFlashThreadable(device, productKey, image, imageLength, viaArrayController)
{
}

void Mode7SEPFlashThreadable::flash()
{
    // Always 4096-byte pieces; the product table gives mode 7 a chunk size of 0, which is not used
    // here.
    download(7, PIECE);
}

ModeESEPFlashThreadable::ModeESEPFlashThreadable(const Common::shared_ptr<Core::Device>& device,
                                                 const std::string& productKey, const std::uint8_t* image,
                                                 std::uint32_t imageLength, bool viaArrayController,
                                                 std::uint32_t chunkSize)
    : SEPFlashThreadable(device, productKey, image, imageLength, viaArrayController), m_chunkSize(chunkSize)
{
}

void ModeESEPFlashThreadable::flash()
{
    download(RAW_MODE_E, m_chunkSize);
}

ModeEFSEPFlashThreadable::ModeEFSEPFlashThreadable(const Common::shared_ptr<Core::Device>& device,
                                                   const std::string& productKey, const std::uint8_t* image,
                                                   std::uint32_t imageLength, bool viaArrayController)
    : SEPFlashThreadable(device, productKey, image, imageLength, viaArrayController), m_sep(sep()),
      m_firmwareRevision(0), m_box(0), m_alternateBox(0)
{
    // The identity is captured before any download, because rediscover compares the devices found
    // after the reset against it.
    if (m_viaArrayController)
        identifyThroughController();
    else
        identifyFromAttributes();
}

void ModeEFSEPFlashThreadable::identifyThroughController()
{
    if (m_sep == nullptr || !m_device)
        return;
    const Common::shared_ptr<Core::Device> owner = getOwningController(m_device->GetParent());
    BMICDevice* transport = dynamic_cast<BMICDevice*>(owner.get());
    if (transport == nullptr)
        return;
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identify;
    const bool identified = sendIdentifyPhysicalDrive(*transport, m_sep->GetDeviceNumber(), identify).IsSuccess();
    _PHYSICAL_DRIVE_STATUS blank;
    std::memset(&blank, 0, sizeof blank);
    // A failed IDENTIFY falls back to a zeroed reply, whose port and box fail the validity tests
    // and so stay unset.
    const _PHYSICAL_DRIVE_STATUS& reply = identified && identify.get() != nullptr ? *identify : blank;
    m_wwid = wwidOf(reply);
    const std::string port = fieldText(reply.sPhysicalPort, sizeof reply.sPhysicalPort);
    if (validPort(port))
        m_port = port;
    if (validBox(reply.bPhysicalBox))
        m_box = reply.bPhysicalBox;
    // The redundant path is sought only when the primary location is known and the first array
    // controller below the owner reports multi-path support.
    if (!m_port.empty() && m_box != 0) {
        Core::DeviceFinder finder(owner);
        finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                            Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        const Common::shared_ptr<Core::Device> controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
        std::string alternatePort;
        std::uint8_t alternateBox = 0;
        if (controller &&
            controller->HasAttributeValue(Interface::StorageMod::ArrayController::ATTR_NAME_MULTI_PATH_SUPPORTED,
                                          Interface::StorageMod::ArrayController::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE) &&
            activeRedundantPath(reply, alternatePort, alternateBox)) {
            if (validPort(alternatePort))
                m_alternatePort = alternatePort;
            if (validBox(alternateBox))
                m_alternateBox = alternateBox;
        }
    }
    // Other products keep revision 0, which turns off the shifted-id comparison in rediscover.
    if (isAddressShiftProduct(m_productKey))
        m_firmwareRevision = toFloat(fieldText(reply.sDriveFirmwareRevision, sizeof reply.sDriveFirmwareRevision));
}

void ModeEFSEPFlashThreadable::identifyFromAttributes()
{
    if (!m_device)
        return;
    m_wwid = m_device->GetAttributeString(SepNames::ATTR_NAME_WWID);
    m_port = m_device->GetAttributeString(SepNames::ATTR_NAME_PORT);
    m_box = ToNumber<std::uint8_t>(m_device->GetAttributeString(SepNames::ATTR_NAME_BOX));
    // Copying the primary location into the alternate makes rediscover's location test compare the
    // reply's active redundant path against this port and box.
    m_alternatePort = m_port;
    m_alternateBox = m_box;
    m_firmwareRevision = toFloat(m_device->GetAttributeString(SepNames::ATTR_NAME_FIRMWARE_REVISION));
}

std::string ModeEFSEPFlashThreadable::location() const
{
    // to_string promotes the box to int, so it prints as a number. Example: empty port, alternate
    // "A1", box 0, alternate 5 gives "A1:5".
    return (m_port.empty() ? m_alternatePort : m_port) + ":" + std::to_string(m_box != 0 ? m_box : m_alternateBox);
}

void ModeEFSEPFlashThreadable::operator()()
{
    // This thread body pauses activity itself, because flash() here does not call pauseActivity.
    pauseActivity();
    flash();
}

void ModeEFSEPFlashThreadable::flash()
{
    const std::uint32_t mode = isRawModeEProduct(m_productKey) ? RAW_MODE_E : SRECORD_MODE_E;
    FlashSESFirmware command(mode, m_image, m_imageLength, PIECE, 0);
    log("Flash started (Mode E) : SEP at " + location());
    if (m_sep != nullptr)
        executeAndReport(command, static_cast<SCSIDevice&>(*m_sep), m_result);
    else
        m_result.Merge(unreachable());
    log("Flash finished (Mode E) : SEP at " + location());
    // A device flash error keeps the command's sense information as additional status, and reset
    // and rediscover still run for this status.
    if (flashError(m_result)) {
        m_result.SetAttribute(Core::Attribute(FlashReturn::ATTR_NAME_ADDITIONAL_STATUS,
                                              Core::AttributeValue(std::to_string(command.getSenseInformation()))));
        log("ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR");
    }
    if (m_result.IsSuccess()) {
        log("Flash succeeded (Mode E) : SEP at " + location());
        return;
    }
    // On success the unique id is published later, by reset, after the processor has restarted.
    if (m_device)
        publishUniqueId(*m_device, m_result);
    log("Flash failed (Mode E) : SEP at " + location());
}

void ModeEFSEPFlashThreadable::reset()
{
    // Skipped for every failure except a device flash error. On that error the reset is still
    // sent, but its result is only logged, so the flash error and its sense value stay in
    // m_result.
    if (!m_result.IsSuccess() && !flashError(m_result))
        return;
    Core::OperationReturn resetResult(Return::ATTR_VALUE_STATUS_SUCCESS);
    FlashSESFirmware command(MODE_F, nullptr, 0, PIECE, 0);
    log("Resetting SEP (Mode F) : SEP at " + location());
    if (m_sep != nullptr)
        executeAndReport(command, static_cast<SCSIDevice&>(*m_sep), resetResult);
    else
        resetResult.Merge(unreachable());
    if (m_result.IsSuccess()) {
        m_result.Merge(resetResult);
        if (m_device)
            publishUniqueId(*m_device, m_result);
    }
    log((resetResult.IsSuccess() ? "Reset succeeded (Mode F) : SEP at " : "Reset failed (Mode F) : SEP at ") +
        location());
}

void ModeEFSEPFlashThreadable::rediscover()
{
    if (!m_result.IsSuccess() && !flashError(m_result))
        return;
    Core::OperationReturn discovery(Return::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::Device> owner = m_device ? getOwningController(m_device->GetParent())
                                                            : Common::shared_ptr<Core::Device>();
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(owner.get());
    Schema::ConcreteSCSIDevice* scsi = dynamic_cast<Schema::ConcreteSCSIDevice*>(owner.get());
    log("Discovering SEP after reset");
    bool found = false;
    if (bmic != nullptr && scsi != nullptr) {
        // Walks the controller's devices of SEP type and stops at the first match, the first
        // IDENTIFY that fails, or the first reply that is null.
        UnmaskedDeviceMap devices(scsi->getAddress());
        const UnmaskedDeviceMap::iterator last = devices.end(SEP_DEVICE_TYPE);
        for (UnmaskedDeviceMap::iterator it = devices.begin(SEP_DEVICE_TYPE);
             it != last && discovery.IsSuccess() && !found; ++it) {
            Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identify;
            discovery.Merge(sendIdentifyPhysicalDrive(*bmic, DeviceAddress::GetDeviceNumber(*it), identify));
            if (!discovery.IsSuccess() || identify.get() == nullptr)
                break;
            const _PHYSICAL_DRIVE_STATUS& reply = *identify;
            // The product text is the 16 characters starting 8 bytes into the model field,
            // compared with the padded product key.
            const std::string product = fieldText(reply.sDriveModel + 8, 16);
            const std::string wwid = wwidOf(reply);
            // Tests in order: same id, then product text for product-text products or the shifted
            // id for address-shift products with a known revision, then location. A product-text
            // product never tries the shifted id.
            found = wwid == m_wwid;
            if (!found && isProductTextMatchProduct(m_productKey))
                found = product == m_productKey;
            else if (!found && isAddressShiftProduct(m_productKey) && m_firmwareRevision > 0)
                found = m_firmwareRevision <= LAST_REVISION_BEFORE_SHIFT ? shiftedWwid(m_wwid) == wwid
                                                                         : shiftedWwid(wwid) == m_wwid;
            const std::string port = fieldText(reply.sPhysicalPort, sizeof reply.sPhysicalPort);
            // The location is compared only when the product text matches and both the saved
            // location and the reply's location are valid.
            if (!found && product == m_productKey && !m_port.empty() && m_box != 0 && validBox(reply.bPhysicalBox) &&
                validPort(port)) {
                std::string pathPort;
                std::uint8_t pathBox = 0;
                if (!m_alternatePort.empty() && m_alternateBox != 0)
                    found = activeRedundantPath(reply, pathPort, pathBox) && pathPort == m_alternatePort &&
                            pathBox == m_alternateBox;
                else
                    found = port == m_port && reply.bPhysicalBox == m_box;
            }
        }
    }
    if (found) {
        log("Discovery succeeded");
        return;
    }
    // Without a BMIC and SCSI owner nothing is searched, so this path runs. A success becomes a
    // device flash error with additional status 2147483648. An earlier flash error keeps its
    // status and gains the bit, so a sense value of 5 becomes 2147483653.
    if (m_result.IsSuccess()) {
        m_result.SetAttribute(Core::Attribute(FlashReturn::ATTR_NAME_ADDITIONAL_STATUS,
                                              Core::AttributeValue(std::to_string(NOT_FOUND_AGAIN))));
        m_result.SetAttribute(Core::Attribute(Return::ATTR_NAME_STATUS,
                                              Core::AttributeValue(FlashReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR)));
    } else {
        const std::uint32_t status =
            ToNumber<std::uint32_t>(m_result.GetAttributeString(FlashReturn::ATTR_NAME_ADDITIONAL_STATUS));
        m_result.SetAttribute(Core::Attribute(FlashReturn::ATTR_NAME_ADDITIONAL_STATUS,
                                              Core::AttributeValue(std::to_string(status | NOT_FOUND_AGAIN))));
    }
    log("Discovery failed");
}

} // namespace Operations
