/*
 * Test drive and discovery for the poller tests. A mutex-guarded static set of drive indexes plays
 * the hardware: tests show and hide indexes, and DiscoverTestDrives, run on a ModRoot, adds a
 * TestDrive child for each index present at that moment. TestDrive matches other drives by index,
 * keys itself below its parent, and answers every visitor with the not-reachable status.
 */
#pragma once

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistry.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/ModRoot.h"
#include "schema/Visitors.h"

#include <mutex>
#include <set>
#include <string>

namespace FrameworkTest {

// A drive below the module root, known by its index.
class TestDrive
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, TestDrive>,
      public DeviceOperationRegistry<TestDrive> {
public:
    // The type attribute marks a test drive, and the index attribute holds the number as decimal
    // text.
    explicit TestDrive(unsigned index) : m_index(index)
    {
        SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                                     std::string("ATTR_VALUE_TYPE_TEST_DRIVE")));
        SetAttribute(Core::Attribute("ATTR_NAME_INDEX", std::to_string(index)));
    }

    // Only another TestDrive with the same index counts as the same device; any other kind
    // compares unequal.
    bool IsSameDevice(const Core::Device* other) override
    {
        const TestDrive* drive = dynamic_cast<const TestDrive*>(other);
        return drive != nullptr && drive->m_index == m_index;
    }
    std::string BuildKey() override
    {
        // Below a parent with key K, drive 3 gets "K,TD:3"; with no parent the key is ",TD:3".
        return (HasParent() ? GetParent()->GetKey() : std::string()) + ",TD:" + std::to_string(m_index);
    }
    Core::OperationReturn Accept(Core::VisitorDevice&) override
    {
        // No visitor is served, so any operation run on a drive gets the not-reachable status.
        return Core::OperationReturn(
            Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }

private:
    unsigned m_index;
};

// The drives the "hardware" shows; read by the discovery on whichever thread polls.
class Hardware {
public:
    static void show(unsigned index)
    {
        // Locking is needed because the poller reads the set on its own thread while the test
        // thread changes it.
        std::lock_guard<std::mutex> held(lock());
        drives().insert(index);
    }
    static void hide(unsigned index)
    {
        std::lock_guard<std::mutex> held(lock());
        drives().erase(index);
    }
    // Returns a copy taken under the lock, so the caller can iterate without holding it.
    static std::set<unsigned> present()
    {
        std::lock_guard<std::mutex> held(lock());
        return drives();
    }

private:
    // Function-local statics are built on first use, so the order of static initialisation across
    // files does not matter.
    static std::mutex& lock()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::set<unsigned>& drives()
    {
        static std::set<unsigned> shown;
        return shown;
    }
};

// Discovers the drives the hardware shows below the module root.
class DiscoverTestDrives : public Schema::VisitorModRoot, public Core::DeviceOperation {
public:
    DiscoverTestDrives() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ModRoot& root) override
    {
        // Takes a snapshot of the indexes shown now and adds a new TestDrive for each one.
        for (unsigned index : Hardware::present())
            root.AddDevice(Common::shared_ptr<Core::Device>(new TestDrive(index)));
        return Core::OperationReturn();
    }
    std::string pNameImpl() const override { return "OPERATION_DISCOVER_TEST_DRIVES"; }
    int pTypeImpl() const override { return 2; }
};

} // namespace FrameworkTest
