#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"
#include "structures/payloads/EraseAndKeyPayloads.h"

#include <string>

namespace Operations {

class DiscoverLicenseKey : public Schema::VisitorArrayController,
                           public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverLicenseKey, Schema::ArrayController);

    QV_OPERATION_FILTER;
};

// Publishes on a new licence key its feature name, the controller's verdict, the date the key
// was entered and its tagged data.
void describeLicenseKey(Core::Device& key, const _KEY_RECORD_WITH_STATUS& record);

} // namespace Operations
