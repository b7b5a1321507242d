#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <cstddef>
#include <string>

namespace Operations {

class DiscoverLicensedFeature : public Schema::VisitorArrayController,
                                public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverLicensedFeature, Schema::ArrayController);

    // A new feature of the pack with its licence state and, when a key record carries the
    // pack's code, that key's data. The records are a SENSE KEY RECORDS reply of `held` bytes.
    static Common::shared_ptr<Core::Device> createLicensedFeature(const void* records, std::size_t held,
                                                                  const std::string& packCode, bool enabled,
                                                                  const char* featureName);
};

// The codes of the licensable feature packs, as the controller writes them into a key record's
// feature name.
extern const char* const PACK_CODE_CACHING;          // solid-state caching, advanced pack 2
extern const char* const PACK_CODE_ADVANCED;         // advanced pack 1
extern const char* const PACK_CODE_PRASK_SAS;
extern const char* const PACK_CODE_OMBREL_HOT_PLUG;

} // namespace Operations
