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

// The texts most members hold, a single byte or a zero number of each width, made once and
// numbered; the members holding one of them share their whole key map (below).
class CommonTexts {
public:
    static const CommonTexts& get()
    {
        static const CommonTexts texts;
        return texts;
    }
    // The text's number; -1 when it is not one of them.
    int find(const std::string& text) const
    {
        if (text.size() > sizeof("0x0000000000000000") - 1)
            return -1;
        const auto found = m_numbers.find(text);
        return found == m_numbers.end() ? -1 : found->second;
    }
    const Core::AttributeValue& value(int number) const { return m_values[number]; }

private:
    CommonTexts()
    {
        for (unsigned byte = 0; byte < 256; ++byte) {
            std::string hex;
            const unsigned char value = static_cast<unsigned char>(byte);
            TypeProxyText::appendHexElement(&value, 1, hex);
            add(hex);
        }
        for (const char* zero : {"", "0x0000", "0x00000000", "0x0000000000000000"})
            add(zero);
    }
    void add(const std::string& text)
    {
        m_numbers.emplace(text, static_cast<int>(m_values.size()));
        m_values.emplace_back(text);
    }

    std::unordered_map<std::string, int> m_numbers;
    std::vector<Core::AttributeValue> m_values;
};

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

// The key maps that members of one layout holding the same common text share, per member and
// text: the thousands of members of a layout's many buffers (a drive's error-log entries, every
// drive's status) then cost one node each instead of a map of their own. Kept per thread, since
// a map's lookup cache changes when it is searched; a member seen with many texts shares only
// the first few (null for the others: they get maps of their own).
class SharedMemberMaps {
public:
    const Core::AttributeValue* map(const std::shared_ptr<const StructurePlan>& plan, int structure, std::size_t member,
                                    int text)
    {
        Layout& layout = layoutOf(plan, structure);
        std::vector<std::pair<int, Core::AttributeValue>>& shared = layout.members[member];
        for (const std::pair<int, Core::AttributeValue>& held : shared)
            if (held.first == text)
                return &held.second;
        if (shared.size() == kMostPerMember)
            return nullptr;
        Core::AttributeMap keys = plan->members[member].keys;
        keys.lookup(Tree::ATTR_NAME_VALUE)->second = CommonTexts::get().value(text);
        shared.emplace_back(text, Core::AttributeValue::Shared(keys));
        return &shared.back().second;
    }

    // The same for any other short text: a member's value seen before (a drive's model, a size
    // every drive reports alike, the unchanged fields of a reply seen again) shares its map too.
    const Core::AttributeValue* map(const std::shared_ptr<const StructurePlan>& plan, int structure, std::size_t member,
                                    const std::string& text)
    {
        if (text.size() > kLongestText)
            return nullptr;
        Layout& layout = layoutOf(plan, structure);
        std::vector<std::pair<std::string, Core::AttributeValue>>& shared = layout.texts[member];
        for (const std::pair<std::string, Core::AttributeValue>& held : shared)
            if (held.first == text)
                return &held.second;
        if (shared.size() == kMostPerMember)
            return nullptr;
        Core::AttributeMap keys = plan->members[member].keys;
        keys.lookup(Tree::ATTR_NAME_VALUE)->second = Core::AttributeValue(text);
        shared.emplace_back(text, Core::AttributeValue::Shared(keys));
        return &shared.back().second;
    }

    static SharedMemberMaps& ofThisThread()
    {
        thread_local SharedMemberMaps maps;
        return maps;
    }

private:
    static const std::size_t kMostPerMember = 16;
    static const std::size_t kLongestText = 64;
    struct Layout {
        std::shared_ptr<const StructurePlan> plan;
        std::vector<std::vector<std::pair<int, Core::AttributeValue>>> members;
        std::vector<std::vector<std::pair<std::string, Core::AttributeValue>>> texts;
    };

    Layout& layoutOf(const std::shared_ptr<const StructurePlan>& plan, int structure)
    {
        if (m_layouts.size() <= static_cast<std::size_t>(structure))
            m_layouts.resize(structure + 1);
        Layout& layout = m_layouts[structure];
        if (layout.plan != plan) {
            layout.plan = plan;
            layout.members.assign(plan->members.size(), {});
            layout.texts.assign(plan->members.size(), {});
        }
        return layout;
    }

    std::vector<Layout> m_layouts;
};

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
    SharedMemberMaps& shared = SharedMemberMaps::ofThisThread();
    for (std::size_t index = 0; index < plan->members.size(); ++index) {
        const MemberPlan& member = plan->members[index];
        if (member.isStructure) {
            dumpElements(member, static_cast<const unsigned char*>(data), held, parent);
            continue;
        }
        const std::string text =
            member.formatter != nullptr ? proxy.getMemberValue(member.member, *member.formatter) : std::string();
        const int common = CommonTexts::get().find(text);
        const Core::AttributeValue* sharedMap =
            common >= 0 ? shared.map(plan, structure, index, common) : shared.map(plan, structure, index, text);
        if (sharedMap != nullptr) {
            addSharedNode(parent, Tree::ATTR_NAME_MEMBER, *sharedMap);
            continue;
        }
        Core::AttributeMap& map = addNodeFrom(parent, Tree::ATTR_NAME_MEMBER, member.keys);
        map.lookup(Tree::ATTR_NAME_VALUE)->second =
            common >= 0 ? CommonTexts::get().value(common) : Core::AttributeValue(text);
    }
}

ReadDeviceDiagnosticInfo::NodePtr ReadDeviceDiagnosticInfo::findChild(NodePtr parent, const char* name)
{
    for (Core::AttributeCompositeList::iterator child = parent->ChildrenBegin(); child != parent->ChildrenEnd();
         ++child) {
        // A child without a map or a name counts as named by the empty text.
        const Core::AttributeMap* map = (*child)->second.GetAs<Core::AttributeMap>();
        // A search that leaves the map's lookup cache alone: the map may be shared.
        const Core::AttributeMap::const_iterator found = map ? map->lookup(Tree::ATTR_NAME_NAME) : Core::AttributeMap::const_iterator();
        const bool named = map != nullptr && found != map->end();
        if (named ? found->second.HasText(name) : *name == '\0')
            return *child;
    }
    return NodePtr(new Core::AttributeComposite());
}

} // namespace Operations
