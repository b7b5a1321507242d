/*
 * Collects the reserved-information area of every present drive behind a controller and returns
 * the areas as a diagnostic tree grouped by identical content. visit sends identify-controller and
 * turns the reply's presence bitmap into device numbers. It then walks the device tree below the
 * controller once to map device numbers to PhysicalDrive objects. For each present number,
 * collectDrive identifies the drive, checks where its area lies and how large it is, and readArea
 * pulls the area into one buffer that is reused from drive to drive. RISGroups records each
 * drive's creation ID and groups the cleaned areas, and its tree() builds the result.
 */
#include "operations/diagnostics/ReadConfigurationData.h"

#include "commands/BlockCommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/ExecuteAndReport.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/info/DriveRISReader.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "structures/HexFormat.h"

#include <cstring>

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
using DiagnosticTree::NodePtr;

// Areas are counted in 512-byte blocks. Eight blocks (4096 bytes) per command are used only when
// the area's block count is a multiple of eight.
const std::uint32_t BLOCK = 512;
const std::uint32_t BLOCKS_PER_READ = 8;
// The creation ID ends inside the ninth block: a shorter area cannot be one of these.
const std::uint32_t FEWEST_BLOCKS = 9;
// These are offsets into the identify-controller reply. The regular map is 16 bytes at byte 54,
// which gives 128 bits for device numbers 0 to 127. Bytes 162 and 163 hold the little-endian
// offset of the extended map.
const std::size_t MAP_OFFSET = 54;
const std::size_t MAP_BYTES = 16;
const std::size_t EXTENDED_MAP_OFFSET_FIELD = 162;
// A signature is looked for only in areas longer than 20 bytes, so the empty group never gets one.
const std::size_t SIGNATURE_SEARCH_MIN = 20;

// A kind's mark is its text placed at a fixed byte offset of the area. hasRISMark compares only
// the first character, while risSignature compares the whole text.
struct Mark {
    std::size_t offset;
    const char* text;
};
// Order matters: risSignature returns the first full match. The last two entries share offset 1,
// so hasRISMark accepts a chunk whose byte 1 starts either text.
const Mark MARKS[] = {{8, "QVRA_RIS"}, {1, "PELOR"}, {1, "DRIFTON"}};

class ReadConfigurationDataFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        // The checks run in order. The excluded family and a missing drive-count attribute both
        // give NOT_APPLICABLE, and only a count of 0 gives the drive-count-zero reason.
        Core::FilterReturn verdict;
        if (device->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                      Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN)) {
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }
        if (!device->HasAttribute(Controller::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) {
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }
        std::uint16_t count = 0;
        ParseDecimal(count, device->GetAttributeString(Controller::ATTR_NAME_PHYSICAL_DRIVE_COUNT));
        if (count == 0)
            verdict.setUnavailable(
                Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO);
        return verdict;
    }
};

// Builds one member node with a type label, a size in bytes, a name and a formatted value.
Core::AttributeMap member(const char* type, std::uint32_t size, const std::string& name, const std::string& value)
{
    Core::AttributeMap map;
    map[Interface::ZOLTMod::Device::ATTR_NAME_TYPE] = DiagnosticTree::constantText(type);
    map[Tree::ATTR_NAME_SIZE] = Core::AttributeValue(static_cast<unsigned>(size));
    map[Tree::ATTR_NAME_NAME] = Core::AttributeValue(name);
    map[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    return map;
}

// Builds one CONFIGURATION_DATA structure per group. It holds the device numbers as a WORD array
// (two bytes each, so three drives give size 6), with an index node per number linking it to its
// physical drive. After that come the signature when there is one, and then the whole area as hex,
// which has size 0 for the unlocated group.
void addGroup(const NodePtr& root, const std::string& area, const std::vector<std::uint16_t>& drives)
{
    const NodePtr structure = DiagnosticTree::addStructure(root, "CONFIGURATION_DATA");
    const unsigned numberBytes = static_cast<unsigned>(2 * drives.size());
    const NodePtr numbers = DiagnosticTree::addNode(
        structure, Tree::ATTR_NAME_MEMBER,
        member("WORD []", numberBytes, "wDeviceNumber", formatHexArray(drives.data(), &numberBytes)));
    for (std::uint16_t n : drives) {
        Core::AttributeMap index;
        index[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(n));
        index[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makePhysicalDriveAssociation(n));
        DiagnosticTree::addNode(numbers, Tree::ATTR_NAME_INDEX, index);
    }
    const std::string signature = area.size() > SIGNATURE_SEARCH_MIN ? risSignature(area) : std::string();
    if (!signature.empty())
        DiagnosticTree::addNode(structure, Tree::ATTR_NAME_MEMBER,
                                member("char []", static_cast<std::uint32_t>(signature.size()), "sRISSignature", signature));
    const unsigned areaBytes = static_cast<unsigned>(area.size());
    DiagnosticTree::addNode(
        structure, Tree::ATTR_NAME_MEMBER,
        member("BYTE []", areaBytes, "bBuffer",
               formatHexArray(reinterpret_cast<const unsigned char*>(area.data()), &areaBytes)));
}

// A drive's area, block by block, into the controller's area buffer; false when it cannot be
// read or carries no mark. The buffer is zeroed first: a read that delivers less than it asked
// for leaves zeros, not the previous drive's bytes. One read size for the whole area: READ(16)
// when any of its blocks lies past what READ(10) addresses, so that an area across block 2^32
// is not read from the start of the drive for its tail.
bool readArea(Schema::PhysicalDrive& drive, std::uint64_t lba, std::uint32_t blocks, std::string& area)
{
    area.assign(static_cast<std::size_t>(blocks) * BLOCK, '\0');
    // For example, 16 blocks go as two 8-block reads, while 12 blocks go as twelve single-block
    // reads.
    const std::uint32_t run = blocks % BLOCKS_PER_READ == 0 ? BLOCKS_PER_READ : 1;
    // Decided on the last block. For example, lba 0xFFFFFFF8 with 9 blocks ends at 0x100000000, so
    // every chunk, including the first, uses READ(16).
    const bool wide = ((lba + blocks - 1) >> 32) != 0;
    for (std::uint32_t done = 0; done < blocks; done += run, lba += run) {
        std::uint8_t* into = reinterpret_cast<std::uint8_t*>(&area[static_cast<std::size_t>(done) * BLOCK]);
        bool read;
        if (wide) {
            SCSIRead16 command(lba, into, run * BLOCK, static_cast<std::uint16_t>(BLOCK));
            command.setNoCacheUpdate(true);
            command.setBypassCache(true);
            read = command.execute(drive);
        } else {
            SCSIRead10 command(static_cast<std::uint32_t>(lba), into, run * BLOCK);
            command.setNoCacheUpdate(true);
            command.setBypassCache(true);
            read = command.execute(drive);
        }
        // Only the first chunk is checked for a mark. Later chunks are accepted on a successful
        // read alone.
        if (!read || (done == 0 && !hasRISMark(into, run * BLOCK)))
            return false;
    }
    return true;
}

// Reads one present drive into the groups: unlocated when it is not in the tree, its identify
// fails or its area's size is not one a controller keeps; dropped when a read fails. area is the
// buffer all of a controller's drives are read into.
void collectDrive(BMICDevice& controller, Schema::PhysicalDrive* drive, std::uint16_t n, RISGroups& groups,
                  std::string& area)
{
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identify;
    // The reply must fill the whole structure before dwRISSize and qwRISStartingLBA are read from
    // it. A short reply counts as unlocated.
    if (drive == nullptr || !sendIdentifyPhysicalDrive(controller, n, identify).IsSuccess() ||
        identify.byteSize() < sizeof(_PHYSICAL_DRIVE_STATUS)) {
        groups.addUnlocated(n);
        return;
    }
    const std::uint32_t blocks = identify->dwRISSize;
    // The last test stops lba plus blocks from wrapping. For example, lba = ~0 - 3 with 9 blocks
    // exceeds ~0 - 9, so the drive is unlocated rather than read.
    if (blocks < FEWEST_BLOCKS || blocks > DriveRISReader::MAX_AREA_BLOCKS ||
        identify->qwRISStartingLBA > ~0ull - blocks) {
        groups.addUnlocated(n);
        return;
    }
    // A failed read or an area with no mark puts the drive in no group at all, so it is neither
    // grouped nor unlocated.
    if (readArea(*drive, identify->qwRISStartingLBA, blocks, area))
        groups.addReadArea(n, area);
}

} // namespace

// Takes the area by value, so clearing the per-drive bytes never touches the caller's string.
void RISGroups::addArea(std::uint16_t deviceNumber, std::string area)
{
    addReadArea(deviceNumber, area);
}

void RISGroups::addReadArea(std::uint16_t deviceNumber, std::string& area)
{
    // The area must reach 4192 + 16 = 4208 bytes. The nine-block minimum in collectDrive is 4608
    // bytes, so areas read there always pass this test.
    if (area.size() < CREATION_ID_OFFSET + CREATION_ID_LENGTH) {
        addUnlocated(deviceNumber);
        return;
    }
    // Clearing byte 0 and the last two bytes before the area becomes a map key lets areas that
    // differ only in those bytes share one group. The creation ID is taken after the clearing.
    area[0] = 0;
    area[area.size() - 1] = 0;
    area[area.size() - 2] = 0;
    // A repeated device number overwrites its ID here but is appended to a group a second time.
    m_creationIds[deviceNumber] = area.substr(CREATION_ID_OFFSET, CREATION_ID_LENGTH);
    auto group = m_groups.find(area);
    if (group == m_groups.end())
        group = m_groups.emplace(area, std::vector<std::uint16_t>()).first;
    group->second.push_back(deviceNumber);
}

void RISGroups::addUnlocated(std::uint16_t deviceNumber)
{
    // Unlocated drives get no creation-ID entry, so they appear only in the empty group.
    m_groups[std::string()].push_back(deviceNumber);
}

Common::shared_ptr<Core::AttributeComposite> RISGroups::tree() const
{
    const NodePtr root = DiagnosticTree::newNode(Tree::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeMap());
    const NodePtr created = DiagnosticTree::addStructure(root, "CREATED_BY_DATA");
    // Both maps iterate in key order: IDs by ascending device number, and groups by area bytes.
    for (const auto& id : m_creationIds)
        DiagnosticTree::addNode(created, Tree::ATTR_NAME_MEMBER,
                                member("char []", static_cast<std::uint32_t>(id.second.size()),
                                       "DeviceNumber " + std::to_string(id.first) + " controller creation ID",
                                       id.second));
    for (const auto& group : m_groups)
        addGroup(root, group.first, group.second);
    return root;
}

bool hasRISMark(const std::uint8_t* chunk, std::size_t length)
{
    // The offset < length test keeps a short chunk from being read past its end.
    for (const Mark& mark : MARKS)
        if (mark.offset < length && chunk[mark.offset] == static_cast<std::uint8_t>(mark.text[0]))
            return true;
    return false;
}

std::string risSignature(const std::string& area)
{
    for (const Mark& mark : MARKS) {
        // A whole match is required. For example, an area shorter than offset plus text length
        // never matches that mark.
        const std::size_t length = std::strlen(mark.text);
        if (area.size() >= mark.offset + length && area.compare(mark.offset, length, mark.text) == 0)
            return mark.text;
    }
    return std::string();
}

std::vector<std::uint16_t> presentDeviceNumbers(const std::uint8_t* identify, std::size_t length,
                                                std::uint16_t maxPhysicalDevices)
{
    std::size_t offset = MAP_OFFSET, bytes = MAP_BYTES;
    // For example, 256 devices give 32 map bytes at the offset stored in bytes 162 and 163. A
    // reply shorter than 164 bytes sets the offset to length, so every bit reads clear.
    if (maxPhysicalDevices > BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES) {
        bytes = (static_cast<std::size_t>(maxPhysicalDevices) + 7) / 8;
        offset = EXTENDED_MAP_OFFSET_FIELD + 2 <= length
            ? static_cast<std::size_t>(identify[EXTENDED_MAP_OFFSET_FIELD] | identify[EXTENDED_MAP_OFFSET_FIELD + 1] << 8)
            : length;
    }
    std::vector<std::uint16_t> present;
    // Bit i is device number i, read least significant bit first. For example, i = 10 is bit 2 of
    // byte offset + 1.
    for (std::size_t i = 0; i < 8 * bytes; ++i) {
        const std::size_t at = offset + i / 8;
        if (at < length && (identify[at] >> (i % 8) & 1) != 0)
            present.push_back(static_cast<std::uint16_t>(i));
    }
    return present;
}

ReadConfigurationData::ReadConfigurationData() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn ReadConfigurationData::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& transport = static_cast<BMICDevice&>(controller);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // Stops both on a failed send and on a reply the result records as a failure.
    if (!executeAndReport(identify, transport, result) || !result.IsSuccess())
        return result;
    // The whole reply as received: a controller beyond 128 drives keeps its extended map past
    // the first 512 bytes, where the reply's own offset says.
    const std::vector<std::uint16_t> present =
        presentDeviceNumbers(reinterpret_cast<const std::uint8_t*>(identify.getPayload().get()),
                             identify.getPayload().byteSize(), transport.getMaxPhysicalDevices());

    // One walk of the tree finds every drive, rather than one search per present bit.
    std::map<std::string, Schema::PhysicalDrive*> drives;
    Core::DeviceList found;
    Core::DeviceFinder finder(controller.GetSharedThis());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                        Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    // Only the first drive with each device-number string is kept. The lookup below uses
    // std::to_string(n), so a number stored in any other form is not matched and that drive is
    // reported as unlocated.
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& device : found) {
        const std::string number = device->GetAttributeString(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
        if (drives.find(number) == drives.end())
            drives[number] = dynamic_cast<Schema::PhysicalDrive*>(device.get());
    }

    RISGroups groups;
    // This buffer is shared by every drive: readArea reassigns it each time, and addReadArea
    // copies it only when it starts a new group.
    std::string area;
    for (std::uint16_t n : present) {
        const auto drive = drives.find(std::to_string(n));
        collectDrive(transport, drive == drives.end() ? nullptr : drive->second, n, groups, area);
    }
    // The tree is attached even when no drive is present, in which case it holds only the empty
    // CREATED_BY_DATA structure.
    result.addAttribute(Core::Attribute(Tree::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(groups.tree())), false);
    return result;
}

std::string ReadConfigurationData::pNameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_READ_CONFIGURATION_DATA;
}

int ReadConfigurationData::pTypeImpl() const
{
    return TYPE_READ;
}

Common::shared_ptr<Core::Filter> ReadConfigurationData::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadConfigurationDataFilter());
}

} // namespace Operations
