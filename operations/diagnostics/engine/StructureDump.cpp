#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "structures/StructureProxy.h"
#include "structures/StructureRegistry.h"
#include "structures/TypeProxyFactory.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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

// What converting one member needs that does not depend on the bytes: worked out once per
// layout, so that each of the many buffers of one layout (a drive's error-log entries, every
// drive's status) costs only its value texts and its nodes.
struct MemberPlan {
    bool isStructure;
    int member;                           // registry index, for the value text
    const TypeProxy* formatter;           // a value member's
    Common::shared_ptr<TypeProxy> registered; // keeps the formatter alive
    Core::AttributeMap keys;              // type, size, offset and name; a value member's value too, held empty
    std::string element;                  // a member structure's element layout
    std::uint32_t elementSize;
    std::uint32_t size;
    std::uint32_t offset;
};

struct StructurePlan {
    unsigned formatters;                  // TypeProxyFactory::registeredCount() when worked out
    Core::AttributeMap size;              // the structure's ATTR_NAME_SIZE
    std::vector<MemberPlan> members;      // in the registry's order, reserved ones left out
};

Core::AttributeMap describedMember(const std::string& type, std::uint32_t size, std::uint32_t offset, const char* name)
{
    Core::AttributeMap map;
    map[Interface::ZOLTMod::Device::ATTR_NAME_TYPE] = Core::AttributeValue(type);
    map[Tree::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Tree::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    map[Tree::ATTR_NAME_NAME] = constantText(name);
    return map;
}

std::shared_ptr<const StructurePlan> makePlan(const StructureProxy& proxy)
{
    std::shared_ptr<StructurePlan> plan = std::make_shared<StructurePlan>();
    plan->formatters = TypeProxyFactory::registeredCount();
    plan->size[Tree::ATTR_NAME_SIZE] = Core::AttributeValue(proxy.getSize());
    const Common::list<const char*> names = proxy.getMemberNames();
    for (Common::list<const char*>::const_iterator name = names.begin(); name != names.end(); ++name) {
        MemberPlan member;
        member.member = proxy.memberIndex(*name);
        std::string type;
        member.size = 0;
        member.offset = 0;
        member.isStructure = false;
        if (member.member >= 0)
            proxy.getMemberInfo(member.member, type, member.size, member.offset, member.isStructure);
        if (!member.isStructure && isReserved(type))
            continue;
        member.keys = describedMember(type, member.size, member.offset, *name);
        member.formatter = nullptr;
        member.elementSize = 0;
        if (member.isStructure) {
            member.element = elementName(type);
            member.elementSize = StructureProxy(member.element).getSize();
        } else if (member.member >= 0) {
            member.formatter = &StructureProxy::memberFormatter(member.member, member.registered);
        }
        // The value's entry comes with the copy of the keys and is only filled in: no entry is
        // added to each member's map.
        if (!member.isStructure)
            member.keys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue();
        plan->members.push_back(std::move(member));
    }
    return plan;
}

// A member's value text. Most members hold a single byte or a zero number: those texts are
// made once and shared instead of once per member.
Core::AttributeValue valueText(const std::string& text)
{
    static const std::unordered_map<std::string, Core::AttributeValue> common = [] {
        std::unordered_map<std::string, Core::AttributeValue> texts;
        for (unsigned byte = 0; byte < 256; ++byte) {
            std::string hex;
            const unsigned char value = static_cast<unsigned char>(byte);
            TypeProxyText::appendHexElement(&value, 1, hex);
            texts.emplace(hex, Core::AttributeValue(hex));
        }
        for (const char* zero : {"", "0x0000", "0x00000000", "0x0000000000000000"})
            texts.emplace(zero, Core::AttributeValue(std::string(zero)));
        return texts;
    }();
    if (text.size() <= sizeof("0x0000000000000000") - 1) {
        const auto found = common.find(text);
        if (found != common.end())
            return found->second;
    }
    return Core::AttributeValue(text);
}

// The plans by registry structure index; a plan is worked out again once more formatters are
// registered, as they change member types and texts.
std::shared_ptr<const StructurePlan> planFor(const StructureProxy& proxy, int structure)
{
    static std::mutex lock;
    static std::vector<std::shared_ptr<const StructurePlan>> plans;
    const std::lock_guard<std::mutex> hold(lock);
    if (plans.size() <= static_cast<std::size_t>(structure))
        plans.resize(structure + 1);
    std::shared_ptr<const StructurePlan>& plan = plans[structure];
    if (!plan || plan->formatters != TypeProxyFactory::registeredCount())
        plan = makePlan(proxy);
    return plan;
}

void dumpElements(const MemberPlan& member, const unsigned char* data, std::uint32_t held,
                  const ReadDeviceDiagnosticInfo::NodePtr& parent)
{
    const NodePtr node = newNode(Tree::ATTR_NAME_MEMBER_STRUCTURE, member.keys);
    parent->AddChild(node);
    if (member.elementSize == 0)
        return;
    for (std::uint32_t i = 0; i < member.size / member.elementSize; ++i) {
        Core::AttributeMap* at = nullptr;
        const NodePtr instance = addEmptyNode(node, Tree::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, at);
        (*at)[Tree::ATTR_NAME_OFFSET] = Core::AttributeValue(i * member.elementSize);
        const std::uint32_t start = member.offset + i * member.elementSize;
        ReadDeviceDiagnosticInfo::dumpStructure(member.element.c_str(), start < held ? data + start : nullptr,
                                                heldFrom(held, start), instance);
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpStructure(const char* structureName, const void* data, std::uint32_t held,
                                             NodePtr parent)
{
    const StructureProxy proxy(structureName, data, held);
    const int structure = findStructure(structureName);
    if (structure < 0) {
        setKeys(parent, makePlan(proxy)->size);
        return;
    }
    const std::shared_ptr<const StructurePlan> plan = planFor(proxy, structure);
    setKeys(parent, plan->size);
    for (const MemberPlan& member : plan->members) {
        if (member.isStructure) {
            dumpElements(member, static_cast<const unsigned char*>(data), held, parent);
            continue;
        }
        Core::AttributeMap& map = addNodeFrom(parent, Tree::ATTR_NAME_MEMBER, member.keys);
        map.lookup(Tree::ATTR_NAME_VALUE)->second =
            valueText(member.formatter != nullptr ? proxy.getMemberValue(member.member, *member.formatter) : std::string());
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
