#include "core/DeviceFactory.h"

#include "schema/ModRoot.h"

namespace Core {

Common::shared_ptr<Device> DeviceFactory::GetRoot()
{
    static Common::shared_ptr<Device> root;
    if (!root) {
        root = (new Schema::ModRoot())->GetSharedThis();
        root->Refresh();
    }
    return root;
}

} // namespace Core
