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
        // Whether the list detached the thread while it waited, as the thread itself sees it.
        pthread_attr_t attributes;
        int state = PTHREAD_CREATE_JOINABLE;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getdetachstate(&attributes, &state);
            pthread_attr_destroy(&attributes);
        }
        if (state == PTHREAD_CREATE_DETACHED)
            ++m_detached;
    }
    // The last touch of the body, so a test may let it go once the count is reached.
    void onFinish() override { ++m_finished; }

    std::atomic<bool> m_open{false};
    std::atomic<int> m_started{0};
    std::atomic<int> m_detached{0};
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

// The destructor neither waits for the threads nor leaves them joinable: each finds itself
// detached when it is let go.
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
    EXPECT_EQ(0, gate.m_finished.load());
    gate.m_open = true;
    while (gate.m_finished.load() < 2)
        std::this_thread::yield();
    EXPECT_EQ(2, gate.m_detached.load());
}

// Joining or clearing an empty list does nothing; a cell listed twice is joined once and stays
// the list's, freed once by the destructor (a second free would be a sanitizer report).
TEST(ThreadList, EmptyListJoinsNothingAndACellListedTwiceIsJoinedOnce)
{
    ThreadList list;
    list.joinAll();
    list.clear();
    Gate gate;
    gate.m_open = true;
    ThreadHandle* cell = startedCell(gate);
    list.add(cell);
    list.add(cell);
    list.joinAll();
    EXPECT_EQ(nullptr, *cell);
    EXPECT_EQ(1, gate.m_finished.load());
    EXPECT_EQ(0, gate.m_detached.load());
    list.joinAll();
    EXPECT_EQ(nullptr, *cell);
}

} // namespace
