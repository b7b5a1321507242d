#include "common/ScopedMutexLock.h"
#include "operations/control/WriteStorageReenumerate.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

#include <thread>

// A caller re-enumerates a controller through the storage re-enumeration while it holds the
// tree's lock, as callers of the device tree do around an operation; meanwhile another thread
// re-enumerates the whole tree and so holds the process-wide re-enumeration lock while it waits
// for the tree. Neither may wait for the other's lock holding its own.

using namespace Test;
using Core::DeviceOperation;

namespace {

class StorageReenumerateThreads : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        enableControllerWithDrives(3);
        Core::Device::ReenumeratePredicate everything;
        m_root->Reenumerate(everything);
        m_controller = child(*m_root, 0);
    }

    Common::shared_ptr<Core::Device> m_controller;
};

TEST_F(StorageReenumerateThreads, AnOperationThatReenumeratesNeverDeadlocksADiscovery)
{
    const int rounds = 40;
    Core::Device& root = *m_root;
    Controller& controller = dynamic_cast<Controller&>(*m_controller);
    std::thread discovering([&root]() {
        for (int i = 0; i < rounds; ++i) {
            Core::Device::ReenumeratePredicate everything;
            root.Reenumerate(everything);
        }
    });
    int succeeded = 0;
    std::thread performing([&controller, &succeeded]() {
        const Common::shared_ptr<DeviceOperation> operation(new Operations::WriteStorageReenumerate());
        for (int i = 0; i < rounds; ++i) {
            Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> lock(
                controller.TreeMutex());
            if (controller.PerformOperation(operation).IsSuccess())
                ++succeeded;
        }
    });
    discovering.join();
    performing.join();
    EXPECT_EQ(rounds, succeeded);
    EXPECT_EQ(3u, childKeys(*m_controller).size());
}

} // namespace
