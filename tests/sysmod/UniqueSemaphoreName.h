#pragma once

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <string>

// A semaphore name no other test run uses; the semaphore is unlinked when the name goes.
class UniqueSemaphoreName {
public:
    UniqueSemaphoreName()
        : m_name("qvtest." + std::to_string(getpid()) + "." + std::to_string(next()))
    {
    }
    ~UniqueSemaphoreName() { sem_unlink(slashed().c_str()); }

    const char* get() const { return m_name.c_str(); }
    std::string slashed() const { return "/" + m_name; }

    // Whether the semaphore is present, without creating it.
    bool present() const
    {
        sem_t* handle = sem_open(slashed().c_str(), 0);
        if (handle == SEM_FAILED)
            return false;
        sem_close(handle);
        return true;
    }

private:
    static unsigned next()
    {
        static std::atomic<unsigned> counter(0);
        return counter++;
    }

    std::string m_name;
};
