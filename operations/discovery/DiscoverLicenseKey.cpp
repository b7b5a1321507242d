/*
 * Discovers licence keys under an array controller. The visit senses the controller's key records,
 * and each record becomes a licence key child named by its key text. Each key gets its feature
 * name, status verdict, entry date and the tagged data that KEY_TLE_NAMES maps to key version and
 * license type. The filter offers the operation only on array controllers that report licence-key
 * support, and gives a different unavailable reason for other device types.
 */
#include "operations/discovery/DiscoverLicenseKey.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/KeyRecords.h"
#include "schema/ArrayController.h"
#include "schema/LicenseKey.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/LicenseNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LicenseKey;
namespace ControllerNames = Interface::StorageMod::ArrayController;

// Indexed by the record's verdict, so the position of each entry decides which status text a
// verdict number publishes.
const char* const VERDICTS[] = {Names::ATTR_VALUE_STATUS_KEY_EXPIRED,
                                Names::ATTR_VALUE_STATUS_HARDWARE_MISMATCH,
                                Names::ATTR_VALUE_STATUS_SERIAL_NUMBER_MISMATCH,
                                Names::ATTR_VALUE_STATUS_UNKNOWN_FEATURE_NAME,
                                Names::ATTR_VALUE_STATUS_DUPLICATE_FEATURE_NAME,
                                Names::ATTR_VALUE_STATUS_OK};

// Names and license-type values that publishTaggedData uses to publish a record's tagged entries.
const TleNames KEY_TLE_NAMES = {
    Names::ATTR_NAME_KEY_VERSION,
    Names::ATTR_NAME_LICENSE_TYPE,
    {Names::ATTR_VALUE_LICENSE_TYPE_FLEX_LICENSE, Names::ATTR_VALUE_LICENSE_TYPE_DEMO_LICENSE,
     Names::ATTR_VALUE_LICENSE_TYPE_DEMO_WITH_SEATS_LICENSE, Names::ATTR_VALUE_LICENSE_TYPE_FREE_FLEX_LICENSE,
     Names::ATTR_VALUE_LICENSE_TYPE_SITE_LICENSE, Names::ATTR_VALUE_LICENSE_TYPE_UNKNOWN},
    true,
};

} // namespace

void describeLicenseKey(Core::Device& key, const _KEY_RECORD_WITH_STATUS& record)
{
    publish(key, Names::ATTR_NAME_FEATURE_NAME, recordFeatureName(record));
    publish(key, Names::ATTR_NAME_STATUS, VERDICTS[recordVerdict(record)]);
    publish(key, Names::ATTR_NAME_KEY_ENTERED, recordEntryDate(record));
    publishTaggedData(key, record, KEY_TLE_NAMES);
}

DiscoverLicenseKey::DiscoverLicenseKey() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverLicenseKey::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<SenseKeyRecordsTrait> sense;
    // A failed sense is not an error: the controller gets no keys and the visit reports success.
    if (!sense.execute(static_cast<BMICDevice&>(controller)))
        return result;
    // The records are read from the payload's bytes; count bounds the loop, so zero records add
    // nothing.
    const KeyRecords records(sense.getPayload().get(), sense.getPayload().byteSize());
    for (unsigned i = 0; i < records.count(); ++i) {
        const _KEY_RECORD_WITH_STATUS& record = records.record(i);
        // The key text is the new device's identity; each record adds a child, duplicates
        // included.
        Common::shared_ptr<Core::Device> key(new Schema::LicenseKey(recordKeyText(record)));
        describeLicenseKey(*key, record);
        controller.AddDevice(key);
    }
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverLicenseKey::pFilterImpl() const
{
    // Only an array controller that reports licence-key support holds key records.
    class DiscoverLicenseKeyFilter : public Core::Filter {
    public:
        Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
        {
            Core::FilterReturn verdict;
            // Devices that are not controllers are not applicable; a controller whose support
            // attribute is missing or false gets the not-supported reason instead.
            if (!device->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                                           ControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
                verdict.setUnavailable(
                    Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            else if (!device->HasAttribute(ControllerNames::ATTR_NAME_LICENSE_KEYS_SUPPORTED) ||
                     device->HasAttributeValue(ControllerNames::ATTR_NAME_LICENSE_KEYS_SUPPORTED,
                                               ControllerNames::ATTR_VALUE_LICENSE_KEYS_SUPPORTED_FALSE))
                verdict.setUnavailable(Interface::StorageMod::UnavailableOperationReason::
                                           ATTR_VALUE_UNAVAILABLE_REASON_LICENSE_KEYS_NOT_SUPPORTED);
            // A verdict left untouched keeps the operation available.
            return verdict;
        }
    };
    return Common::shared_ptr<Core::Filter>(new DiscoverLicenseKeyFilter());
}

std::string DiscoverLicenseKey::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_LICENSE_KEYS;
}

int DiscoverLicenseKey::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
