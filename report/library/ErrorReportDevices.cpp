/*
 * Gathers every status message of the selected device and of the devices under it into
 * ErrorReportDevice records. GetErrorReportDevices first refreshes the device by applying the
 * cache settings and re-enumerating it, then walks the tree with CollectErrorReportDevices.
 */
#include "core/TopLevelReenumeratePredicate.h"
#include "report/library/DeviceKinds.h"
#include "operations/DiscoverySettings.h"
#include "report/library/ErrorReportDevices.h"
#include "report/library/SDLGlobals.h"
#include "report/presenter/DeviceMessages.h"

namespace YLMSDL_PRIVATE {

namespace {

int SeverityCode(const std::string& severity)
{
    // Severity texts map to codes: "Critical" gives 0, "Warning" gives 1, and any other text gives
    // 2.
    if (severity == "Critical")
        return 0;
    if (severity == "Warning")
        return 1;
    return 2;
}

} // namespace

void CollectErrorReportDevices(Common::shared_ptr<Core::Device> device, Common::vector<YLMSDL::ErrorReportDevice>& result)
{
    DeviceMessageMap messages;
    getDeviceMessages(device, messages);
    if (!messages.empty()) {
        // The unique id is made once per device, and only when the device has messages.
        const std::string id = deviceUniqueId(*device);
        for (DeviceMessageMap::iterator message = messages.begin(); message != messages.end(); ++message)
            result.push_back(YLMSDL::ErrorReportDevice{id, SeverityCode(message->second), message->first});
    }
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child)
        CollectErrorReportDevices(*child, result);
}

} // namespace YLMSDL_PRIVATE

namespace YLMSDL {

Common::vector<ErrorReportDevice> GetErrorReportDevices()
{
    Common::vector<ErrorReportDevice> result;
    const Common::shared_ptr<Core::Device> device = YLMSDL_PRIVATE::SingleSelectedDevice();
    // Without a single selected device the list comes back empty.
    if (!device)
        return result;
    ApplyCommandCacheSettings(device);
    YLMCOMMON::ReenumeratePredicateWithCallback predicate(YLMSDL_PRIVATE::RegisterTopLevelDevice);
    device->Reenumerate(predicate);
    YLMSDL_PRIVATE::CollectErrorReportDevices(device, result);
    return result;
}

} // namespace YLMSDL
