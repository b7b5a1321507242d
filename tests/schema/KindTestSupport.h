#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/ATACommand.h"
#include "commands/BmicCommand.h"
#include "commands/LogicalIOCommand.h"
#include "commands/NVMECommand.h"
#include "commands/SMPCommand.h"
#include "commands/ScsiCommand.h"
#include "sysmod/requests/TransportRoute.h"
#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationReturn.h"
#include "core/VisitorDevice.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/DeviceKind.h"

namespace SchemaTest {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// A device address record with the given fields set and every other field empty.
inline std::string addressRecord(const std::vector<std::pair<unsigned int, std::string> >& fields)
{
    std::vector<std::string> texts(27);
    for (const auto& field : fields)
        texts[field.first] = field.second;
    std::string record = texts[0];
    for (unsigned int index = 1; index < texts.size(); ++index)
        record += "\r\n" + texts[index];
    return record;
}

// The address record of a device the controller reaches: sysfs path, device number, address.
inline std::string deviceRecord(const std::string& path, const std::string& deviceNumber,
                                const std::string& address)
{
    return addressRecord({{3, path}, {19, deviceNumber}, {21, address}});
}

template <class Kind>
DevicePtr make(Kind* device)
{
    return DevicePtr(device);
}

// The top of a test tree. Children find their parent through its GetSharedThis, which hands
// out the tree's own pointer; unlike the module root it leaves the process-wide root
// numbering alone.
class TestRoot : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, TestRoot> {
public:
    explicit TestRoot(const DevicePtr* owner) : m_owner(owner) {}
    TestRoot(const TestRoot& other)
        : Common::CloneableInherit<Core::DeviceComposite, DevicePtr, TestRoot>(other), m_owner(nullptr)
    {
    }
    bool IsSameDevice(const Core::Device* other) override { return other == this; }
    DevicePtr GetSharedThis() override { return m_owner ? *m_owner : DevicePtr(); }
    std::string BuildKey() override { return "ROOT"; }
    Core::OperationReturn Accept(Core::VisitorDevice&) override
    {
        return Core::OperationReturn(
            Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }

private:
    const DevicePtr* m_owner;
};

// Declared before the devices of a test, so that it outlives them.
struct TestTree {
    TestTree() : root() { root = DevicePtr(new TestRoot(&root)); }
    DevicePtr root;
};

// Adds the device below the parent and hands it back for chaining.
inline DevicePtr add(const DevicePtr& parent, const DevicePtr& device)
{
    parent->AddDevice(device);
    return device;
}

inline std::vector<DevicePtr> children(const DevicePtr& device)
{
    std::vector<DevicePtr> list;
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd();
         ++child)
        list.push_back(*child);
    return list;
}

inline std::string uniqueId(const DevicePtr& device)
{
    return device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID);
}

// Identity tables. A pair row asks the found device about the existing one; a plain row asks
// one device of the test about each other device.
struct IdentityPair {
    const char* what;
    DevicePtr found;
    DevicePtr existing;
    bool same;
};

struct IdentityRow {
    const char* what;
    DevicePtr other;
    bool same;
};

template <std::size_t N>
void expectIdentities(const IdentityPair (&rows)[N])
{
    for (const IdentityPair& row : rows)
        EXPECT_EQ(row.same, row.found->IsSameDevice(row.existing.get())) << row.what;
}

template <std::size_t N>
void expectIdentities(const DevicePtr& device, const IdentityRow (&rows)[N])
{
    for (const IdentityRow& row : rows)
        EXPECT_EQ(row.same, device->IsSameDevice(row.other.get())) << row.what;
}

// A stand-in for the array kind: what the controller's child order looks at is its type.
class ArrayStub
    : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, ArrayStub> {
public:
    explicit ArrayStub(unsigned int number) : m_number(number)
    {
        Schema::publishType(*this, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    }
    bool IsSameDevice(const Core::Device* other) override
    {
        const ArrayStub* array = dynamic_cast<const ArrayStub*>(other);
        return array && array->m_number == m_number;
    }
    std::string BuildKey() override { return "array" + std::to_string(m_number); }
    Core::OperationReturn Accept(Core::VisitorDevice&) override
    {
        return Core::OperationReturn(
            Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }

private:
    unsigned int m_number;
};

// Records what reaches the command layer; every send answers the configured result. It is
// the installed route for its own lifetime.
class FakeRoute : public TransportRoute {
public:
    FakeRoute() : sent(), answer(true), m_installed(std::shared_ptr<TransportRoute>(this, [](TransportRoute*) {})) {}

    Completion sendBMIC(const ParsedDeviceAddress& address, Interface::SysMod::Command::BMICRequest&, CacheMode) override
    {
        return completion("BMIC", address);
    }
    Completion sendSCSI(const ParsedDeviceAddress& address, Interface::SysMod::Command::SCSIRequest&, CacheMode) override
    {
        return completion("SCSI", address);
    }
    Completion sendSMP(const ParsedDeviceAddress& address, Interface::SysMod::Command::SMPRequest&) override
    {
        return completion("SMP", address);
    }
    bool rescan(const ParsedDeviceAddress& address) override { return record("RESCAN", address); }
    Completion sendATA(const ParsedDeviceAddress& address, Interface::SysMod::Command::ATARequest&, CacheMode) override
    {
        return completion("ATA", address);
    }
    bool sendCSMI(const ParsedDeviceAddress& address, const unsigned char&) override { return record("CSMI", address); }
    Completion sendNVMe(const ParsedDeviceAddress& address, Interface::SysMod::Command::NVMERequest&) override
    {
        return completion("NVME", address);
    }
    Completion sendLogicalIO(const ParsedDeviceAddress& address, Interface::SysMod::Command::LogicalIORequest&) override
    {
        return completion("LOGICALIO", address);
    }

    std::vector<std::string> sent;
    bool answer;

private:
    bool record(const std::string& family, const ParsedDeviceAddress& address)
    {
        sent.push_back(family + " " + address.text());
        return answer;
    }
    Completion completion(const std::string& family, const ParsedDeviceAddress& address)
    {
        Completion status;
        status.delivered = record(family, address);
        return status;
    }

    ScopedTransportRoute m_installed;
};

// A command as it stands when made: the transports read only its request and cache flags, and
// hand them on.
template <class Command>
Command& blankCommand()
{
    static Command command;
    return command;
}

template <>
inline LogicalIOCommand& blankCommand<LogicalIOCommand>()
{
    static LogicalIOCommand command(false, nullptr, 0, 0, 0);
    return command;
}

} // namespace SchemaTest
