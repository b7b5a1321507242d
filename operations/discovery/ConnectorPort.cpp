/*
 * Picks the port text of a box or device from the long and short connector fields of a reply, as
 * far as the controller supports long names.
 */
#include "operations/discovery/ConnectorPort.h"

#include "common/StringUtils.h"
#include "schema/vocabulary/ControllerFeatureNames.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

const std::size_t LONG_NAME_BYTES = 64;

} // namespace

std::string connectorPortText(const Core::Device& controller, const void* longName, const char (&shortPort)[2])
{
    std::string port;
    if (controller.IsAttributeTrue(Controller::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED))
        port = Trim(FieldText(longName, LONG_NAME_BYTES));
    if (port.empty())
        port = FieldText(shortPort, sizeof shortPort);
    return port;
}

std::string devicePortText(const Core::Device& controller, const void* longName, const char (&shortPort)[2],
                           const char* unknown)
{
    const std::string port = connectorPortText(controller, longName, shortPort);
    return port == "??" ? std::string(unknown) : port;
}

} // namespace Operations
