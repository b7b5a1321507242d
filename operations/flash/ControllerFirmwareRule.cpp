/*
 * Decides whether the array controller found from an owning device runs firmware new enough for an
 * enclosure operation, using tables keyed by controller name or firmware family. Each row pairs
 * one value with a minimum version. The rule passes at the first row whose key matches and whose
 * minimum the parsed version reaches. The download and reset checks each pass their own fixed
 * table to the shared rule.
 */
#include "operations/flash/ControllerFirmwareRule.h"

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"

#include <string>

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
typedef ControllerFirmwareRow Row;

// Any matching row passes, so row order does not change the outcome. A controller whose name has
// no row can still pass through its family's row.
const Row SES_DOWNLOAD_ROWS[] = {
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_8, 1.72f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOLKEN, 1.94f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK, 1.54f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_OSWIN_8, 2.49f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN, 1.54f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, 0.02f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, 0.01f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, 0.01f},
};

const Row SEP_RESET_ROWS[] = {
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_8, 1.94f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_8, 1.72f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_16, 1.94f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_24, 1.94f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_32, 1.94f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_16, 1.94f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_FENWARD_4, 1.54f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_FENWARD_8, 1.54f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_GALMER_8, 1.54f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_GALMER_16, 1.54f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_OSWIN_8, 2.49f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_4, 1.54f},
    {Row::NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_JUNDEL_8, 1.54f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN, 1.54f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, 0.02f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, 0.01f},
    {Row::FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, 0.01f},
};

// Derives the row count from the array type, so the count passed with a table always matches its
// length.
template <std::size_t N>
std::size_t countOf(const Row (&)[N])
{
    return N;
}

} // namespace

bool passesControllerFirmwareRule(const Common::shared_ptr<Core::Device>& owningController, const Row* rows,
                                  std::size_t count)
{
    if (!owningController)
        return false;
    // The search starts at the owning controller and takes the first device downward whose type is
    // array controller.
    Core::DeviceFinder finder(owningController);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const Common::shared_ptr<Core::Device> controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (!controller || !controller->HasAttribute(Controller::ATTR_NAME_FIRMWARE_VERSION))
        return false;
    // Parsed to single precision and compared against float minimums. For example, "2.50" passes a
    // 2.49 row, and "1.50" fails a 1.54 row.
    const float version = toFloat(controller->GetAttributeString(Controller::ATTR_NAME_FIRMWARE_VERSION));
    const std::string name = controller->GetAttributeString(Controller::ATTR_NAME_CONTROLLER_NAME);
    const std::string family = controller->GetAttributeString(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    for (std::size_t i = 0; i < count; ++i) {
        // The row's key picks which of the two controller strings the row value is compared with.
        const std::string& key = rows[i].key == Row::NAME ? name : family;
        // Compares string contents, not pointers, since one side is a std::string.
        if (key == rows[i].value && version >= rows[i].minimumVersion)
            return true;
    }
    return false;
}

bool sesDownloadControllerFirmwareSupported(const Common::shared_ptr<Core::Device>& owningController)
{
    return passesControllerFirmwareRule(owningController, SES_DOWNLOAD_ROWS, countOf(SES_DOWNLOAD_ROWS));
}

bool sepResetControllerFirmwareSupported(const Common::shared_ptr<Core::Device>& owningController)
{
    return passesControllerFirmwareRule(owningController, SEP_RESET_ROWS, countOf(SEP_RESET_ROWS));
}

} // namespace Operations
