/*
 * Builds controller replies byte by byte and serves them to the operations under test. A Reply is
 * a zero-filled buffer that helpers fill at the offsets in the Config, Status and Drive tables.
 * ScriptedController answers each BMIC send from those replies, chosen by opcode and by index or
 * target. It also keeps a log of sends, cache modes and outgoing data for the tests to check. Tree
 * builds a controller, arrays, logical drives and physical drives under a test root, with drive
 * bitmaps sized from the controller's maxima.
 */
#pragma once

#include "sysmod/requests/TransportRoute.h"
#include "tests/schema/RouteAnswer.h"
#include "commands/BmicCommand.h"
#include "common/CopyPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "structures/payloads/IdentifyControllerPayload.h"
#include "tests/schema/KindTestSupport.h"
#include "tests/schema/LogicalDriveTestSupport.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Hand-written controller replies for the array and logical-drive operations, a controller that
// answers its commands from them, and the trees the operations work on.
namespace ArraysTest {

typedef std::vector<std::uint8_t> Bytes;
using SchemaTest::DevicePtr;

// A reply written member by member at the offsets the layouts give: numbers least significant
// byte first, everything else zero.
class Reply {
public:
    // Every byte starts at zero, so any member a test does not write reads as zero.
    explicit Reply(std::size_t size) : bytes(size, 0) {}

    // Writes `width` bytes least significant first; le(0, 0x1234, 2) gives 0x34 at 0 and 0x12 at
    // 1. Bytes that would fall past the end are dropped without error, so a write near the end is
    // cut short.
    Reply& le(std::size_t offset, std::uint64_t value, unsigned width)
    {
        for (unsigned i = 0; i < width && offset + i < bytes.size(); ++i)
            bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }
    Reply& byte(std::size_t offset, std::uint8_t value) { return le(offset, value, 1); }
    // Drive d of a bitmap at `offset`.
    Reply& drive(std::size_t offset, unsigned d)
    {
        if (offset + d / 8 < bytes.size())
            bytes[offset + d / 8] = static_cast<std::uint8_t>(bytes[offset + d / 8] | 1u << (d % 8));
        return *this;
    }
    // Copies the characters with no terminator and stops at the end of the reply.
    Reply& text(std::size_t offset, const std::string& value)
    {
        for (std::size_t i = 0; i < value.size() && offset + i < bytes.size(); ++i)
            bytes[offset + i] = static_cast<std::uint8_t>(value[i]);
        return *this;
    }

    Bytes bytes;
};

// Offsets of the members the tests write.
namespace Config {
// Byte offsets into a configuration reply of SIZE bytes; the helpers below write at them.
const std::size_t SIGNATURE = 0, DISTRIBUTION = 6, ASSIGNED = 10, FAULT_TOLERANCE = 12, FT_DRIVES = 14, BIG_BLOCKS = 16,
                  BLOCK_SIZE = 24, MORE_UNIT_FLAGS = 26, PARITY_GROUPS = 29, CYLINDERS = 30, HEADS = 32, SECTORS = 44,
                  DATA_MAP_SMALL = 46, STRIPE = 50, SPARE_MAP_SMALL = 52, CONFIGURATION_FLAGS = 57, OTHER_SIGNATURE = 58,
                  DATA_OFFSET = 66, PARITY_MODE = 71, PARITY_SHIFT = 72, BIOS_FLAGS = 73, BLOCKS_ON_VOLUME = 74,
                  BLOCKS_PER_DRIVE = 78, PROPERTY = 87, ALIGNMENT = 88, BACKUP_TIME = 89, DATA_MAP = 98, SPARE_MAP = 114,
                  DRIVE_MIX = 131, EXTENDED_OFFSET = 234, EXTENDED_BLOCKS = 242, DATA_MAP_OFFSET = 250,
                  SPARE_MAP_OFFSET = 252, TOTAL_LENGTH = 256, FIXED_LENGTH = 264, CACHE_BITS = 268, CACHE_OTHER = 271,
                  CACHE_ALGORITHM = 273, CACHE_POLICY = 274, CACHE_LINE = 275, SIZE = 1024;
}
namespace Status {
// Byte offsets into a status reply of SIZE bytes.
const std::size_t UNIT_STATUS = 0, BLOCKS_LEFT = 421, SPARE_STATUS = 498, MEDIA_EXCHANGED = 535, EXPAND_FAILURE = 537,
                  UNIT_FLAGS = 538, FAILED_MAP = 539, REBUILDING_MAP = 811, ACTIVE_SPARES = 827, BIG_REBUILDING = 987,
                  BIG_BLOCKS_LEFT = 988, EXTENDED_REBUILDING = 1002, FAILED_MAP_OFFSET = 1004,
                  REBUILDING_MAP_OFFSET = 1006, ACTIVE_SPARES_OFFSET = 1008, PERCENT_OFFSET = 1016, TOTAL_LENGTH = 1020,
                  ENCRYPTION = 1026, CABLING = 1027, FIXED_LENGTH = 1044, ADDITIONAL_ENCRYPTION = 1051, SIZE = 1536;
}
namespace Drive {
// Byte offsets into a drive identify reply of SIZE bytes.
const std::size_t BLOCK_SIZE = 2, TOTAL = 4, RESERVED = 8, DEVICE_FLAGS = 103, DEVICE_TYPE = 120, BIG_TOTAL = 122,
                  EXTRA_FLAGS = 1222, EXPONENT = 1795, SIZE = 2560;
}

// A configuration of `drives` data drives (numbers given), 512-byte blocks and the placement.
inline Reply configuration(std::initializer_list<unsigned> data, std::uint64_t offset = 0, std::uint64_t perDrive = 1000)
{
    Reply r(Config::SIZE);
    // ASSIGNED gets the count of data drives: configuration({0, 1}) writes 2 there, and the loop
    // below sets byte 98 to 0x03.
    r.le(Config::ASSIGNED, data.size(), 2).le(Config::DATA_OFFSET, offset, 4).le(Config::BLOCKS_PER_DRIVE, perDrive, 4);
    // A fixed length that covers the whole reply, so no member of it lies past the fixed part.
    r.le(Config::FIXED_LENGTH, Config::SIZE, 4);
    for (unsigned d : data)
        r.drive(Config::DATA_MAP, d);
    return r;
}

inline Reply status(std::uint8_t code = 0)
{
    Reply r(Status::SIZE);
    // The two rebuild fields are set to all ones and everything else except the unit status stays
    // zero.
    r.byte(Status::UNIT_STATUS, code).byte(Status::BIG_REBUILDING, 0xFF).le(Status::EXTENDED_REBUILDING, 0xFFFF, 2);
    r.le(Status::FIXED_LENGTH, Status::SIZE, 4);
    return r;
}

// An identify reply of a present disk drive.
inline Reply driveIdentity(std::uint64_t blocks, std::uint16_t blockSize = 512, std::uint8_t exponent = 0)
{
    Reply r(Drive::SIZE);
    // The 32-bit total saturates and the 64-bit total carries the full count: 5,000,000,000 blocks
    // give TOTAL 0xFFFFFFFF and BIG_TOTAL 5,000,000,000.
    r.le(Drive::BLOCK_SIZE, blockSize, 2).le(Drive::TOTAL, blocks > 0xFFFFFFFFu ? 0xFFFFFFFFu : blocks, 4);
    r.le(Drive::BIG_TOTAL, blocks, 8).le(Drive::RESERVED, 320, 4).byte(Drive::DEVICE_FLAGS, 1).byte(Drive::DEVICE_TYPE, 2);
    r.byte(Drive::EXPONENT, exponent);
    return r;
}

// A controller whose commands are answered from replies set per opcode, and per opcode and
// index (or target): an opcode without a reply is refused with command status 4. Every send
// is noted as "<opcode>:<index>" in hexadecimal and decimal, data out is kept.
class ScriptedController : public RefusingRoute {
public:
    // The shared pointer's deleter does nothing, so the scoped route never deletes this
    // controller; its lifetime stays with whoever declared it.
    ScriptedController() : m_installed(std::shared_ptr<TransportRoute>(this, [](TransportRoute*) {})) {}

    void answer(std::uint8_t opcode, const Reply& reply) { m_any[opcode] = reply.bytes; }
    void answer(std::uint8_t opcode, std::uint32_t index, const Reply& reply) { m_each[{opcode, index}] = reply.bytes; }
    // A command status for an opcode (and index), in place of its reply.
    void refuse(std::uint8_t opcode, std::uint32_t index, std::uint16_t commandStatus = 4)
    {
        m_refused[{opcode, index}] = commandStatus;
    }
    // Which key an opcode's replies are chosen by: the index (the default) or the target.
    void byTarget(std::uint8_t opcode) { m_byTarget.insert(opcode); }

    Completion sendBMIC(const ParsedDeviceAddress&, Interface::SysMod::Command::BMICRequest& request, CacheMode mode) override
    {
        // Opcodes registered with byTarget are keyed by the request's target, all others by its
        // index. The same key is used for the log, for refusals and for replies.
        const std::uint32_t key = m_byTarget.count(request.opcode) ? request.target : request.index;
        char name[32];
        // Opcode 0xC1 with key 65539 is logged as "C1:65539".
        std::snprintf(name, sizeof name, "%02X:%u", request.opcode, key);
        sends.push_back(name);
        bypassed.push_back(mode == CacheMode::BYPASS);
        // Only outgoing sends with a buffer are kept, so `written` can hold fewer entries than
        // `sends`.
        if (request.direction == Interface::SysMod::Command::DIRECTION_OUT && request.data != nullptr)
            written.push_back(Bytes(static_cast<std::uint8_t*>(request.data),
                                    static_cast<std::uint8_t*>(request.data) + request.dataLength));
        // A refusal is looked up after the send is logged, so a refused send still shows in
        // `sends`, `bypassed` and `written`. It wins over any reply for the same key.
        const auto refused = m_refused.find({request.opcode, key});
        if (refused != m_refused.end()) {
            request.commandStatus = refused->second;
            return routeAnswer(true);
        }
        const Bytes* reply = find(request.opcode, key);
        if (request.direction == Interface::SysMod::Command::DIRECTION_IN) {
            // An incoming send with no reply at its key or opcode is refused with status 4. An
            // outgoing send with no reply still succeeds.
            if (reply == nullptr) {
                request.commandStatus = 4;
                return routeAnswer(true);
            }
            // Copies at most the shorter of reply and buffer. A longer buffer keeps whatever it
            // held past the reply's end.
            if (request.data != nullptr)
                std::memcpy(request.data, reply->data(), std::min<std::size_t>(reply->size(), request.dataLength));
        }
        return routeAnswer(true);
    }

    // The sends of one opcode, in order.
    std::vector<std::string> sendsOf(std::uint8_t opcode) const
    {
        // Three characters and the terminator, "C1:" for 0xC1; matching only the first three
        // characters separates opcodes.
        char prefix[4];
        std::snprintf(prefix, sizeof prefix, "%02X:", opcode);
        std::vector<std::string> found;
        for (const std::string& send : sends)
            if (send.compare(0, 3, prefix) == 0)
                found.push_back(send);
        return found;
    }

    // One entry per send in send order; `bypassed` runs in step with it, while `written` holds
    // only the outgoing data.
    std::vector<std::string> sends;
    std::vector<bool> bypassed;
    std::vector<Bytes> written;

private:
    // A reply set for the exact opcode and key wins over one set for the whole opcode.
    const Bytes* find(std::uint8_t opcode, std::uint32_t key) const
    {
        const auto each = m_each.find({opcode, key});
        if (each != m_each.end())
            return &each->second;
        const auto any = m_any.find(opcode);
        return any != m_any.end() ? &any->second : nullptr;
    }

    std::map<std::uint8_t, Bytes> m_any;
    std::map<std::pair<std::uint8_t, std::uint32_t>, Bytes> m_each;
    // Keyed like the replies, so for a byTarget opcode the index given to refuse is compared with
    // the target.
    std::map<std::pair<std::uint8_t, std::uint32_t>, std::uint16_t> m_refused;
    std::set<std::uint8_t> m_byTarget;
    ScopedTransportRoute m_installed;
};

// A reference dynamic_cast, which throws std::bad_cast when the device is not of that kind.
template <class Kind>
Kind& as(const DevicePtr& device)
{
    return dynamic_cast<Kind&>(*device);
}

// A controller (of the given maxima) below a test root, with controller attributes.
struct Tree {
    // The initializer uses tree.root, so `tree` must stay declared before `controller`; members
    // are built in declaration order.
    explicit Tree(std::uint16_t maxLogical = 32, std::uint16_t maxPhysical = 128)
        : controller(SchemaTest::add(tree.root, SchemaTest::make(new Schema::ArrayController("ac", 0, maxLogical,
                                                                                              maxPhysical, "C0"))))
    {
    }

    // The controller's identify data say it answers the mirror-pair table (bit 4 of
    // bMoreControllerFlags).
    void answersMirrorPairs()
    {
        _IDENTIFY_CONTROLLER identify;
        std::memset(&identify, 0, sizeof identify);
        identify.bMoreControllerFlags = 0x10;
        _IDENTIFY_CONTROLLER* reply = &identify;
        as<Schema::ArrayController>(controller).UpdateIdentifyFlags(reply);
    }

    void set(const DevicePtr& device, const std::string& name, const std::string& value)
    {
        device->SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    }

    // An array of the given logical and data drives below the controller.
    DevicePtr array(const std::vector<unsigned>& logical, const std::vector<unsigned>& data, unsigned short number = 0,
                    const std::vector<unsigned>& spares = {}, const std::vector<unsigned>& failed = {},
                    bool ioBypass = false)
    {
        // Above 128 physical drives the maps take one bit per drive rounded up to whole bytes,
        // otherwise 16 bytes: 200 drives give 25 bytes, 128 give 16.
        const std::uint32_t physicalBytes = maxPhysical() > 128 ? (maxPhysical() + 7) / 8 : 16;
        // The same rule for logical drives with a floor of 4 bytes: 512 give 64 bytes, 64 give 8,
        // 32 give 4.
        const std::uint16_t maxLogical = dynamic_cast<BMICDevice&>(*controller).getMaxLogicalDevices();
        return SchemaTest::add(
            controller, SchemaTest::make(new Schema::Array(
                            number, map<LogicalDriveMap>(logical, maxLogical > 32 ? (maxLogical + 7) / 8 : 4),
                            map<PhysicalDriveMap>(data, physicalBytes), map<PhysicalDriveMap>({}, physicalBytes),
                            map<PhysicalDriveMap>(spares, physicalBytes), map<PhysicalDriveMap>({}, physicalBytes),
                            map<PhysicalDriveMap>(failed, physicalBytes), Schema::Array::LogicalDriveList(), 0,
                            ioBypass)));
    }

    // Numbers whose byte lies past `bytes` are dropped without error, so a number too big for the
    // controller's maxima is not recorded.
    template <class Map>
    static Map map(const std::vector<unsigned>& numbers, std::uint32_t bytes)
    {
        Map made(bytes);
        for (unsigned n : numbers)
            if (n / 8 < bytes)
                made.data()[n / 8] = static_cast<unsigned char>(made.data()[n / 8] | 1u << (n % 8));
        return made;
    }

    DevicePtr logicalDrive(const DevicePtr& array, unsigned short number)
    {
        return SchemaTest::add(array, SchemaTest::make(new Schema::LogicalDrive(number, "ld")));
    }

    DevicePtr physicalDrive(unsigned short number, int type = Schema::PhysicalDrive::DRIVE_TYPE_DATA)
    {
        return SchemaTest::add(controller, SchemaTest::make(new Schema::PhysicalDrive("pd", number, type)));
    }

    std::uint16_t maxPhysical() { return dynamic_cast<BMICDevice&>(*controller).getMaxPhysicalDevices(); }

    SchemaTest::TestTree tree;
    DevicePtr controller;
};

// "(absent)" lets a test check in one comparison that an attribute was left out or removed.
inline std::string text(const DevicePtr& device, const std::string& name)
{
    return device->HasAttribute(name) ? device->GetAttributeString(name) : std::string("(absent)");
}

inline std::string text(const Core::OperationReturn& result, const std::string& name)
{
    return result.HasAttribute(name) ? result.GetAttributeString(name) : std::string("(absent)");
}


} // namespace ArraysTest
