#include "common/Thread.h"

namespace Common {
namespace Synchronization {

void* threadEntry(void* arg)
{
    Threadable* body = static_cast<Threadable*>(arg);
    (*body)();
    body->onFinish();
    return nullptr;
}

int startThread(ThreadHandle& handle, Threadable* body)
{
    handle = new pthread_t;
    const int result = pthread_create(handle, nullptr, threadEntry, body);
    if (result != 0) {
        // An identifier of no thread must never reach pthread_join or pthread_detach.
        delete handle;
        handle = nullptr;
    }
    return result;
}

int spawnThread(Threadable* body)
{
    pthread_t thread;
    const int result = pthread_create(&thread, nullptr, threadEntry, body);
    // Nobody can join it, so its resources go back to the system when it ends.
    if (result == 0)
        pthread_detach(thread);
    return result;
}

void joinThread(ThreadHandle& handle)
{
    if (handle) {
        pthread_join(*handle, nullptr);
        delete handle;
    }
    handle = nullptr;
}

void detachThread(ThreadHandle& handle)
{
    if (handle) {
        pthread_detach(*handle);
        delete handle;
    }
    handle = nullptr;
}

} // namespace Synchronization
} // namespace Common
