/*
 * Checks that the tree lock keeps device operations and re-enumeration of one tree from
 * overlapping, and that a tree and its copy, refreshed and re-enumerated on two threads at once,
 * both finish. The fixture registers controller and drive discovery with three drives, plus a
 * drive write operation that counts its runs in m_runs. It then re-enumerates once and keeps the
 * controller and its first drive for the tests.
 */
#include "common/ScopedMutexLock.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Test;
using Core::DeviceOperation;

// Two threads share one tree: each takes the tree lock through the device operations,
// and the process-wide re-enumeration lock is taken first by every re-enumeration.
class TreeLockTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        enableControllerWithDrives(3);
        m_counter = enable<Drive>("OPERATION_COUNT", DeviceOperation::TYPE_WRITE,
                DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
        m_counter->m_body = [this](Core::Device&) {
            ++m_runs; // guarded by the tree lock that PerformOperation holds
            return Core::OperationReturn();
        };
        Core::Device::ReenumeratePredicate everything;
        // The controller and its three drives exist only after this first re-enumeration, so
        // m_controller and m_drive are read afterwards; child would return empty pointers before
        // it.
        m_root->Reenumerate(everything);
        m_controller = child(*m_root, 0);
        m_drive = child(*m_controller, 0);
    }

    Common::shared_ptr<ScriptedOperation> m_counter;
    Common::shared_ptr<Core::Device> m_controller;
    Common::shared_ptr<Core::Device> m_drive;
    int m_runs = 0;
};

TEST_F(TreeLockTest, OperationsAndReenumerationsOfOneTreeNeverOverlap)
{
    const int rounds = 50;
    Core::Device& root = *m_root;
    Drive& drive = dynamic_cast<Drive&>(*m_drive);
    std::thread reenumerating([&root]() {
        for (int i = 0; i < rounds; ++i) {
            // Returns false from MarkChildrenDeleted for every device, unlike the default
            // predicate used in SetUp.
            class KeepEverything : public Core::Device::ReenumeratePredicate {
            public:
                bool MarkChildrenDeleted(Common::shared_ptr<Core::Device>&) override { return false; }
            } keep;
            root.Reenumerate(keep);
        }
    });
    std::thread performing([&drive, this]() {
        for (int i = 0; i < rounds; ++i) {
            // Shared pointers count without atomics: a caller copies one only under the
            // lock of the tree that holds it.
            Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> lock(
                drive.TreeMutex());
            Common::shared_ptr<Core::DeviceOperation> operation = drive.GetOperation("OPERATION_COUNT");
            // A lookup that comes back empty skips the run, which leaves m_runs short of rounds
            // and fails the count check.
            if (operation)
                drive.PerformOperation(operation);
        }
    });
    reenumerating.join();
    performing.join();
    // Each of the 50 rounds performs the count exactly once under the tree lock, so any other
    // total means a run was skipped or an increment was lost.
    EXPECT_EQ(rounds, m_runs);
    EXPECT_EQ(3u, childKeys(*m_controller).size());
}

TEST_F(TreeLockTest, RefreshAndReenumerateOfTwoTreesTakeTheLocksInOneOrder)
{
    Common::shared_ptr<Core::Device> copyHolder = device(new Holder());
    // The copy gets a holder of its own, like the fixture's root, so it too sits under a parent
    // when it is re-enumerated.
    copyHolder->AddDevice(Core::Device::CloneTree(*m_root));
    Common::shared_ptr<Core::Device> copy = child(*copyHolder, 0);
    Core::Device& original = *m_root;
    Core::Device& copied = *copy;
    const int rounds = 30;
    std::thread first([&original]() {
        for (int i = 0; i < rounds; ++i) {
            // Refresh and Reset on the original run while the other thread re-enumerates the copy;
            // both threads take locks of both trees' kinds, so the test completes only if they
            // never wait on each other in a cycle.
            original.Refresh();
            original.Reset();
        }
    });
    std::thread second([&copied]() {
        for (int i = 0; i < rounds; ++i) {
            Core::Device::ReenumeratePredicate everything;
            copied.Reenumerate(everything);
        }
    });
    first.join();
    second.join();
    // After the last Reset the original root has no children, while the copy's controller still
    // holds its three drives.
    EXPECT_TRUE(childKeys(*m_root).empty());
    EXPECT_EQ(3u, childKeys(*child(*copy, 0)).size());
}
