/*
 * Supplies a fake transport and tree helpers for diagnostic tests. ReplyRoute logs each BMIC or
 * SCSI command it is sent as one text line in sent. It answers from the per-opcode BMIC queue
 * first, then from the fixed BMIC map or the SCSI map keyed by opcode and third CDB byte, and
 * otherwise from a default failure. DumpFixture adds a controller under the tree root and
 * registers the type formatters. The free helpers read nodes through valueText, so names and keys
 * come back in its tagged form.
 */
#include "DumpTestSupport.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "operations/diagnostics/engine/TypeFormatters.h"
#include "structures/StructureRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace DumpTest {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;

// The controller and every logical or physical drive the fixture adds share this address record.
const std::string CONTROLLER_RECORD = SchemaTest::addressRecord({{4, "/dev/tciss/c0d0"}, {21, "CISS:0000000000000000"}});

// The reply's bytes into the buffer, as much as fits, and its statuses into the request; a
// fixed-format sense for a check condition.
template <typename Request>
bool answer(Request& request, const Reply& reply, void* data, std::uint32_t length)
{
    if (data != nullptr && !reply.bytes.empty())
        std::memcpy(data, reply.bytes.data(), std::min<std::size_t>(reply.bytes.size(), length));
    request.lowLevelStatus = reply.lowLevelStatus;
    request.commandStatus = reply.commandStatus;
    request.scsiStatus = reply.scsiStatus;
    // Builds a fixed-format sense only for status 2 and a sense buffer of at least 14 bytes. It
    // sets the response code, the sense key at byte 2, an additional length of 10 and ASC and ASCQ
    // at bytes 12 and 13.
    if (reply.scsiStatus == 2 && request.sense != nullptr && request.senseLength >= 14) {
        std::uint8_t* sense = static_cast<std::uint8_t*>(request.sense);
        sense[0] = 0x70;
        sense[2] = reply.senseKey;
        sense[7] = 10;
        sense[12] = reply.asc;
        sense[13] = reply.ascq;
    }
    return reply.lowLevelStatus == 0 && reply.scsiStatus == 0;
}

// Uppercase hex padded with zeros to the given number of digits: hex(0x201, 8) gives 00000201.
std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

} // namespace

// Only the bytes are set; the statuses keep Reply's defaults.
Reply replyOf(const Bytes& bytes)
{
    Reply reply;
    reply.bytes = bytes;
    return reply;
}

Reply failure(std::uint32_t lowLevelStatus, std::uint16_t commandStatus, std::uint8_t scsiStatus, std::uint8_t senseKey,
              std::uint8_t asc, std::uint8_t ascq)
{
    Reply reply;
    reply.lowLevelStatus = lowLevelStatus;
    reply.commandStatus = commandStatus;
    reply.scsiStatus = scsiStatus;
    reply.senseKey = senseKey;
    reply.asc = asc;
    reply.ascq = ascq;
    return reply;
}

// Reads the file named from the test data directory under fixtures/bytes with a .hex suffix. A
// parse error fails the current test but still returns whatever bytes were read.
Bytes fixture(const std::string& name)
{
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/fixtures/bytes/" + name + ".hex");
    const TestSupport::ByteFixture read = TestSupport::parseByteFixture(in);
    EXPECT_TRUE(read.ok()) << name << ": " << read.error;
    return read.bytes;
}

// Zero-filled buffer with each piece copied at its offset, and bytes past the size dropped.
// bytesAt(512, {{115, {0x08}}}) sets only byte 115.
Bytes bytesAt(std::size_t size, const std::map<std::size_t, Bytes>& at)
{
    Bytes bytes(size, 0);
    for (const auto& piece : at)
        for (std::size_t i = 0; i < piece.second.size() && piece.first + i < size; ++i)
            bytes[piece.first + i] = piece.second[i];
    return bytes;
}

// The no-op deleter leaves the route owned by its fixture, so the installed pointer must not be
// used after the route is gone.
ReplyRoute::ReplyRoute() : m_installed(std::shared_ptr<TransportRoute>(this, [](TransportRoute*) {})) {}

TransportRoute::Completion ReplyRoute::sendBMIC(const ParsedDeviceAddress&, Interface::SysMod::Command::BMICRequest& request,
                                                CacheMode)
{
    // Each BMIC line holds the opcode (2 digits), target (8), index (4) and the decimal data
    // length.
    sent.push_back("BMIC " + hex(request.opcode, 2) + " " + hex(request.target, 8) + " " + hex(request.index, 4) + " " +
                   std::to_string(request.dataLength));
    // Queued replies for an opcode are used one per call, before the fixed map is consulted.
    std::vector<Reply>& first = bmicFirst[request.opcode];
    if (!first.empty()) {
        const Reply reply = first.front();
        first.erase(first.begin());
        return routeAnswer(answer(request, reply, request.data, request.dataLength));
    }
    const auto found = bmic.find(request.opcode);
    if (found == bmic.end())
        return routeAnswer(answer(request, failure(0, 4), nullptr, 0));
    return routeAnswer(answer(request, found->second, request.data, request.dataLength));
}

TransportRoute::Completion ReplyRoute::sendSCSI(const ParsedDeviceAddress&, Interface::SysMod::Command::SCSIRequest& request,
                                                CacheMode)
{
    // Each SCSI line holds the whole CDB in hex, then the decimal data length.
    std::string cdb;
    for (std::uint8_t i = 0; i < request.cdbLength; ++i)
        cdb += hex(request.cdb[i], 2);
    sent.push_back("SCSI " + cdb + " " + std::to_string(request.dataLength));
    // A CDB of two bytes or fewer is looked up with page 0.
    const std::uint8_t page = request.cdbLength > 2 ? request.cdb[2] : 0;
    const auto found = scsi.find({request.cdb[0], page});
    if (found == scsi.end())
        return routeAnswer(answer(request, failure(0, 0, 2, 5, 0x24), nullptr, 0));
    return routeAnswer(answer(request, found->second, request.data, request.dataLength));
}

void prepareRegistry()
{
    Interface::CommandMod::initialize(false);
    registerDiagnosticTypeFormatters();
}

// The controller is added in the initializer list, before the body registers the formatters.
DumpFixture::DumpFixture(unsigned short maxLogical, unsigned short maxPhysical)
    : m_controller(SchemaTest::add(tree.root, SchemaTest::make(new Schema::ArrayController(
                                                  CONTROLLER_RECORD, 0, maxLogical, maxPhysical, "C0"))))
{
    prepareRegistry();
}

void DumpFixture::addLogicalDrive(unsigned short number)
{
    SchemaTest::add(m_controller, SchemaTest::make(new Schema::LogicalDrive(number, CONTROLLER_RECORD)));
}

void DumpFixture::addPhysicalDrive(unsigned short number)
{
    SchemaTest::add(m_controller, SchemaTest::make(new Schema::PhysicalDrive(CONTROLLER_RECORD, number, 0)));
}

// A diagnostic-data root holding an empty map, as the operation's own roots start.
NodePtr DumpFixture::newRoot()
{
    return NodePtr(new Core::AttributeComposite(Tree::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(Core::AttributeMap())));
}

// The name key's valueText form, such as c"NAME", or <absent>.
std::string name(const NodePtr& node)
{
    return key(node, Tree::ATTR_NAME_NAME);
}

// A null node gives an empty list.
std::vector<NodePtr> children(const NodePtr& node)
{
    std::vector<NodePtr> list;
    if (node)
        for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
            list.push_back(*child);
    return list;
}

// Fails the test and prints the tree unless the root has exactly one child; otherwise returns
// null.
NodePtr onlyStructure(const NodePtr& root)
{
    const std::vector<NodePtr> structures = children(root);
    EXPECT_EQ(1u, structures.size()) << DiagnosticTest::treeText(root);
    return structures.size() == 1 ? structures[0] : NodePtr();
}

// Matches a name held either as constant text or as a string.
NodePtr memberNamed(const NodePtr& structure, const std::string& memberName)
{
    for (const NodePtr& child : children(structure))
        if (name(child) == "c\"" + memberName + "\"" || name(child) == "\"" + memberName + "\"")
            return child;
    return NodePtr();
}

// Each child's subtree text with only trailing newlines removed, so a child's own children stay in
// the line after embedded newlines.
std::vector<std::string> entries(const NodePtr& member)
{
    std::vector<std::string> lines;
    for (const NodePtr& child : children(member)) {
        std::string line = DiagnosticTest::treeText(child);
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Gives <absent> for a null node, a value that is not a map, or a missing key.
std::string key(const NodePtr& node, const char* keyName)
{
    const Core::AttributeMap* map = node ? node->second.GetAs<Core::AttributeMap>() : nullptr;
    if (map == nullptr)
        return "<absent>";
    const Core::AttributeMap::const_iterator found = map->find(keyName);
    return found == map->end() ? "<absent>" : DiagnosticTest::valueText(found->second);
}

} // namespace DumpTest
