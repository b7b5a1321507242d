/*
 * Builds the nodes of a diagnostic attribute tree, where each node is an attribute composite whose
 * value wraps an attribute map. A node gets either a private copy of its map, adopted from the
 * heap, or (through addSharedNode) a value that several nodes hold at once. The fill-in-place
 * helpers attach the node first and then hand back a reference or pointer into its own map for the
 * caller to finish. setKeys is the path that changes an existing node's map, and it first gives
 * the node a map of its own. The association builders at the end name a device by unique id,
 * logical drive number or physical device number, converting a controller's drive index where
 * needed.
 */
#include "operations/diagnostics/engine/DiagnosticTree.h"

#include "common/NumberParsing.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace DiagnosticTree {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;

Core::AttributeValue constantText(const char* text)
{
    return Core::AttributeValue::FromConstant(text);
}

Core::AttributeValue meaning(const std::string& name, const char* value)
{
    // The text overloads funnel into the AttributeValue one, so every meaning has the same (name,
    // value) pair shape.
    return meaning(name, std::string(value));
}

Core::AttributeValue meaning(const std::string& name, const std::string& value)
{
    return meaning(name, Core::AttributeValue(value));
}

Core::AttributeValue meaning(const std::string& name, const Core::AttributeValue& value)
{
    return Core::AttributeValue(Common::pair<std::string, Core::AttributeValue>(name, value));
}

namespace {

// The heap value a node adopts; a pointer to its map stays valid for as long as the node keeps
// that value.
typedef Common::Any::Value<Core::AttributeMap> HeldMap;

// The node holds the map value itself: the map is copied once, into the node.
NodePtr nodeHolding(const char* kind, HeldMap* map)
{
    // Adopt takes ownership of the raw pointer, so the caller must not free `map` afterwards.
    return Common::make_shared<Core::AttributeComposite>(kind, Core::AttributeValue::Adopt(map));
}

} // namespace

NodePtr newNode(const char* kind, const Core::AttributeMap& map)
{
    return nodeHolding(kind, new HeldMap(map));
}

Core::AttributeMap& addNodeFrom(const NodePtr& parent, const char* kind, const Core::AttributeMap& base)
{
    // The reference returned below points into this heap map, which the node owns once it is
    // added.
    HeldMap* map = new HeldMap(base);
    parent->AddChild(nodeHolding(kind, map));
    return map->get();
}

NodePtr addNode(const NodePtr& parent, const char* kind, const Core::AttributeMap& map)
{
    NodePtr node = newNode(kind, map);
    parent->AddChild(node);
    return node;
}

NodePtr addEmptyNode(const NodePtr& parent, const char* kind, Core::AttributeMap*& map)
{
    HeldMap* held = new HeldMap(Core::AttributeMap());
    const NodePtr node = nodeHolding(kind, held);
    parent->AddChild(node);
    // Set only after the node is attached, so the caller fills a map that is already in the tree.
    map = &held->get();
    return node;
}

NodePtr addSharedNode(const NodePtr& parent, const char* kind, const Core::AttributeValue& map)
{
    // No copy is made here: every node given the same value holds the same map.
    const NodePtr node = Common::make_shared<Core::AttributeComposite>(kind, map);
    parent->AddChild(node);
    return node;
}

Core::AttributeMap mapOf(const Core::AttributeComposite& node)
{
    const Core::AttributeMap* map = node.second.GetAs<Core::AttributeMap>();
    // A node whose value holds no map yields an empty map rather than failing.
    return map ? *map : Core::AttributeMap();
}

void setKeys(const NodePtr& node, const Core::AttributeMap& keys)
{
    // This is non-null only when the node alone owns its map; a shared map or a missing map leads
    // to the copy below, so other holders keep theirs unchanged.
    Core::AttributeMap* map = node->second.GetOwnedAs<Core::AttributeMap>();
    if (map == nullptr) {
        HeldMap* own = new HeldMap(mapOf(*node));
        node->second = Core::AttributeValue::Adopt(own);
        map = &own->get();
    }
    // Keys are overwritten or added, and others stay, e.g. {name:A, size:4} with keys {size:8,
    // status:X} becomes {name:A, size:8, status:X}.
    for (Core::AttributeMap::const_iterator key = keys.begin(); key != keys.end(); ++key)
        (*map)[key->first] = key->second;
}

NodePtr addStructure(const NodePtr& parent, const char* structureName)
{
    Core::AttributeMap* map = nullptr;
    const NodePtr node = addEmptyNode(parent, Tree::ATTR_NAME_STRUCTURE, map);
    (*map)[Tree::ATTR_NAME_NAME] = constantText(structureName);
    return node;
}

void annotate(const NodePtr& member, const Core::AttributeValue& metaValue, const char* severity)
{
    Core::AttributeMap keys;
    keys[Tree::ATTR_NAME_META_VALUE] = metaValue;
    // With no severity no status key is written, so a status already on the member is kept.
    if (severity != nullptr)
        keys[Tree::ATTR_NAME_STATUS] = constantText(severity);
    setKeys(member, keys);
}

NodePtr addBit(const NodePtr& member, std::uint8_t bit, const Core::AttributeValue& metaValue, const char* severity)
{
    Core::AttributeMap* map = nullptr;
    const NodePtr node = addEmptyNode(member, Tree::ATTR_NAME_BIT_POSITION, map);
    (*map)[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned char>(bit));
    (*map)[Tree::ATTR_NAME_META_VALUE] = metaValue;
    // The bit is stored as an unsigned char, which fixes its width at 8 bits.
    if (severity != nullptr)
        (*map)[Tree::ATTR_NAME_STATUS] = constantText(severity);
    return node;
}

Core::AttributeMap memberMap(const char* type, const Core::AttributeValue& size, const char* name,
                             const std::string& value)
{
    Core::AttributeMap map;
    map[Interface::ZOLTMod::Device::ATTR_NAME_TYPE] = constantText(type);
    map[Tree::ATTR_NAME_SIZE] = size;
    map[Tree::ATTR_NAME_NAME] = constantText(name);
    map[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    return map;
}

} // namespace DiagnosticTree

Core::AttributeMap makeUniqueIdAssociation(Core::Device& device)
{
    const char* const uniqueId = Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID;
    Core::AttributeMap key;
    // The key and the value both come from the device's unique-id attribute; the value is its
    // text.
    key[uniqueId] = Core::AttributeValue(device.GetAttributeString(uniqueId));
    return key;
}

Core::AttributeMap makeLogicalDriveAssociation(const unsigned short& driveNumber)
{
    namespace LD = Interface::StorageMod::LogicalDrive;
    Core::AttributeMap key;
    // The type entry marks the key as a logical drive; the physical-drive key carries only a
    // device number.
    key[Interface::ZOLTMod::Device::ATTR_NAME_TYPE] = DiagnosticTree::constantText(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    key[LD::ATTR_NAME_DRIVE_NUMBER] = Core::AttributeValue(driveNumber);
    return key;
}

Core::AttributeMap makePhysicalDriveAssociation(const unsigned short& deviceNumber)
{
    Core::AttributeMap key;
    key[Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER] = Core::AttributeValue(deviceNumber);
    return key;
}

Core::AttributeMap makePhysicalDriveAssociationByIndex(const unsigned short& driveIndex,
                                                       Common::shared_ptr<Core::Device> device)
{
    // The index becomes a device number before the key is built.
    return makePhysicalDriveAssociation(convertDeviceIndex(driveIndex, device));
}

unsigned short convertDeviceIndex(const unsigned short& driveIndex, Common::shared_ptr<Core::Device> device)
{
    namespace AC = Interface::StorageMod::ArrayController;
    const Common::shared_ptr<Core::Device> owner = Operations::getOwningController(device);
    if (!owner)
        return driveIndex;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    // Searches below the owning controller for the first device typed as an array controller.
    const Common::shared_ptr<Core::Device> controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (!controller || !controller->HasAttribute(AC::ATTR_NAME_DRIVES_PER_PORT))
        return driveIndex;
    const unsigned short perPort = ToNumber<unsigned short>(controller->GetAttributeString(AC::ATTR_NAME_DRIVES_PER_PORT));
    // For example, index 9 with 8 drives per port gives (9/7)*8 + 9%7 = 8 + 2 = 10; the cast keeps
    // the low 16 bits of a larger result.
    return static_cast<unsigned short>((driveIndex / 7) * perPort + driveIndex % 7);
}
