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

}  // namespace YLMSDL_PRIVATE
