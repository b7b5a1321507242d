/*
 * Publishes how a physical drive is attached and whether the host sees it, from the controller's
 * identify reply for the drive. publishHostExposure and publishMixedMode both write the
 * exposed-to-OS flag, and publishMixedMode also reads and may rewrite the drive type. On a
 * mixed-mode controller, each connected connector is matched to the controller's port with the
 * same connection number, and a PortScan gathers what those ports report. publishLocation and
 * publishPaths add port, box, bay and the multi-domain path list.
 */
#include "operations/info/PhysicalDriveConnectivity.h"

#include "common/HexText.h"
#include "common/StringUtils.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/MultiDomainPaths.h"
#include "operations/info/PhysicalDriveGates.h"
#include "operations/info/PhysicalDrivePublish.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "schema/vocabulary/PortNames.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
namespace PortNames = Interface::StorageMod::Port;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

// When this bit is set, masked is true, and that keeps the drive hidden from the host under every
// exposure rule below.
const std::uint32_t MASKED_HAS_RIS = 0x00000080;
const unsigned CONNECTORS = 4;
const std::uint8_t NOT_CONNECTED = 0xFF;
const unsigned MIXED_MODE = 2;

bool masked(const _PHYSICAL_DRIVE_STATUS& identify)
{
    return (identify.dwMiscDriveFlags & MASKED_HAS_RIS) != 0;
}

// connected counts connectors in use, even those whose port is not found. portsMatch turns false
// once a found port's mode differs from the drive's mode. anyHba and pendingHba record a port that
// is in HBA mode or pending it.
struct PortScan {
    unsigned connected = 0;
    bool portsMatch = true;
    bool anyHba = false;
    bool pendingHba = false;
};

void scanConnector(const Common::shared_ptr<Core::Device>& controller, std::uint8_t connector, const std::string& mode,
                   PortScan& scan)
{
    ++scan.connected;
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(ATTR_NAME_TYPE, PortNames::ATTR_VALUE_TYPE_PORT);
    // Connector bytes match the port number as decimal text, so byte 3 finds port "3"; only the
    // first match below the controller counts.
    finder.AddCriterion(PortNames::ATTR_NAME_PORT_CONNECTION_NUMBER, std::to_string(connector));
    const Common::shared_ptr<Core::Device> port = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (!port)
        return;
    const std::string portMode = port->GetAttributeString(PortNames::ATTR_NAME_PORT_MODE);
    if (portMode != mode)
        scan.portsMatch = false;
    if (portMode == PortNames::ATTR_VALUE_PORT_MODE_HBA)
        scan.anyHba = true;
    if (port->HasAttributeValue(PortNames::ATTR_NAME_PENDING_PORT_MODE, PortNames::ATTR_VALUE_PENDING_PORT_MODE_HBA))
        scan.pendingHba = true;
}

} // namespace

const char* drivePortMode(unsigned connectorMode)
{
    static const char* const MODES[] = {Drive::ATTR_VALUE_PORT_MODE_VELTRA, Drive::ATTR_VALUE_PORT_MODE_HBA,
                                        Drive::ATTR_VALUE_PORT_MODE_MIXED, Drive::ATTR_VALUE_PORT_MODE_UNKNOWN};
    // Modes 0 to 2 index their own texts, and anything from 3 up maps to unknown, so a reply byte
    // of 7 never reads past the table.
    return MODES[connectorMode < 3 ? connectorMode : 3];
}

void publishHostExposure(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify,
                         const Core::Device* arrayController)
{
    setFlag(drive, Drive::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, masked(identify));
    const bool hbaMode = arrayController != nullptr &&
        arrayController->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_MODE, Controller::ATTR_VALUE_CONTROLLER_MODE_HBA);
    publishFlag(drive, Drive::ATTR_NAME_DRIVE_EXPOSED_TO_OS, hbaMode && !masked(identify));
}

void publishMixedMode(Schema::PhysicalDrive& drive, const _PHYSICAL_DRIVE_STATUS& identify,
                      const Common::shared_ptr<Core::Device>& arrayController)
{
    // featureOn is false for a null controller, so the port scans below always have one to search.
    // Without the feature, only a drive already typed as HBA mode gets an exposure, and no
    // identifier or connector attributes are published.
    if (!DriveGates::featureOn(arrayController.get(), DriveGates::HBA_MIXED_MODE)) {
        if (drive.HasAttributeValue(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE))
            publishFlag(drive, Drive::ATTR_NAME_DRIVE_EXPOSED_TO_OS, !masked(identify));
        return;
    }
    // Clamped like drivePortMode, so the MIXED_MODE test below uses the same value the mode text
    // came from.
    const unsigned connectorMode = identify.bConnectorMode < 3 ? identify.bConnectorMode : 3;
    const std::string mode = drivePortMode(connectorMode);
    publish(drive, Drive::ATTR_NAME_DRIVE_UNIQUE_ID, Common::toHexString(identify.bDeviceUniqueID, 16, ""));
    publish(drive, Drive::ATTR_NAME_PORT_MODE, mode);
    const char* const phys[CONNECTORS] = {Drive::ATTR_NAME_DRIVE_CONNECTOR_PHY0, Drive::ATTR_NAME_DRIVE_CONNECTOR_PHY1,
                                          Drive::ATTR_NAME_DRIVE_CONNECTOR_PHY2, Drive::ATTR_NAME_DRIVE_CONNECTOR_PHY3};
    for (unsigned i = 0; i < CONNECTORS; ++i)
        publish(drive, phys[i], identify.bConnectorInfo[i]);
    PortScan scan;
    // For example, connectors {3, 0xFF, 5, 0xFF} scan ports 3 and 5, which gives connected 2 and
    // so dual domain true.
    for (unsigned i = 0; i < CONNECTORS; ++i) {
        if (identify.bConnectorInfo[i] != NOT_CONNECTED)
            scanConnector(arrayController, identify.bConnectorInfo[i], mode, scan);
        publishFlag(drive, Drive::ATTR_NAME_DRIVE_PORTS_MATCH, scan.portsMatch);
    }
    // Any HBA port makes this an HBA-mode drive, exposed unless masked. Otherwise the drive is
    // exposed only when unmasked, in mixed connector mode and typed marked data, marked spare or
    // unassigned.
    if (scan.anyHba) {
        publish(drive, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE);
        publishFlag(drive, Drive::ATTR_NAME_DRIVE_EXPOSED_TO_OS, !masked(identify));
    } else {
        const int type = drive.GetDriveType();
        const bool exposable = type == Schema::PhysicalDrive::DRIVE_TYPE_MARKED_DATA ||
            type == Schema::PhysicalDrive::DRIVE_TYPE_MARKED_SPARE || type == Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED;
        publishFlag(drive, Drive::ATTR_NAME_DRIVE_EXPOSED_TO_OS,
                    !masked(identify) && connectorMode == MIXED_MODE && exposable);
        if (scan.pendingHba)
            publish(drive, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING);
    }
    publishFlag(drive, Drive::ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN, scan.connected >= 2);
}

void publishLocation(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify, const Core::Device* owningController)
{
    std::string port;
    // The long name is used only when the controller supports it and it is not blank after
    // trimming; otherwise the short port field stands.
    if (owningController != nullptr && owningController->IsAttributeTrue(DriveGates::LONG_CONNECTOR_NAMES))
        port = Trim(FieldText(identify.bLongConnectorName, sizeof identify.bLongConnectorName));
    if (port.empty())
        port = FieldText(identify.sPhysicalPort, sizeof identify.sPhysicalPort);
    publish(drive, Drive::ATTR_NAME_PORT, port == "??" ? std::string(Drive::ATTR_VALUE_PORT_UNKNOWN) : port);
    publish(drive, Drive::ATTR_NAME_BOX,
            identify.bPhysicalBox == 0xFF ? std::string(Drive::ATTR_VALUE_BOX_UNKNOWN) : decimal(identify.bPhysicalBox));
    publish(drive, Drive::ATTR_NAME_BAY,
            identify.bPhysicalBay == 0xFF ? std::string(Drive::ATTR_VALUE_BAY_UNKNOWN) : decimal(identify.bPhysicalBay));
}

void publishPaths(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify,
                  const Common::shared_ptr<Core::Device>& owningController)
{
    if (!owningController)
        return;
    // The multi-path feature is read from the first array controller below the owning controller.
    // If there is none, nothing is published.
    Core::DeviceFinder finder(owningController);
    finder.AddCriterion(ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const Common::shared_ptr<Core::Device> controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (!DriveGates::featureOn(controller.get(), DriveGates::MULTI_PATH))
        return;
    const std::string bay = decimal(identify.bPhysicalBay);
    publish(drive, Drive::ATTR_NAME_MULTI_DOMAIN_PATHS, pathList(pathTableOf(identify), PathRecordForm{true, bay.c_str()}));
}

} // namespace Operations
