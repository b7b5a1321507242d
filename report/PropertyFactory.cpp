#include "report/PropertyFactory.h"

#include "report/PropertyComposite.h"

namespace YLMSDL_PRIVATE {

PropertyPtr PropertyFactory::sm_pRoot;

PropertyPtr PropertyFactory::CreateProperty(const std::string& name)
{
    if (sm_pRoot.get() == 0 || !name.empty())
        sm_pRoot = PropertyPtr(new PropertyComposite(name));
    return sm_pRoot;
}

// A property without a parent is the root, which the factory holds: its shared self is the
// factory's root, so the property's half lives here, beside it.
PropertyPtr Property::GetSharedThis()
{
    if (!HasParent())
        return PropertyFactory::CreateProperty("");
    // Share the parent's entry so the caller owns the node together with the tree.
    for (PropertyIterator it = m_pParent->ChildrenBegin(); it != m_pParent->ChildrenEnd(); ++it) {
        if ((*it).get() == this)
            return *it;
    }
    return PropertyPtr();
}

}  // namespace YLMSDL_PRIVATE
