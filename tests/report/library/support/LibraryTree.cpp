/*
 * Builds device trees and scripted operations for the report library's tests. LibraryTree owns a
 * root node that the library state is built over. add and adopt hang devices below that root, and
 * offer puts operations into the registry that every Node shares. refresh has to run after the
 * last offer so that each device picks the operations up. diagnosticNode, addChild and deviceTree
 * build the attribute trees that the diagnostic operation returns.
 */
#include "support/LibraryTree.h"

#include <algorithm>

#include "core/vocabulary/ZOLTMod.h"

namespace LibraryTest {

namespace {

using namespace Interface::DiagnosticMod::AttributeComposite;

// Resets the starting device before its children and recurses depth first, so every device below
// the starting one is reset; a device with no children ends the recursion.
void refreshAll(const DevicePtr& device)
{
    device->ResetWriteOperations();
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child)
        refreshAll(*child);
}

} // namespace

// Used as an attribute name; the diagnostic body below checks only whether a device has it.
const char* const NoDiagnosticData = "TEST_NO_DIAGNOSTIC_DATA";

NodePtr diagnosticNode(const std::string& kind, const std::map<std::string, std::string>& attributes)
{
    // The whole map becomes the node's single value, keyed by attribute name; an empty argument
    // gives a node holding an empty map.
    Core::AttributeMap map;
    for (const auto& attribute : attributes)
        map[attribute.first] = Core::AttributeValue(attribute.second);
    return NodePtr(new Core::AttributeComposite(kind, Core::AttributeValue(map)));
}

NodePtr addChild(const NodePtr& parent, const NodePtr& child)
{
    parent->AddChild(child);
    // Returning the child lets one call both attach a node and keep it, as deviceTree does with
    // its structure node.
    return child;
}

NodePtr deviceTree(const std::string& kind, const std::string& structure,
                   const std::vector<std::pair<std::string, std::string> >& members)
{
    NodePtr root = diagnosticNode(ATTR_NAME_DIAGNOSTIC_DATA, {{Interface::ZOLTMod::Device::ATTR_NAME_TYPE, kind}});
    NodePtr section = addChild(root, diagnosticNode(ATTR_NAME_STRUCTURE, {{ATTR_NAME_NAME, structure}, {ATTR_NAME_SIZE, "4"}}));
    // Members are laid out back to back, four bytes each, so three members get the offsets "0",
    // "4" and "8".
    unsigned offset = 0;
    for (const auto& member : members) {
        addChild(section, diagnosticNode(ATTR_NAME_MEMBER, {{ATTR_NAME_NAME, member.first},
                                                            {ATTR_NAME_VALUE, member.second},
                                                            {ATTR_NAME_SIZE, "4"},
                                                            {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, "VT_DWORD"},
                                                            {ATTR_NAME_OFFSET, std::to_string(offset)}}));
        offset += 4;
    }
    return root;
}

ScriptedOperation::Offered kindsOf(const std::vector<std::string>& kinds)
{
    // The vector is captured by value, so the predicate outlives the caller's list. A device whose
    // type is not in the list is not offered the operation, and an empty list offers it on none.
    return [kinds](Core::Device& device) {
        const std::string kind = device.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
}

LibraryTree::LibraryTree() : root(), m_state(nullptr)
{
    // Clearing first keeps operations registered by an earlier test out of this tree.
    DeviceOperationRegistry<Node>::sm_operations.clear();
    // The node keeps the address of this root member and hands it back as its shared self, which
    // is why a LibraryTree can't be copied. The empty id sets no unique-id attribute.
    root = DevicePtr(new Node(Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, "", &root));
    // root must already be assigned here, because the library state is built over it.
    m_state = new YLMSDL_PRIVATE::ScopedLibraryState(root);
    // These generator fields appear in the report text; the threads test looks for the version
    // name there.
    YLMSDL_PRIVATE::SDLGlobals.m_report.m_generator.m_versionName = "KRU Version";
    YLMSDL_PRIVATE::SDLGlobals.m_report.m_generator.m_versionValue = "2.40.13.0";
}

LibraryTree::~LibraryTree()
{
    // The library state goes first; the registry is emptied afterwards so the next tree starts
    // with no operations.
    delete m_state;
    DeviceOperationRegistry<Node>::sm_operations.clear();
}

DevicePtr LibraryTree::add(const DevicePtr& parent, const std::string& kind, const std::string& id,
                           const std::map<std::string, std::string>& attributes)
{
    // With an empty id the node gets no unique-id attribute, and IsSameDevice then matches it only
    // with itself.
    Node* node = new Node(kind, id);
    for (const auto& attribute : attributes)
        node->set(attribute.first, attribute.second);
    DevicePtr made(node);
    // The parent shares ownership through the pointer. The returned copy lets a test add children
    // or reach the device later.
    parent->AddDevice(made);
    return made;
}

Common::shared_ptr<ScriptedOperation> LibraryTree::offer(const std::string& name,
                                                         const ScriptedOperation::Offered& offered,
                                                         const ScriptedOperation::Body& body)
{
    Common::shared_ptr<ScriptedOperation> operation(new ScriptedOperation(name, offered, body));
    // Once appended, the operation is registered but not yet on the devices, so refresh must
    // follow. The returned pointer lets a test read m_runs.
    DeviceOperationRegistry<Node>::sm_operations.push_back(operation);
    return operation;
}

Common::shared_ptr<ScriptedOperation> LibraryTree::offerDiagnostics(const std::vector<std::string>& kinds)
{
    return offer(Interface::DiagnosticMod::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, kindsOf(kinds),
                 [](Node& node, ScriptedOperation&) {
                     Core::OperationReturn result;
                     // A device marked with NoDiagnosticData answers with an empty result that has
                     // no data attribute.
                     if (node.HasAttribute(NoDiagnosticData))
                         return result;
                     const std::string kind = node.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
                     // Any other device answers with a tree typed with its own kind, holding one
                     // structure that has a single member at offset 0.
                     result.SetAttribute(Core::Attribute(
                         ATTR_NAME_DIAGNOSTIC_DATA,
                         Core::AttributeValue(deviceTree(kind, "PHYSICAL_DRIVE_STATUS", {{"dwStatusFlags", "0x00000001"}}))));
                     return result;
                 });
}

void LibraryTree::refresh()
{
    refreshAll(root);
}

} // namespace LibraryTest
