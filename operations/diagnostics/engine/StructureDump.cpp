#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "structures/StructureProxy.h"

#include <string>

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
using namespace DiagnosticTree;

const std::string ARRAY_SUFFIX = " []";

bool isReserved(const std::string& type)
{
    return type == "RESERVED" || type == "RESERVED []";
}

std::string elementName(const std::string& type)
{
    return type.find(ARRAY_SUFFIX) != std::string::npos ? type.substr(0, type.size() - ARRAY_SUFFIX.size()) : type;
}

// The held bytes from an offset on; none when the offset lies beyond them.
std::uint32_t heldFrom(std::uint32_t held, std::uint32_t offset)
{
    return offset < held ? held - offset : 0;
}

Core::AttributeMap describedMember(const std::string& type, std::uint32_t size, std::uint32_t offset, const char* name)
{
    Core::AttributeMap map;
    map[Interface::ZOLTMod::Device::ATTR_NAME_TYPE] = Core::AttributeValue(type);
    map[Tree::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Tree::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    map[Tree::ATTR_NAME_NAME] = constantText(name);
    return map;
}

void dumpElements(const std::string& type, std::uint32_t size, std::uint32_t offset, const char* name,
                  const unsigned char* data, std::uint32_t held, const ReadDeviceDiagnosticInfo::NodePtr& parent)
{
    const NodePtr member = addNode(parent, Tree::ATTR_NAME_MEMBER_STRUCTURE, describedMember(type, size, offset, name));
    const std::string element = elementName(type);
    const std::uint32_t elementSize = StructureProxy(element).getSize();
    if (elementSize == 0)
        return;
    for (std::uint32_t i = 0; i < size / elementSize; ++i) {
        Core::AttributeMap at;
        at[Tree::ATTR_NAME_OFFSET] = Core::AttributeValue(i * elementSize);
        const NodePtr instance = addNode(member, Tree::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, at);
        const std::uint32_t start = offset + i * elementSize;
        ReadDeviceDiagnosticInfo::dumpStructure(element.c_str(), start < held ? data + start : nullptr,
                                                heldFrom(held, start), instance);
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpStructure(const char* structureName, const void* data, std::uint32_t held,
                                             NodePtr parent)
{
    const StructureProxy proxy(structureName, data, held);
    Core::AttributeMap size;
    size[Tree::ATTR_NAME_SIZE] = Core::AttributeValue(proxy.getSize());
    setKeys(parent, size);

    const Common::list<const char*> names = proxy.getMemberNames();
    for (Common::list<const char*>::const_iterator name = names.begin(); name != names.end(); ++name) {
        std::string type;
        std::uint32_t memberSize = 0;
        std::uint32_t offset = 0;
        bool isStructure = false;
        proxy.getMemberInfo(*name, type, memberSize, offset, isStructure);
        if (isStructure)
            dumpElements(type, memberSize, offset, *name, static_cast<const unsigned char*>(data), held, parent);
        else if (!isReserved(type)) {
            Core::AttributeMap map = describedMember(type, memberSize, offset, *name);
            map[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(proxy.getMemberValue(*name));
            addNode(parent, Tree::ATTR_NAME_MEMBER, map);
        }
    }
}

ReadDeviceDiagnosticInfo::NodePtr ReadDeviceDiagnosticInfo::findChild(NodePtr parent, const char* name)
{
    for (Core::AttributeCompositeList::iterator child = parent->ChildrenBegin(); child != parent->ChildrenEnd();
         ++child) {
        // A child without a map or a name counts as named by the empty text.
        const Core::AttributeMap* map = (*child)->second.GetAs<Core::AttributeMap>();
        const Core::AttributeMap::const_iterator found = map ? map->find(Tree::ATTR_NAME_NAME) : Core::AttributeMap::const_iterator();
        const bool named = map != nullptr && found != map->end();
        if (named ? found->second.HasText(name) : *name == '\0')
            return *child;
    }
    return NodePtr(new Core::AttributeComposite());
}

} // namespace Operations
