/*
 * Adds one port child to an array controller for each place portPlaces finds in the controller's
 * subsystem information. Each port is described from that information, the controller parameters,
 * two controller feature flags and the firmware family. The controller is identified first, and a
 * failed identify stops discovery with its status on the result. A failed subsystem or parameters
 * read also stops discovery, but leaves the result at success and adds no ports. The filter passes
 * every device.
 */
#include "operations/discovery/DiscoverPorts.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/discovery/PortRecords.h"
#include "schema/ArrayController.h"
#include "schema/Port.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

bool isCableFamily(const Core::Device& controller)
{
    // Only the two named firmware families count; any other value, an empty one included, gives
    // false.
    const std::string family = controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    return family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX ||
           family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL;
}

void addPort(Schema::ArrayController& controller, const PortPlace& place, const PortSources& sources)
{
    // The port takes the controller's SCSI address together with the place number as its identity.
    Common::shared_ptr<Core::Device> port(new Schema::Port(controller.ConcreteSCSIDevice::getAddress(), place.number));
    describePort(*port, place, sources);
    controller.AddDevice(port);
}

} // namespace

DiscoverPorts::DiscoverPorts() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverPorts::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& transport = controller;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!executeAndReport(identify, transport, result))
        return result;
    SenseControllerCommand<SenseSubsystemInformationTrait> subsystem;
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    // Both payloads are dereferenced below, so either read failing ends discovery. Because ||
    // short-circuits, the parameters are not read once the subsystem read fails.
    if (!subsystem.execute(transport) || !parameters.execute(transport))
        return result;
    const PortSources sources{*subsystem.getPayload(), *parameters.getPayload(),
                              controller.IsAttributeTrue(Names::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED),
                              controller.IsAttributeTrue(Names::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED),
                              isCableFamily(controller)};
    for (const PortPlace& place : portPlaces(sources.subsystem))
        addPort(controller, place, sources);
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverPorts::pFilterImpl() const
{
    // Every controller has ports to report.
    class DiscoverPortsFilter : public Core::Filter {
    public:
        Core::FilterReturn apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
    };
    return Common::shared_ptr<Core::Filter>(new DiscoverPortsFilter());
}

std::string DiscoverPorts::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_PORTS;
}

int DiscoverPorts::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
