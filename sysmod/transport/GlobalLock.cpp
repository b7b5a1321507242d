/*
 * Wraps one named semaphore as a lock between processes, tracking whether it is open, held by this
 * object and owned by it; only an owner unlinks the name on destruction. Create or Open must
 * succeed before TryAcquire, IsLocked or Release touch the semaphore. Close posts any count still
 * held before closing, so destroying a holder frees the lock.
 */
#include "sysmod/transport/GlobalLock.h"

#include "sysmod/platform/Platform.h"

#include <fcntl.h>

#include <cerrno>

namespace YLMCOMMON {

namespace {

const mode_t MODE = 0644;

Platform::Semaphores& semaphores()
{
    return Platform::current().sems;
}

} // namespace

GlobalLock::GlobalLock(const std::string& name)
    : m_name(name), m_opened(false), m_owner(false), m_held(false), m_semaphore(nullptr)
{
}

GlobalLock::~GlobalLock()
{
    if (!m_opened)
        return;
    // An owner also removes the name; others only close their handle.
    if (m_owner)
        CloseAndUnlink(false);
    else
        Close();
}

bool GlobalLock::Create(bool take)
{
    if (m_opened)
        return true;
    m_held = false;
    // The exclusive create fails if the name already exists. Starting at 0 means this object holds
    // the lock at once, while 1 leaves it free.
    sem_t* semaphore = semaphores().open(m_name, O_CREAT | O_EXCL, MODE, take ? 0u : 1u);
    if (semaphore == nullptr)
        return false;
    m_semaphore = semaphore;
    m_opened = true;
    m_owner = true;
    m_held = take;
    return true;
}

bool GlobalLock::Open()
{
    if (m_opened)
        return true;
    m_held = false;
    sem_t* semaphore = semaphores().open(m_name, 0, 0, 0);
    if (semaphore == nullptr)
        return false;
    m_semaphore = semaphore;
    m_opened = true;
    return true;
}

bool GlobalLock::TryAcquire(bool takeOwnership)
{
    if (!m_opened || m_held)
        return m_held;
    if (semaphores().tryWait(m_semaphore) != 0)
        return false;
    m_held = true;
    if (takeOwnership)
        m_owner = true;
    return true;
}

bool GlobalLock::IsLocked()
{
    if (!m_opened)
        return m_held;
    if (m_held)
        return true;
    // A nonzero result is read as an error number, and only EAGAIN (count zero) means someone
    // holds it. On success the count just taken is posted back through Release.
    if (const int error = semaphores().tryWait(m_semaphore))
        return error == EAGAIN;
    m_held = true;
    Release(false);
    return false;
}

void GlobalLock::Release(bool dropOwnership)
{
    if (m_opened && m_held) {
        semaphores().post(m_semaphore);
        m_held = false;
    }
    if (m_owner && dropOwnership)
        m_owner = false;
}

void GlobalLock::Close()
{
    if (!m_opened)
        return;
    if (m_held)
        Release(false);
    semaphores().close(m_semaphore);
    m_opened = false;
}

void GlobalLock::CloseAndUnlink(bool force)
{
    Close();
    if (m_owner || force) {
        semaphores().unlink(m_name);
        m_owner = false;
    }
}

} // namespace YLMCOMMON
