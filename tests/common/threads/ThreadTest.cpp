/*
 * Checks the thread helpers. startThread runs a Threadable's body and then its onFinish, and
 * joinThread waits and empties the handle cell. detachThread empties the cell while the thread
 * keeps running, and spawnThread runs a body with no handle.
 */
#include "common/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace Common::Synchronization;

class Recorder : public Threadable {
public:
    void operator()() override { m_steps += "body;"; }
    void onFinish() override
    {
        m_steps += "finish;";
        m_done = true;
    }

    std::string m_steps;
    std::atomic<bool> m_done{false};
};

TEST(Threads, StartRunsTheBodyThenOnFinishAndJoinEmptiesTheCell)
{
    Recorder body;
    ThreadHandle handle = nullptr;
    EXPECT_EQ(0, startThread(handle, &body));
    EXPECT_NE(nullptr, handle);
    joinThread(handle);
    EXPECT_EQ(nullptr, handle);
    // m_steps is a plain string written by the thread, and it is read only after the join has
    // finished.
    EXPECT_EQ("body;finish;", body.m_steps);

    // Joining or detaching a cell that is already empty leaves it empty.
    joinThread(handle);
    detachThread(handle);
    EXPECT_EQ(nullptr, handle);
}

TEST(Threads, DetachEmptiesTheCellAndTheThreadStillRuns)
{
    Recorder body;
    ThreadHandle handle = nullptr;
    ASSERT_EQ(0, startThread(handle, &body));
    detachThread(handle);
    EXPECT_EQ(nullptr, handle);
    // Waiting for onFinish keeps the stack Recorder alive until the detached thread has stopped
    // touching it.
    while (!body.m_done.load())
        std::this_thread::yield();
}

TEST(Threads, SpawnRunsTheBody)
{
    Recorder body;
    ASSERT_EQ(0, spawnThread(&body));
    while (!body.m_done.load())
        std::this_thread::yield();
}

} // namespace
