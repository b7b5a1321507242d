/*
 * Chooses, by trimmed product id, one of two ways to read sub-component firmware versions from an
 * enclosure processor, and publishes them under fixed name tables. The version-buffer products run
 * one command and publish its versions in COMPONENT_ATTRIBUTES order. The one page-based product
 * reads the configuration page and publishes the SEP version from it. It then reads the element
 * descriptor page, decodes that page with the configuration bytes, and publishes versions in
 * ELEMENT_ATTRIBUTES order.
 */
#include "operations/discovery/SEPSubcomponentVersions.h"

#include "commands/EnclosureCommands.h"
#include "commands/EnclosureVersionCommands.h"
#include "common/StringUtils.h"
#include "identity/EnclosureProducts.h"
#include "operations/EnclosureProductId.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "schema/vocabulary/SEPNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::SEP;

// Position i names versions[i] of the version-buffer command, so order must follow the command's
// component order.
const char* const COMPONENT_ATTRIBUTES[COMPONENT_KINDS] = {
    Names::ATTR_NAME_SEP_VERSION,
    Names::ATTR_NAME_BPM_VERSION,
    Names::ATTR_NAME_FCM_VERSION,
    Names::ATTR_NAME_HMM_VERSION,
    Names::ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION,
    Names::ATTR_NAME_ISMIC_VERSION,
    Names::ATTR_NAME_POWER_SUPPLY_VERSION,
};

// Position i names versions[i] of the descriptor page. The power supply name also appears in
// COMPONENT_ATTRIBUTES, so both paths publish under it.
const char* const ELEMENT_ATTRIBUTES[ELEMENT_TYPE_POSITIONS] = {
    Names::ATTR_NAME_DRIVE_BAY_VERSION,
    Names::ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION,
    Names::ATTR_NAME_ENCLOSURE_VERSION,
    Names::ATTR_NAME_POWER_SUPPLY_VERSION,
    Names::ATTR_NAME_FAN_MODULE_1_VERSION,
    Names::ATTR_NAME_FAN_MODULE_2_VERSION,
    Names::ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION,
    Names::ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION,
    Names::ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION,
    Names::ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION,
    Names::ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION,
    Names::ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION,
    Names::ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION,
    Names::ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION,
    Names::ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION,
    Names::ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION,
    Names::ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION,
    Names::ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION,
    Names::ATTR_NAME_MIDPLANE_LOGIC_VERSION,
    Names::ATTR_NAME_LED_CONTROL_PSOC_VERSION,
    Names::ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION,
    Names::ATTR_NAME_POWER_CONVERTER_BOX_VERSION,
};

// A configuration page buffer a little longer than the page the command asks for.
const std::size_t CONFIGURATION_BUFFER = 1036;

bool usesVersionBuffer(const std::string& product)
{
    // The constants are trimmed before comparison to match the trimmed product id.
    const char* const products[] = {PRODUCT_ID_ORLEN, PRODUCT_ID_MIRADE, PRODUCT_ID_CALDERIN};
    for (const char* known : products)
        if (product == Trim(known))
            return true;
    return false;
}

// The shared N makes a name table and a version array of different lengths fail to compile.
template <std::size_t N>
void publishVersions(Core::Device& sep, const char* const (&names)[N], const std::string (&versions)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        publish(sep, names[i], versions[i]);
}

void readVersionBuffer(Core::Device& sep, SCSIDevice& transport)
{
    unsigned char reply[ReadEnclosureSubcomponentVersions::REPLY_LENGTH] = {};
    ReadEnclosureSubcomponentVersions command(reply);
    // Nothing is published unless both the command and the version extraction succeed.
    if (command.execute(transport) && command.getVersions())
        publishVersions(sep, COMPONENT_ATTRIBUTES, command.versions);
}

void readEnclosurePages(Core::Device& sep, SCSIDevice& transport)
{
    unsigned char configuration[CONFIGURATION_BUFFER] = {};
    ReadEnclosureConfigurationDiagnosticPage configurationPage(configuration);
    if (!configurationPage.execute(transport))
        return;
    // Published with its "(1) " prefix even if the descriptor page read fails afterwards.
    publish(sep, Names::ATTR_NAME_SEP_VERSION, "(1) " + configurationPage.getSEPVersion());
    unsigned char descriptors[ReadEnclosureSubcomponentVersions2::PAGE_LENGTH] = {};
    ReadEnclosureSubcomponentVersions2 descriptorPage(descriptors);
    // The descriptor page decodes its versions against the whole configuration buffer, so that
    // buffer must outlive this call.
    if (descriptorPage.execute(transport) && descriptorPage.getVersions(configuration, sizeof configuration))
        publishVersions(sep, ELEMENT_ATTRIBUTES, descriptorPage.versions);
}

} // namespace

void readSEPSubcomponentVersions(Common::shared_ptr<Core::Device> sep)
{
    // The same object is used as its SCSI transport; a device of another type is skipped.
    SCSIDevice* transport = dynamic_cast<SCSIDevice*>(sep.get());
    if (transport == nullptr || !sep->HasAttribute(Names::ATTR_NAME_PRODUCT_ID))
        return;
    const std::string product = Trim(getEnclosureProductId(sep));
    if (usesVersionBuffer(product))
        readVersionBuffer(*sep, *transport);
    else if (product == PRODUCT_ID_SEFRA)
        readEnclosurePages(*sep, *transport);
}

} // namespace Operations
