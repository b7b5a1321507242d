#pragma once

// The nodes of a diagnostic attribute tree and the small pieces every dump builds them from.
// A node is an attribute composite whose value is an attribute map (the node's map); its name
// says its kind: ATTR_NAME_STRUCTURE, ATTR_NAME_MEMBER, ATTR_NAME_MEMBER_STRUCTURE,
// ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, ATTR_NAME_BIT_POSITION, ATTR_NAME_INDEX, ATTR_NAME_ERROR.
// Value kinds in a map: texts (std::string), constant texts (the constant's own pointer),
// unsigned numbers of the width a node calls for, meta values (a pair: attribute name, value)
// and nested maps (association keys).

#include "common/SharedPtr.h"
#include "core/Attribute.h"
#include "core/AttributeComposite.h"

#include <cstdint>
#include <string>

namespace Core {
class Device;
}

namespace DiagnosticTree {

typedef Common::shared_ptr<Core::AttributeComposite> NodePtr;

// A text that lives for the whole run (a literal, a vocabulary constant, a registry name), held
// by its pointer.
Core::AttributeValue constantText(const char* text);
// A meaning: (attribute name, value), both as text.
Core::AttributeValue meaning(const std::string& name, const char* value);
Core::AttributeValue meaning(const std::string& name, const std::string& value);
// A meaning whose value is held as it is given (a number, for counts and speeds).
Core::AttributeValue meaning(const std::string& name, const Core::AttributeValue& value);

// A new node of that kind holding a copy of the map.
NodePtr newNode(const char* kind, const Core::AttributeMap& map);
// The same, appended as the parent's last child.
NodePtr addNode(const NodePtr& parent, const char* kind, const Core::AttributeMap& map);
// A new node of that kind appended to the parent, its map a copy of `base` that the caller
// finishes in place through the reference (valid while the node lives, to be filled before
// anyone else reads the node).
Core::AttributeMap& addNodeFrom(const NodePtr& parent, const char* kind, const Core::AttributeMap& base);
// A new node of that kind appended to the parent, its map empty; the caller fills it in place
// through `map` as above.
NodePtr addEmptyNode(const NodePtr& parent, const char* kind, Core::AttributeMap*& map);
// A new node of that kind appended to the parent, holding the value as it is: a map shared by
// many nodes (Core::AttributeValue::Shared) stays shared until one of them is changed.
NodePtr addSharedNode(const NodePtr& parent, const char* kind, const Core::AttributeValue& map);
// A copy of the node's map; empty when its value holds no map.
Core::AttributeMap mapOf(const Core::AttributeComposite& node);
// Sets the keys on the node's own map; a node whose map is shared (or that holds none) first
// gets a copy of its own, so the other holders keep theirs unchanged.
void setKeys(const NodePtr& node, const Core::AttributeMap& keys);

// A structure node {ATTR_NAME_NAME: structure name} appended to the parent.
NodePtr addStructure(const NodePtr& parent, const char* structureName);

// The meaning of a whole member, with an optional severity (a constant, held by pointer).
void annotate(const NodePtr& member, const Core::AttributeValue& metaValue, const char* severity = nullptr);
// A bit node under the member: its number (8 bits wide), its meaning and optional severity.
NodePtr addBit(const NodePtr& member, std::uint8_t bit, const Core::AttributeValue& metaValue,
               const char* severity = nullptr);

// A member built by hand (added members, parsed replies): its keys but the offset, which a
// caller adds where the member has one.
Core::AttributeMap memberMap(const char* type, const Core::AttributeValue& size, const char* name,
                             const std::string& value);

} // namespace DiagnosticTree

// Association keys: the map that names the device a node or entry is about.
Core::AttributeMap makeUniqueIdAssociation(Core::Device& device);
Core::AttributeMap makeLogicalDriveAssociation(const unsigned short& driveNumber);
Core::AttributeMap makePhysicalDriveAssociation(const unsigned short& deviceNumber);
Core::AttributeMap makePhysicalDriveAssociationByIndex(const unsigned short& driveIndex,
                                                       Common::shared_ptr<Core::Device> device);

// The device number of the drive that a controller reply addresses by index (seven drives per
// port): (index / 7) * drives-per-port + index % 7, in 16 bits, when the device's controller
// tells its drives per port; the index itself otherwise.
unsigned short convertDeviceIndex(const unsigned short& driveIndex, Common::shared_ptr<Core::Device> device);
