#include "operations/EnclosureProductId.h"

#include "common/ProcessMutex.h"
#include "common/ScopedMutexLock.h"
#include "identity/ControllerNames.h"
#include "identity/EnclosureProducts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/EnclosureNames.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

const char* const INTERNAL_CARD_PREFIX = "IE ";
const char* const EXTERNAL_CARD_PREFIX = "EE ";

Common::Synchronization::ProcessMutex& resolverMutex()
{
    static Common::Synchronization::ProcessMutex mutex;
    return mutex;
}

// Whether the device itself or its nearest ancestor that names a controller (the top of the
// tree when none does) belongs to the family whose expander cards answer "IE " and "EE ".
bool cardsOfGoverningFamily(Core::Device& device)
{
    Common::shared_ptr<Core::Device> governing;
    Core::Device* current = &device;
    while (!current->HasAttribute(Controller::ATTR_NAME_CONTROLLER_NAME) && current->HasParent()) {
        governing = current->GetParent();
        if (!governing)
            break;
        current = governing.get();
    }
    return current->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                      Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN);
}

} // namespace

std::string getEnclosureProductId(Common::shared_ptr<Core::Device> device)
{
    return device ? getEnclosureProductId(*device) : std::string();
}

std::string getEnclosureProductId(Core::Device& device)
{
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> guard(&resolverMutex());
    const char* const name = Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID;
    if (!device.HasAttribute(name))
        return std::string();
    const std::string id = device.GetAttributeString(name);
    const std::string prefix = id.substr(0, 3);
    if (prefix == INTERNAL_CARD_PREFIX || prefix == EXTERNAL_CARD_PREFIX) {
        if (!cardsOfGoverningFamily(device))
            return id;
        return prefix == INTERNAL_CARD_PREFIX ? PRODUCT_ID_TAMBREL : PRODUCT_ID_VESKAR;
    }
    const char* const canonical = enclosureProductAlias(id);
    return canonical != nullptr ? canonical : id;
}

} // namespace Operations
