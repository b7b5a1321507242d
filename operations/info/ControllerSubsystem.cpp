/*
 * Publishes an array controller's subsystem-parameters reply as controller attributes.
 * publishSubsystemInfo publishes the chassis and controller serial numbers. It adds the WWN port
 * name, port counts and temperatures only when the controller has extended info, and adds the
 * PRASK HBA revisions only for that firmware family. Fixed-width text fields go through FieldText
 * with their full array length, and most values are set only when their text is not empty.
 */
#include "common/HexText.h"
#include "common/StringUtils.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

const char* const NO_PORT_NAME = "0000000000000000";

template <std::size_t N, typename Char>
std::string text(const Char (&field)[N])
{
    return FieldText(field, N);
}

// The chassis serial number counts when one of its first 31 bytes is neither blank nor NUL; it
// is then published whole, padding included.
void publishHostSerialNumber(Core::Device& controller, const _SUBSYSTEM_PARAMETERS& reply)
{
    // The string is built with the array's full size, so embedded NULs and trailing padding stay
    // in it.
    const std::string serial(reply.sChassisSerialNumber, sizeof reply.sChassisSerialNumber);
    // The set is built with an explicit length of 2 because the literal alone would end at its NUL
    // and leave only the blank; a field of only blanks and NULs gives npos, which fails the test.
    if (serial.find_first_not_of(std::string(" \0", 2)) < sizeof reply.sChassisSerialNumber - 1)
        setUnlessEmpty(controller, Names::ATTR_NAME_HOST_SERIAL_NUMBER, serial);
}

bool isTemperatureFamily(const std::string& family)
{
    for (const char* known : {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK,
                              Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX,
                              Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL})
        if (family == known)
            return true;
    return false;
}

// A reading of zero is taken as no reading and leaves the attribute unset.
void publishTemperature(Core::Device& controller, const char* name, std::uint8_t value)
{
    if (value != 0)
        set(controller, name, static_cast<unsigned char>(value));
}

// Ports and temperatures come with the extended controller information only.
void publishPortsAndTemperatures(Core::Device& controller, const _SUBSYSTEM_PARAMETERS& reply, const std::string& family)
{
    setUnlessEmpty(controller, Names::ATTR_NAME_PORTS_INTERNAL, decimal(reply.bInternalPortCount));
    setUnlessEmpty(controller, Names::ATTR_NAME_PORTS_EXTERNAL, decimal(reply.bExternalPortCount));
    // The sum is narrowed to 8 bits before formatting: 4 internal plus 2 external gives 6, and a
    // sum above 255 wraps.
    setUnlessEmpty(controller, Names::ATTR_NAME_PORTS,
                   decimal(static_cast<std::uint8_t>(reply.bInternalPortCount + reply.bExternalPortCount)));
    if (!isTemperatureFamily(family))
        return;
    publishTemperature(controller, Names::ATTR_NAME_CONTROLLER_TEMPERATURE, reply.bControllerTemperature);
    // PRASK and GOVEN, as held in the controller's firmware family attribute, publish only the
    // controller temperature; TURNEL adds the cache module; ASTRIV and BRELLIX also add the
    // supercap.
    if (controller.HasAttributeValue(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK) ||
        controller.HasAttributeValue(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN))
        return;
    publishTemperature(controller, Names::ATTR_NAME_CACHE_MODULE_TEMPERATURE, reply.bCacheModuleTemperature);
    if (family != Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL)
        publishTemperature(controller, Names::ATTR_NAME_SUPERCAP_TEMPERATURE, reply.bSupercapTemperature);
}

} // namespace

void publishSubsystemInfo(Schema::ArrayController& controller, const SubsystemReply& subsystem)
{
    const _SUBSYSTEM_PARAMETERS& reply = *subsystem;
    const bool extended = controller.HasExtendedControllerInfo();
    if (extended) {
        // The port name bytes become hex text with no separator, so NO_PORT_NAME is compared
        // against the joined digits.
        const std::string portName = Common::toHexString(reply.bPortName, sizeof reply.bPortName, "");
        if (portName != NO_PORT_NAME)
            setUnlessEmpty(controller, Names::ATTR_NAME_WWN_PORT, portName);
    }
    publishHostSerialNumber(controller, reply);
    // The family comes from the attribute already on the controller, so the firmware family must
    // be published before this call for the PRASK and temperature values to appear.
    const std::string family = controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    setUnlessEmpty(controller, Names::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, text(reply.sControllerSerialNumber));
    setUnlessEmpty(controller, Names::ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER, text(reply.sCacheSerialNumber));
    // Unlike the other texts, the two HBA revisions are set even when empty.
    if (family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK) {
        set(controller, Names::ATTR_NAME_PRASK_HBA_FIRMWARE_REV, text(reply.sHBAFirmwareRev));
        set(controller, Names::ATTR_NAME_PRASK_HBA_MODE_OPTION_ROM_REV, text(reply.sHBAModeOptionROMRev));
    }
    if (extended)
        publishPortsAndTemperatures(controller, reply, family);
}

} // namespace Operations
