#pragma once

#include "DiagnosticTreeText.h"

#include "commands/BmicCommand.h"
#include "commands/ScsiCommand.h"
#include "sysmod/requests/TransportRoute.h"
#include "tests/schema/RouteAnswer.h"
#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "tests/support/ByteFixture.h"
#include "tests/schema/KindTestSupport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The dumpers on hand-written replies: a route below the device kinds' transports answers each
// controller command by its opcode and each SCSI command by its operation code and page with
// the bytes of a fixture (or a failure), and records what was asked.
namespace DumpTest {

typedef Common::shared_ptr<Core::AttributeComposite> NodePtr;
typedef std::vector<std::uint8_t> Bytes;

struct Reply {
    Bytes bytes;
    std::uint32_t lowLevelStatus = 0;
    std::uint16_t commandStatus = 0;
    std::uint8_t scsiStatus = 0;
    std::uint8_t senseKey = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
};

// A reply of these bytes; a failure with these statuses.
Reply replyOf(const Bytes& bytes);
Reply failure(std::uint32_t lowLevelStatus, std::uint16_t commandStatus = 0, std::uint8_t scsiStatus = 0,
              std::uint8_t senseKey = 0, std::uint8_t asc = 0, std::uint8_t ascq = 0);

// The bytes of tests/fixtures/bytes/<name>.hex; a failed test when the file is not read whole.
Bytes fixture(const std::string& name);
// `size` zero bytes with the given bytes at their offsets.
Bytes bytesAt(std::size_t size, const std::map<std::size_t, Bytes>& at);

// Fills the structure registry and registers the diagnostic formatters, as start-up does.
void prepareRegistry();

class ReplyRoute : public RefusingRoute {
public:
    ReplyRoute();

    Completion sendBMIC(const ParsedDeviceAddress& address, Interface::SysMod::Command::BMICRequest& request,
                        CacheMode mode) override;
    Completion sendSCSI(const ParsedDeviceAddress& address, Interface::SysMod::Command::SCSIRequest& request,
                        CacheMode mode) override;

    std::map<std::uint8_t, Reply> bmic;                           // by opcode
    // Replies given, one per send and in order, before the opcode's reply above.
    std::map<std::uint8_t, std::vector<Reply>> bmicFirst;
    std::map<std::pair<std::uint8_t, std::uint8_t>, Reply> scsi;  // by operation code and CDB byte 2
    // "BMIC op target index length" and "SCSI cdb-bytes length", in order.
    std::vector<std::string> sent;

private:
    ScopedTransportRoute m_installed;
};

// A controller below a test root, with logical and physical drives below it as a test adds them,
// and the route that answers its commands.
class DumpFixture : public ::testing::Test {
public:
    explicit DumpFixture(unsigned short maxLogical = 32, unsigned short maxPhysical = 128);

    Schema::ArrayController& controller() { return dynamic_cast<Schema::ArrayController&>(*m_controller); }
    SchemaTest::DevicePtr controllerDevice() { return m_controller; }
    BMICDevice& bmic() { return controller(); }
    void addLogicalDrive(unsigned short number);
    void addPhysicalDrive(unsigned short number);
    // A new, empty diagnostic root to dump into.
    NodePtr newRoot();

    SchemaTest::TestTree tree;
    ReplyRoute route;

private:
    SchemaTest::DevicePtr m_controller;
};

// Queries of a dumped tree.
std::string name(const NodePtr& node);
std::vector<NodePtr> children(const NodePtr& node);
// The one structure the root holds (a failed test and an empty pointer unless there is exactly one).
NodePtr onlyStructure(const NodePtr& root);
// The child named so (ATTR_NAME_NAME), or an empty pointer.
NodePtr memberNamed(const NodePtr& structure, const std::string& memberName);
// One line per bit or index node below the member: its map as the tree text writes it.
std::vector<std::string> entries(const NodePtr& member);
// A key of a node's map as the tree text writes its value; "<absent>" when the map lacks it.
std::string key(const NodePtr& node, const char* keyName);

} // namespace DumpTest
