/*
 * Declares the disk-extent discovery operation, a visitor of storage volumes whose members come
 * from the operation macro.
 */
#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverDiskExtent : public Schema::VisitorStorageVolume,
                           public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverDiskExtent, Schema::StorageVolume);
};

} // namespace Operations
