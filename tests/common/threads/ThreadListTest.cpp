#include "common/ThreadList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace Common::Synchronization;

// Runs until released, so a test decides when each thread may end.
class Gate : public Threadable {
public:
    void operator()() override
    {
        ++m_started;
        while (!m_open.load())
            std::this_thread::yield();
    }
    // The last touch of the body, so a test may let it go once the count is reached.
    void onFinish() override { ++m_finished; }

    std::atomic<bool> m_open{false};
    std::atomic<int> m_started{0};
    std::atomic<int> m_finished{0};
};

ThreadHandle* startedCell(Gate& gate)
{
    ThreadHandle* cell = new ThreadHandle(nullptr);
    EXPECT_EQ(0, startThread(*cell, &gate));
    return cell;
}

TEST(ThreadList, JoinAllWaitsForEveryThreadAndEmptiesTheCells)
{
    Gate gate;
    ThreadList list;
    ThreadHandle* cells[3];
    for (ThreadHandle*& cell : cells) {
        cell = startedCell(gate);
        list.add(cell);
    }
    gate.m_open = true;
    list.joinAll();
    EXPECT_EQ(3, gate.m_finished.load());
    for (ThreadHandle* cell : cells)
        EXPECT_EQ(nullptr, *cell);
    // The destructor frees the three cells and has nothing to detach.
}

TEST(ThreadList, AddReplacesAnEntryForTheSameThread)
{
    Gate gate;
    ThreadHandle* cell = startedCell(gate);
    ThreadHandle* alias = new ThreadHandle(new pthread_t(**cell));
    {
        ThreadList list;
        list.add(cell);
        list.add(alias);
        list.add(alias);
        gate.m_open = true;
        list.joinAll();
        EXPECT_EQ(nullptr, *alias);
        // Only the alias was listed, so the original cell still holds its handle.
        EXPECT_NE(nullptr, *cell);
        list.clear();
        delete alias;
    }
    delete *cell;
    delete cell;
}

TEST(ThreadList, RemoveNeedsAHandleOnBothSides)
{
    Gate gate;
    ThreadHandle* cell = startedCell(gate);
    ThreadHandle empty = nullptr;
    {
        ThreadList list;
        list.add(cell);
        list.remove(&empty);
        gate.m_open = true;
        list.joinAll();
        EXPECT_EQ(nullptr, *cell);
        list.clear();
    }
    delete cell;
}

TEST(ThreadList, RemoveUnlinksWithoutTouchingTheCell)
{
    Gate gate;
    ThreadHandle* cell = startedCell(gate);
    {
        ThreadList list;
        list.add(cell);
        list.remove(cell);
    }
    EXPECT_NE(nullptr, *cell);
    gate.m_open = true;
    joinThread(*cell);
    delete cell;
}

TEST(ThreadList, DestructorDetachesWhatIsStillRunning)
{
    Gate gate;
    {
        ThreadList list;
        list.add(startedCell(gate));
        list.add(startedCell(gate));
        while (gate.m_started.load() < 2)
            std::this_thread::yield();
    }
    gate.m_open = true;
    while (gate.m_finished.load() < 2)
        std::this_thread::yield();
}

TEST(ThreadList, EmptyListJoinsAndClearsNothing)
{
    ThreadList list;
    list.joinAll();
    list.clear();
    ThreadHandle* cell = new ThreadHandle(nullptr);
    list.add(cell);
    list.add(cell);
    list.joinAll();
    // The cell is listed once, so the destructor frees it once.
}

} // namespace
