#pragma once

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "core/SelfPointer.h"

#include <string>

namespace Core {
class ScopedDeviceFactoryRoot;
} // namespace Core

namespace Schema {

// The device at the top of every tree: the storage module itself, carrying its version.
// A root is always made on the heap and owned through GetSharedThis (or Clone, which is
// the copy's GetSharedThis): every pointer to it shares one count, and the last one
// deletes it.
class ModRoot
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, ModRoot>,
      public DeviceOperationRegistry<ModRoot> {
public:
    ModRoot();
    ModRoot(const ModRoot& other);
    ~ModRoot() override;

    bool IsSameDevice(const Core::Device* other) override;
    Common::shared_ptr<Core::Device> GetSharedThis() override;
    std::string BuildKey() override;
    Common::shared_ptr<Core::Device> Clone() const override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

private:
    friend class Core::ScopedDeviceFactoryRoot;
    typedef Common::shared_ptr<Core::Device> Pointer;

    std::string m_key;
    // The owners' pointer, so that handing out copies never keeps the root alive by itself.
    Core::SelfPointer<Core::Device> m_self;

    static unsigned int sm_keyCounter;
};

} // namespace Schema
