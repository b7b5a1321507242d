#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"
#include "structures/payloads/EraseAndKeyPayloads.h"

#include <string>

namespace Operations {

class DiscoverLicenseKey : public Schema::VisitorArrayController,
                           public Core::DeviceOperation {
public:
    DiscoverLicenseKey();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Publishes on a new licence key its feature name, the controller's verdict, the date the key
// was entered and its tagged data.
void describeLicenseKey(Core::Device& key, const _KEY_RECORD_WITH_STATUS& record);

} // namespace Operations
