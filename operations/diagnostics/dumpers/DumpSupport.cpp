#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DiagnosticDump {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
using namespace DiagnosticTree;

NodePtr member(const NodePtr& structure, const char* name)
{
    return Operations::ReadDeviceDiagnosticInfo::findChild(structure, name);
}

Members::Members(const NodePtr& structure)
{
    for (Core::AttributeCompositeList::iterator child = structure->ChildrenBegin(); child != structure->ChildrenEnd();
         ++child) {
        // Read as findChild reads: without touching the map's lookup cache, as it may be shared.
        const Core::AttributeMap* map = (*child)->second.GetAs<Core::AttributeMap>();
        const Core::AttributeMap::const_iterator found = map ? map->lookup(Tree::ATTR_NAME_NAME) : Core::AttributeMap::const_iterator();
        Named named{nullptr, std::string(), *child};
        if (map != nullptr && found != map->end()) {
            const char* const* constant = found->second.GetAs<const char*>();
            if (constant != nullptr)
                named.constant = *constant != nullptr ? *constant : ""; // a null constant reads as no text
            else if (const std::string* text = found->second.GetAs<std::string>())
                named.text = *text;
            else
                named.text = found->second.GetText();
        }
        m_named.push_back(std::move(named));
    }
}

NodePtr Members::operator[](const char* name) const
{
    for (const Named& named : m_named)
        if (named.constant != nullptr ? std::strcmp(named.constant, name) == 0 : named.text == name)
            return named.node;
    return NodePtr(new Core::AttributeComposite());
}

void addStateBit(const NodePtr& member, std::uint64_t value, std::uint8_t bit, const char* name, const char* setValue,
                 const char* setSeverity, const char* clearValue, const char* clearSeverity)
{
    const bool set = (value >> bit & 1) != 0;
    addLastingBit(member, bit, lastingMeaning(name, set ? setValue : clearValue), set ? setSeverity : clearSeverity);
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

// A numbered node whose map depends only on its number and on constants: its kind, the number's
// width, a lasting meaning, a severity and a physical drive's device number.
struct SharedNodeKey {
    const char* kind;
    const Core::AttributeValue* meaning; // lasting; null for none
    const char* severity;
    std::uint32_t number;
    std::uint32_t device; // the associated drive's device number plus one; 0 for none
    bool wide;            // a 16-bit number, an 8-bit one otherwise

    bool operator==(const SharedNodeKey& other) const
    {
        return kind == other.kind && meaning == other.meaning && severity == other.severity &&
               number == other.number && device == other.device && wide == other.wide;
    }
};

struct SharedNodeKeyHash {
    std::size_t operator()(const SharedNodeKey& key) const
    {
        std::size_t hash = std::hash<const void*>()(key.kind);
        for (std::size_t part : {std::hash<const void*>()(key.meaning), std::hash<const void*>()(key.severity),
                                 static_cast<std::size_t>(key.number) << 17 ^ key.device << 1 ^ key.wide})
            hash = hash * 1000003u ^ part;
        return hash;
    }
};

typedef std::pair<const char*, const char*> ConstantPair;

struct ConstantPairHash {
    std::size_t operator()(const ConstantPair& key) const
    {
        return std::hash<const void*>()(key.first) * 1000003u ^ std::hash<const void*>()(key.second);
    }
};

// What one thread keeps for the life of its dumps: the lasting meanings (by their constants'
// addresses, and by code per table) and the maps of numbered nodes that nodes alike share, so
// that the thousands of index and bit nodes of a drive map, a PHY table or a bay map cost a node
// each instead of a map with its keys and values. Per thread, since a map's lookup cache changes
// when it is searched. The maps kept are bounded, and so are the numbers they are kept for (a
// controller's drives and PHYs number far fewer): the other nodes get maps of their own, so a
// reply full of wild numbers does not fill the store with maps no other reply asks for.
struct Lasting {
    static Lasting& ofThisThread()
    {
        thread_local Lasting kept;
        return kept;
    }

    static const std::size_t kMostNodes = 1u << 15;
    static const std::uint32_t kNumbersKept = 4096; // node numbers and device numbers below it
    // Stable addresses: a meaning's is its identity in the node keys.
    std::unordered_map<ConstantPair, Core::AttributeValue, ConstantPairHash> meanings;
    std::map<std::pair<const char*, CodeMeanings::Text>, CodeMeanings::Table> tables;
    std::unordered_map<SharedNodeKey, Core::AttributeValue, SharedNodeKeyHash> nodes;
};

// The node of that key under the member, sharing the map kept for its key (made now when there
// is none and room for it).
NodePtr addSharedNumbered(const NodePtr& member, const SharedNodeKey& key)
{
    Lasting& lasting = Lasting::ofThisThread();
    const bool keepable = key.number < Lasting::kNumbersKept && key.device <= Lasting::kNumbersKept;
    if (keepable) {
        const auto kept = lasting.nodes.find(key);
        if (kept != lasting.nodes.end())
            return addSharedNode(member, key.kind, kept->second);
    }
    Core::AttributeValue number = key.wide ? Core::AttributeValue(static_cast<unsigned short>(key.number))
                                           : Core::AttributeValue(static_cast<unsigned char>(key.number));
    Core::AttributeValue association;
    if (key.device != 0)
        association = physicalDriveKey(static_cast<std::uint16_t>(key.device - 1));
    if (!keepable || lasting.nodes.size() >= Lasting::kMostNodes)
        return addNumbered(member, key.kind, std::move(number), key.device != 0 ? &association : nullptr, key.meaning,
                           key.severity);
    Core::AttributeMap map = layout(key.device != 0, key.meaning != nullptr, key.severity != nullptr);
    valueOf(map, keys().value) = std::move(number);
    if (key.device != 0)
        valueOf(map, keys().association) = std::move(association);
    if (key.meaning != nullptr)
        valueOf(map, keys().metaValue) = *key.meaning;
    if (key.severity != nullptr)
        valueOf(map, keys().status) = constantText(key.severity);
    const auto made = lasting.nodes.emplace(key, Core::AttributeValue::Shared(map)).first;
    return addSharedNode(member, key.kind, made->second);
}

} // namespace

struct CodeMeanings::Table {
    std::unique_ptr<Core::AttributeValue> codes[256];
};

const Core::AttributeValue& lastingMeaning(const char* name, const char* value)
{
    Lasting& lasting = Lasting::ofThisThread();
    const ConstantPair key(name, value);
    auto kept = lasting.meanings.find(key);
    if (kept == lasting.meanings.end())
        kept = lasting.meanings
                   .emplace(key, Core::AttributeValue::Shared(Common::pair<std::string, Core::AttributeValue>(
                                     name, Core::AttributeValue(std::string(value)))))
                   .first;
    return kept->second;
}

NodePtr addLastingBit(const NodePtr& member, std::uint8_t bit, const Core::AttributeValue& lasting,
                      const char* severity)
{
    return addSharedNumbered(member, SharedNodeKey{Tree::ATTR_NAME_BIT_POSITION, &lasting, severity, bit, 0, false});
}

NodePtr addLastingIndex(const NodePtr& member, std::uint16_t index, const Core::AttributeValue& lasting)
{
    return addSharedNumbered(member, SharedNodeKey{Tree::ATTR_NAME_INDEX, &lasting, nullptr, index, 0, true});
}

NodePtr addLastingWideBit(const NodePtr& member, std::uint16_t bit, const Core::AttributeValue& lasting)
{
    return addSharedNumbered(member, SharedNodeKey{Tree::ATTR_NAME_BIT_POSITION, &lasting, nullptr, bit, 0, true});
}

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
    return addSharedNumbered(member, SharedNodeKey{Tree::ATTR_NAME_INDEX, nullptr, severity, index,
                                                   static_cast<std::uint32_t>(deviceNumber) + 1, true});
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
    return addSharedNumbered(member, SharedNodeKey{Tree::ATTR_NAME_BIT_POSITION, nullptr, nullptr, bit,
                                                   static_cast<std::uint32_t>(bit) + 1, true});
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
    if (m_table == nullptr)
        m_table = &Lasting::ofThisThread().tables[std::make_pair(m_name, m_text)];
    std::unique_ptr<Core::AttributeValue>& made = m_table->codes[code];
    if (!made)
        made.reset(new Core::AttributeValue(
            Core::AttributeValue::Shared(Common::pair<std::string, Core::AttributeValue>(m_name, Core::AttributeValue(m_text(code))))));
    return *made;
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
