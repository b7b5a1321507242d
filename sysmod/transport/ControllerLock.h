#pragma once

#include "common/Map.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "sysmod/transport/GlobalLock.h"

#include <string>

// The per-controller lock against other processes: a controller counts as locked while the
// semaphore named after its unique identifier exists. The table holds the locks this process
// has; its entries stay once made, an unlock only empties the pointer. Not for concurrent
// use by several threads of one process.
namespace YLMCOMMON {

typedef Common::map<std::string, YLMCOMMON::shared_ptr<GlobalLock>, Common::less<std::string>> ControllerLockTable;
extern ControllerLockTable gControllerLockInstances;
extern const std::string gControllerLockPrefix; // "/qvylm.lock."

} // namespace YLMCOMMON

// Blanks, quotes, slashes and the other characters a semaphore name cannot well carry become
// "H" and their code in two upper-case hexadecimal digits.
std::string EscapeLockName(const std::string& text);

bool LockController(const Common::shared_ptr<Core::Device>& device);
void UnlockController(const Common::shared_ptr<Core::Device>& device);
bool IsControllerLockedHere(const Common::shared_ptr<Core::Device>& device);
bool IsControllerLockedElsewhere(const Common::shared_ptr<Core::Device>& device);
void UnlockAllControllers();
