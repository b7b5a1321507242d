#pragma once

#include "common/List.h"
#include "common/Thread.h"

namespace Common {
namespace Synchronization {

// Handle cells of threads that are joined or detached together. The cells are
// heap-allocated by the caller; the list frees those it still holds when destroyed.
class ThreadList {
public:
    ThreadList();
    ~ThreadList();

    // Replaces any entry for the same thread; one entry per thread and per cell.
    void add(ThreadHandle* cell);
    // Unlinks the entries whose cell holds the same thread; the cells are untouched.
    void remove(ThreadHandle* cell);
    void joinAll();
    // Unlinks every entry; the cells are the caller's again.
    void clear();

private:
    ThreadList(const ThreadList&) = delete;
    ThreadList& operator=(const ThreadList&) = delete;

    Common::list<ThreadHandle*> m_cells;
};

} // namespace Synchronization
} // namespace Common
