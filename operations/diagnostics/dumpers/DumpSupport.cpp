#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <string>
#include <vector>

namespace DiagnosticDump {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
using namespace DiagnosticTree;

NodePtr member(const NodePtr& structure, const char* name)
{
    return Operations::ReadDeviceDiagnosticInfo::findChild(structure, name);
}

void addStateBit(const NodePtr& member, std::uint64_t value, std::uint8_t bit, const char* name, const char* setValue,
                 const char* setSeverity, const char* clearValue, const char* clearSeverity)
{
    const bool set = (value >> bit & 1) != 0;
    addBit(member, bit, meaning(name, set ? setValue : clearValue), set ? setSeverity : clearSeverity);
}

void setSeverity(const NodePtr& member, const char* severity)
{
    Core::AttributeMap keys;
    keys[Tree::ATTR_NAME_STATUS] = constantText(severity);
    setKeys(member, keys);
}

namespace {

// The keys every index and bit node may hold, made once: a key built from its constant for each
// node would cost an allocation per key and node.
struct NumberedKeys {
    std::string value, association, metaValue, status;
};

const NumberedKeys& keys()
{
    static const NumberedKeys made{Tree::ATTR_NAME_VALUE, Tree::ATTR_NAME_ASSOCIATION, Tree::ATTR_NAME_META_VALUE,
                                   Tree::ATTR_NAME_STATUS};
    return made;
}

// The keys of an index or bit node holding its number and the optional parts given, in the
// map's order and without values: a node's map starts as a copy of them and its values are set
// in place, so no key is searched for or ordered again per node. Never changed once made, so
// threads may copy them at once.
const Core::AttributeMap& layout(bool association, bool metaValue, bool status)
{
    static const std::vector<Core::AttributeMap> layouts = [] {
        std::vector<Core::AttributeMap> made(8);
        for (unsigned parts = 0; parts < made.size(); ++parts) {
            made[parts][keys().value];
            if ((parts & 1) != 0)
                made[parts][keys().association];
            if ((parts & 2) != 0)
                made[parts][keys().metaValue];
            if ((parts & 4) != 0)
                made[parts][keys().status];
        }
        return made;
    }();
    return layouts[(association ? 1 : 0) | (metaValue ? 2 : 0) | (status ? 4 : 0)];
}

Core::AttributeValue& valueOf(Core::AttributeMap& map, const std::string& key)
{
    return map.lookup(key)->second;
}

// A node of that kind under the member with the layout's keys, its number and optional parts
// set.
NodePtr addNumbered(const NodePtr& member, const char* kind, Core::AttributeValue&& number,
                    Core::AttributeValue* association, const Core::AttributeValue* metaValue, const char* severity)
{
    Core::AttributeMap* map = nullptr;
    const NodePtr node = addEmptyNode(member, kind, map);
    *map = layout(association != nullptr, metaValue != nullptr, severity != nullptr);
    valueOf(*map, keys().value) = std::move(number);
    if (association != nullptr)
        valueOf(*map, keys().association) = std::move(*association);
    if (metaValue != nullptr)
        valueOf(*map, keys().metaValue) = *metaValue;
    if (severity != nullptr)
        valueOf(*map, keys().status) = constantText(severity);
    return node;
}

} // namespace

NodePtr addIndex(const NodePtr& member, std::uint16_t index, const Core::AttributeMap* association,
                 const Core::AttributeValue* metaValue, const char* severity)
{
    Core::AttributeValue key;
    if (association != nullptr)
        key = Core::AttributeValue(*association);
    return addNumbered(member, Tree::ATTR_NAME_INDEX, Core::AttributeValue(static_cast<unsigned short>(index)),
                       association != nullptr ? &key : nullptr, metaValue, severity);
}

NodePtr addDriveIndex(const NodePtr& member, std::uint16_t index, std::uint16_t deviceNumber, const char* severity)
{
    Core::AttributeValue key = physicalDriveKey(deviceNumber);
    return addNumbered(member, Tree::ATTR_NAME_INDEX, Core::AttributeValue(static_cast<unsigned short>(index)), &key,
                       nullptr, severity);
}

NodePtr addByteIndex(const NodePtr& member, std::uint8_t index, const Core::AttributeValue& metaValue)
{
    return addNumbered(member, Tree::ATTR_NAME_INDEX, Core::AttributeValue(static_cast<unsigned char>(index)), nullptr,
                       &metaValue, nullptr);
}

NodePtr addDriveBit(const NodePtr& member, std::uint16_t bit, const Core::AttributeMap& association,
                    const Core::AttributeValue* metaValue)
{
    Core::AttributeValue key(association);
    return addNumbered(member, Tree::ATTR_NAME_BIT_POSITION, Core::AttributeValue(static_cast<unsigned short>(bit)),
                       &key, metaValue, nullptr);
}

NodePtr addWideBit(const NodePtr& member, std::uint16_t bit, const Core::AttributeValue& metaValue)
{
    return addNumbered(member, Tree::ATTR_NAME_BIT_POSITION, Core::AttributeValue(static_cast<unsigned short>(bit)),
                       nullptr, &metaValue, nullptr);
}

NodePtr addDriveBit(const NodePtr& member, std::uint16_t bit)
{
    Core::AttributeValue key = physicalDriveKey(bit);
    return addNumbered(member, Tree::ATTR_NAME_BIT_POSITION, Core::AttributeValue(static_cast<unsigned short>(bit)),
                       &key, nullptr, nullptr);
}

Core::AttributeValue physicalDriveKey(std::uint16_t deviceNumber)
{
    static const Core::AttributeValue made(makePhysicalDriveAssociation(0));
    static const std::string numberKey(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
    Core::AttributeValue key(made);
    key.GetOwnedAs<Core::AttributeMap>()->lookup(numberKey)->second =
        Core::AttributeValue(static_cast<unsigned short>(deviceNumber));
    return key;
}

NodePtr addMember(const NodePtr& structure, const char* type, const Core::AttributeValue& size,
                  const Core::AttributeValue& offset, const char* name, const std::string& value)
{
    Core::AttributeMap map = memberMap(type, size, name, value);
    map[Tree::ATTR_NAME_OFFSET] = offset;
    return addNode(structure, Tree::ATTR_NAME_MEMBER, map);
}

const Core::AttributeValue& CodeMeanings::of(std::uint8_t code)
{
    std::map<std::uint8_t, Core::AttributeValue>::iterator made = m_made.find(code);
    if (made == m_made.end())
        made = m_made.emplace(code, meaning(m_name, m_text(code))).first;
    return made->second;
}

std::string decimal(unsigned number)
{
    return std::to_string(number);
}

DriveNumbers::DriveNumbers(const CompoundValueList& texts)
{
    for (CompoundValueList::const_iterator text = texts.begin(); text != texts.end(); ++text) {
        const bool digits = !text->empty() && text->size() <= 9 && text->find_first_not_of("0123456789") == std::string::npos;
        if (digits && decimal(static_cast<unsigned>(std::stoul(*text))) == *text)
            m_numbers.insert(static_cast<unsigned>(std::stoul(*text)));
    }
}

CompoundValueList presentDrives(BMICDevice& device, const char* kind, const char* attribute)
{
    CompoundValueList numbers(false);
    Core::Device* treeDevice = dynamic_cast<Core::Device*>(&device);
    if (treeDevice == nullptr)
        return numbers;
    const Common::shared_ptr<Core::Device> owner = Operations::getOwningController(treeDevice->GetSharedThis());
    if (!owner)
        return numbers;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, kind);
    Core::DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (Core::DeviceList::iterator drive = found.begin(); drive != found.end(); ++drive)
        numbers.add((*drive)->GetAttributeString(attribute));
    return numbers;
}

} // namespace DiagnosticDump
