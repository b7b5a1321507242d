#pragma once

#include <pthread.h>

// Threads started through a handle cell: a caller-owned pointer to a heap-allocated
// thread identifier, null while no thread is attached. Starting fills the cell, joining
// or detaching empties it, so a second join or detach is harmless.
namespace Common {
namespace Synchronization {

typedef pthread_t* ThreadHandle;

class Threadable {
public:
    virtual ~Threadable() = default;
    virtual void operator()() = 0;
    virtual void onFinish() {}
};

void* threadEntry(void* arg);

// Returns the pthread_create result; the cell stays null when no thread was started.
int startThread(ThreadHandle& handle, Threadable* body);
// Starts a detached thread: it can be neither joined nor detached afterwards.
int spawnThread(Threadable* body);
void joinThread(ThreadHandle& handle);
void detachThread(ThreadHandle& handle);

} // namespace Synchronization
} // namespace Common
