#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"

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

NodePtr addIndex(const NodePtr& member, std::uint16_t index, const Core::AttributeMap* association,
                 const Core::AttributeValue* metaValue, const char* severity)
{
    Core::AttributeMap* map = nullptr;
    const NodePtr node = addEmptyNode(member, Tree::ATTR_NAME_INDEX, map);
    (*map)[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(index));
    if (association != nullptr)
        (*map)[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(*association);
    if (metaValue != nullptr)
        (*map)[Tree::ATTR_NAME_META_VALUE] = *metaValue;
    if (severity != nullptr)
        (*map)[Tree::ATTR_NAME_STATUS] = constantText(severity);
    return node;
}

NodePtr addByteIndex(const NodePtr& member, std::uint8_t index, const Core::AttributeValue& metaValue)
{
    Core::AttributeMap map;
    map[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned char>(index));
    map[Tree::ATTR_NAME_META_VALUE] = metaValue;
    return addNode(member, Tree::ATTR_NAME_INDEX, map);
}

NodePtr addDriveBit(const NodePtr& member, std::uint16_t bit, const Core::AttributeMap& association,
                    const Core::AttributeValue* metaValue)
{
    Core::AttributeMap map;
    map[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(bit));
    map[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
    if (metaValue != nullptr)
        map[Tree::ATTR_NAME_META_VALUE] = *metaValue;
    return addNode(member, Tree::ATTR_NAME_BIT_POSITION, map);
}

NodePtr addMember(const NodePtr& structure, const char* type, const Core::AttributeValue& size,
                  const Core::AttributeValue& offset, const char* name, const std::string& value)
{
    Core::AttributeMap map = memberMap(type, size, name, value);
    map[Tree::ATTR_NAME_OFFSET] = offset;
    return addNode(structure, Tree::ATTR_NAME_MEMBER, map);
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
