/*
 * Keeps heap-allocated thread handle cells so that their threads can be joined or detached
 * together. Entries match by thread identity through pthread_equal, and the destructor detaches
 * and frees whatever cells remain.
 */
#include "common/ThreadList.h"

namespace Common {
namespace Synchronization {

namespace {

bool sameThread(const ThreadHandle* a, const ThreadHandle* b)
{
    // An empty cell matches nothing, so remove never unlinks cells that hold no thread.
    return *a && *b && pthread_equal(**a, **b);
}

} // namespace

ThreadList::ThreadList()
{
}

ThreadList::~ThreadList()
{
    for (ThreadHandle* cell : m_cells) {
        detachThread(*cell);
        delete cell;
    }
}

void ThreadList::add(ThreadHandle* cell)
{
    remove(cell);
    // A cell listed twice would be freed twice.
    for (auto entry = m_cells.begin(); entry != m_cells.end();)
        entry = *entry == cell ? m_cells.erase(entry) : ++entry;
    m_cells.push_back(cell);
}

void ThreadList::remove(ThreadHandle* cell)
{
    for (auto entry = m_cells.begin(); entry != m_cells.end();)
        entry = sameThread(*entry, cell) ? m_cells.erase(entry) : ++entry;
}

void ThreadList::joinAll()
{
    for (ThreadHandle* cell : m_cells)
        joinThread(*cell);
}

void ThreadList::clear()
{
    m_cells.clear();
}

} // namespace Synchronization
} // namespace Common
