/*
 * Keeps the per-controller locks that work across processes. Each controller's escaped unique
 * identifier names a GlobalLock under a shared prefix, and the process-wide table maps that key to
 * the lock this process holds. Locking creates the named lock and stores it in the table;
 * unlocking empties the table's pointer but keeps the entry. A controller counts as locked
 * elsewhere when this process holds no lock for it but a lock of that name can be opened.
 */
#include "sysmod/transport/ControllerLock.h"

#include "core/vocabulary/ZOLTMod.h"

#include <cstdio>

namespace YLMCOMMON {

ControllerLockTable gControllerLockInstances;
const std::string gControllerLockPrefix = "/qvylm.lock.";

} // namespace YLMCOMMON

namespace {

const char ESCAPED[] = {' ', '"', '%', '*', '/', ':', ';', '<', '>', '?', '\\', '|'};

std::string lockKey(const Common::shared_ptr<Core::Device>& device)
{
    return EscapeLockName(device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID));
}

} // namespace

std::string EscapeLockName(const std::string& text)
{
    std::string escaped = text;
    for (const char character : ESCAPED) {
        char replacement[4];
        // Example: ':' (0x3A) becomes "H3A"; three characters plus the terminator fill the 4-byte
        // buffer exactly.
        std::snprintf(replacement, sizeof replacement, "H%02X", static_cast<unsigned char>(character));
        // The search resumes at the start of the replacement, which cannot loop, because "H" and
        // hexadecimal digits are not among the escaped characters.
        for (std::string::size_type at = escaped.find(character); at != std::string::npos;
             at = escaped.find(character, at))
            escaped.replace(at, 1, replacement);
    }
    return escaped;
}

bool LockController(const Common::shared_ptr<Core::Device>& device)
{
    if (!device)
        return false;
    const std::string key = lockKey(device);
    const std::string name = YLMCOMMON::gControllerLockPrefix + key;
    YLMCOMMON::shared_ptr<YLMCOMMON::GlobalLock>& entry = YLMCOMMON::gControllerLockInstances[key];
    // If a lock of this name is already held, the call succeeds without creating the lock again.
    if (entry && entry->GetName() == name)
        return true;
    entry = YLMCOMMON::shared_ptr<YLMCOMMON::GlobalLock>(new YLMCOMMON::GlobalLock(name));
    if (entry->Create(true))
        return true;
    // On a failed create the entry is emptied, so the controller does not count as locked here.
    entry = YLMCOMMON::shared_ptr<YLMCOMMON::GlobalLock>();
    return false;
}

void UnlockController(const Common::shared_ptr<Core::Device>& device)
{
    if (!device)
        return;
    auto entry = YLMCOMMON::gControllerLockInstances.find(lockKey(device));
    if (entry != YLMCOMMON::gControllerLockInstances.end() && entry->second)
        entry->second = YLMCOMMON::shared_ptr<YLMCOMMON::GlobalLock>();
}

bool IsControllerLockedHere(const Common::shared_ptr<Core::Device>& device)
{
    if (!device)
        return false;
    auto entry = YLMCOMMON::gControllerLockInstances.find(lockKey(device));
    return entry != YLMCOMMON::gControllerLockInstances.end() && static_cast<bool>(entry->second);
}

bool IsControllerLockedElsewhere(const Common::shared_ptr<Core::Device>& device)
{
    if (!device || IsControllerLockedHere(device))
        return false;
    YLMCOMMON::GlobalLock probe(YLMCOMMON::gControllerLockPrefix + lockKey(device));
    // A temporary lock object only tries to open the named lock; success means it is counted as
    // locked elsewhere.
    return probe.Open();
}

void UnlockAllControllers()
{
    for (auto& entry : YLMCOMMON::gControllerLockInstances)
        if (entry.second)
            entry.second = YLMCOMMON::shared_ptr<YLMCOMMON::GlobalLock>();
}
