#include "operations/MultiDomainPaths.h"

#include "common/Containers.h"
#include "common/StringUtils.h"
#include "core/Attribute.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/TapeDriveNames.h"

namespace Operations {

namespace {

namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Controller = Interface::StorageMod::ArrayController;

// The path records' port entry is named by this text in every device kind.
const char* const PATH_PORT = "ATTR_NAME_PORT";

bool named(const PathTable& table, unsigned n)
{
    return ((table.present | table.failed) >> n & 1) != 0;
}

Core::AttributeValue pathRecord(const PathTable& table, const PathRecordForm& form, unsigned n)
{
    Core::AttributeMap record;
    const std::string port = form.wholePortField ? std::string(table.ports[n], sizeof table.ports[n])
                                                 : FieldText(table.ports[n], sizeof table.ports[n]);
    record.insert(Core::Attribute(PATH_PORT, Core::AttributeValue(port)));
    record.insert(Core::Attribute(Enclosure::ATTR_NAME_BOX, Core::AttributeValue(std::to_string(table.boxes[n]))));
    if (form.bay != nullptr)
        record.insert(Core::Attribute(Interface::StorageMod::TapeDrive::ATTR_NAME_BAY, Core::AttributeValue(form.bay)));
    record.insert(Core::Attribute(Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS,
                                  Core::AttributeValue::FromConstant(
                                      (table.failed >> n & 1) != 0 ? Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                                   : Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK)));
    record.insert(Core::Attribute(Enclosure::ATTR_NAME_IS_PATH_ACTIVE,
                                  Core::AttributeValue::FromConstant(table.active == n
                                                                         ? Enclosure::ATTR_VALUE_IS_PATH_ACTIVE_TRUE
                                                                         : Enclosure::ATTR_VALUE_IS_PATH_ACTIVE_FALSE)));
    return Core::AttributeValue(record);
}

} // namespace

Core::AttributeValue pathList(const PathTable& table, const PathRecordForm& form)
{
    Common::list<Core::AttributeValue> records;
    for (unsigned n = 0; n < MULTI_PATHS; ++n)
        if (named(table, n))
            records.push_back(pathRecord(table, form, n));
    return Core::AttributeValue(records);
}

unsigned pathCount(const PathTable& table)
{
    unsigned count = 0;
    for (unsigned n = 0; n < MULTI_PATHS; ++n)
        count += named(table, n) ? 1 : 0;
    return count;
}

ActivePath activePath(const Core::Device& controller, const PathTable& table)
{
    ActivePath path = {false, std::string(), 0};
    if (!controller.HasAttributeValue(Controller::ATTR_NAME_MULTI_PATH_SUPPORTED,
                                      Controller::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE))
        return path;
    if (table.active >= MULTI_PATHS || (table.present >> table.active & 1) == 0)
        return path;
    path.present = true;
    path.port = FieldText(table.ports[table.active], sizeof table.ports[table.active]);
    path.box = table.boxes[table.active];
    return path;
}

} // namespace Operations
