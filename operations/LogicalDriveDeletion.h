#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

// The deletion of logical drives. Before a drive's configuration is withdrawn, its solid-state
// cache relations are dismantled, its boot record and GPT headers are hidden, and the
// controller's boot entries that name it are cleared. No operation calls these yet.
namespace Operations {

// Deletes every logical drive in the device's subtree (an array, a cache array or a
// controller), largest data offset first; a primary of a cache array goes before the others,
// in the order of its cache drives. The cache action flag picks the cache dismantling action,
// nested marks a call for an array of a controller being deleted. Stops at the first failed
// configuration command, whose status the result carries.
Core::OperationReturn deleteLogicalDrives(const Common::shared_ptr<Core::Device>& device, bool cacheAction,
                                          bool nested);

// Dismantles the drive's cache relation, if it has one; true when the drive was a primary.
bool destroySSDCacheLUN(Core::Device& logicalDrive, bool cacheAction);

// Clears the drive's assigned-drives count in its configuration.
Core::OperationReturn unassignLogicalDrive(Core::Device& logicalDrive);

} // namespace Operations
