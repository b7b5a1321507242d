#pragma once

// A device tree for the report library's tests: devices of any kind, operations whose work a
// test writes, and the library's state pointed at the tree for the test's lifetime.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"
#include "core/DeviceComposite.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistry.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/library/SDLGlobals.h"

namespace LibraryTest {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::AttributeComposite> NodePtr;

class Node;

class NodeVisitor {
public:
    virtual ~NodeVisitor() {}
    virtual Core::OperationReturn visit(Node& node) = 0;
};

// A device whose kind is whatever its ATTR_NAME_TYPE says. Re-enumeration never deletes it, so
// a tree built by hand survives the library's re-enumerations.
class Node : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Node>,
             public DeviceOperationRegistry<Node> {
public:
    Node(const std::string& kind, const std::string& id, const DevicePtr* owner = nullptr) : m_id(id), m_owner(owner)
    {
        SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(kind)));
        if (!id.empty())
            SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id)));
    }
    Node(const Node& other)
        : Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Node>(other), m_id(other.m_id), m_owner(nullptr)
    {
    }

    bool IsSameDevice(const Core::Device* other) override
    {
        const Node* node = dynamic_cast<const Node*>(other);
        return node == this || (node && !m_id.empty() && node->m_id == m_id);
    }
    bool IsDeletable() override { return false; }
    DevicePtr GetSharedThis() override
    {
        return m_owner ? *m_owner : Core::DeviceComposite::GetSharedThis();
    }
    // The framework publishes the key as the unique id: top-level devices are known by their id.
    std::string BuildKey() override
    {
        if (!HasParent())
            return "ROOT";
        const DevicePtr parent = GetParent();
        return parent->HasParent() ? parent->GetKey() + "," + m_id : m_id;
    }
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override
    {
        if (NodeVisitor* own = dynamic_cast<NodeVisitor*>(&visitor))
            return own->visit(*this);
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    }

    void set(const std::string& name, const std::string& value)
    {
        SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    }

    std::string m_id;

private:
    const DevicePtr* m_owner;
};

// An operation of the test kind: its name, which devices offer it, and its work.
class ScriptedOperation : public NodeVisitor, public Core::DeviceOperation {
public:
    typedef std::function<Core::OperationReturn(Node&, ScriptedOperation&)> Body;
    typedef std::function<bool(Core::Device&)> Offered;

    ScriptedOperation(const std::string& name, const Offered& offered, const Body& body)
        : Core::DeviceOperation(0), m_name(name), m_offered(offered), m_body(body)
    {
    }

    std::string pNameImpl() const override { return m_name; }
    // Write operations come back to every device after each re-enumeration.
    int pTypeImpl() const override { return TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override
    {
        return Common::shared_ptr<Core::Filter>(new OfferedFilter(m_offered));
    }
    Core::OperationReturn visit(Core::Device& device) override { return Core::DeviceOperation::visit(device); }
    Core::OperationReturn visit(Node& node) override
    {
        ++m_runs;
        return m_body ? m_body(node, *this) : Core::OperationReturn();
    }

    int m_runs = 0;

private:
    class OfferedFilter : public Core::Filter {
    public:
        explicit OfferedFilter(const Offered& offered) : m_offered(offered) {}
        Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
        {
            Core::FilterReturn verdict;
            if (m_offered && !m_offered(*device))
                verdict.setUnavailable(
                    Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }

    private:
        Offered m_offered;
    };

    std::string m_name;
    Offered m_offered;
    Body m_body;
};

// A device carrying this attribute answers the diagnostic operation without a data tree.
extern const char* const NoDiagnosticData;

// Diagnostic attribute trees as the dump engine publishes them.
NodePtr diagnosticNode(const std::string& kind, const std::map<std::string, std::string>& attributes);
NodePtr addChild(const NodePtr& parent, const NodePtr& child);
// A "Device" tree of the kind with one structure holding the given members (name, value).
NodePtr deviceTree(const std::string& kind, const std::string& structure,
                   const std::vector<std::pair<std::string, std::string> >& members);

// The test's tree: a module root that the library takes as its own, and helpers to grow it.
class LibraryTree {
public:
    LibraryTree();
    ~LibraryTree();
    LibraryTree(const LibraryTree&) = delete;
    LibraryTree& operator=(const LibraryTree&) = delete;

    DevicePtr add(const DevicePtr& parent, const std::string& kind, const std::string& id,
                  const std::map<std::string, std::string>& attributes = {});
    template <class Kind>
    DevicePtr adopt(const DevicePtr& parent, Kind* device)
    {
        DevicePtr made(device);
        parent->AddDevice(made);
        return made;
    }
    Common::shared_ptr<ScriptedOperation> offer(const std::string& name, const ScriptedOperation::Offered& offered,
                                                const ScriptedOperation::Body& body);
    // The diagnostic operation on every device of the kinds, answering deviceTree(kind, ...).
    Common::shared_ptr<ScriptedOperation> offerDiagnostics(const std::vector<std::string>& kinds);
    // Makes the operations offered so far available on every device of the tree.
    void refresh();

    DevicePtr root;

private:
    YLMSDL_PRIVATE::ScopedLibraryState* m_state;
};

// Offered on devices whose kind is one of these.
ScriptedOperation::Offered kindsOf(const std::vector<std::string>& kinds);

} // namespace LibraryTest
