/*
 * Builds the root device of a tree. Each root gets a process-unique key, and three attributes are
 * set at construction: its type, its unique id (the key) and the module version. Copies keep the
 * key, so a clone counts as the same device. GetSharedThis gives every holder one shared count.
 */
#include "core/ModRoot.h"

#include "core/Module.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/VisitorModRoot.h"

namespace Schema {

unsigned int ModRoot::sm_keyCounter = 0;

// The key comes from a process-wide counter: the first root gets "MR:0" and the next "MR:1". A
// copy takes no new number.
ModRoot::ModRoot() : m_key("MR:" + std::to_string(sm_keyCounter++))
{
    SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                                 Core::AttributeValue(Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)));
    SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(m_key)));
    SetAttribute(Core::Attribute(Interface::ZOLTMod::ModRoot::ATTR_NAME_ZOLTMOD_VERSION,
                                 Core::AttributeValue(moduleVersionText())));
}

ModRoot::ModRoot(const ModRoot& other)
    : Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, ModRoot>(other),
      DeviceOperationRegistry<ModRoot>(other), m_key(other.m_key)
{
}

// The self pointer holds no share: its count belongs to the owners, and the last of
// them frees it after this destructor has run.
ModRoot::~ModRoot() = default;

bool ModRoot::IsSameDevice(const Core::Device* other)
{
    const ModRoot* root = dynamic_cast<const ModRoot*>(other);
    // Identity is the key, so a root and its clones match, while any non-root device never
    // matches.
    return root != nullptr && root->m_key == m_key;
}

Common::shared_ptr<Core::Device> ModRoot::GetSharedThis()
{
    Pointer self = m_self.Get();
    // The first call wraps this in a new shared pointer and remembers it, and later calls return
    // the remembered pointer. Because of this, all holders share one count rather than each owning
    // the root separately.
    if (!self) {
        self = Pointer(this);
        m_self.Remember(self);
    }
    return self;
}

std::string ModRoot::BuildKey()
{
    return m_key;
}

Common::shared_ptr<Core::Device> ModRoot::Clone() const
{
    // The copy is handed out through its own GetSharedThis, so it is owned the same way as any
    // root.
    return (new ModRoot(*this))->GetSharedThis();
}

Core::OperationReturn ModRoot::Accept(Core::VisitorDevice& visitor)
{
    Core::OperationReturn result(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    if (VisitorModRoot* rootVisitor = dynamic_cast<VisitorModRoot*>(&visitor))
        result = rootVisitor->visit(*this);
    return result;
}

} // namespace Schema
