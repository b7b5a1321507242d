#pragma once

#include "core/Device.h"

namespace Interface {
namespace StorageMod {

// Started at the module root, it discovers the top-level devices but nothing below
// array controllers and host-bus adapters; started anywhere else, it discovers everything.
class DefaultReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    explicit DefaultReenumeratePredicate(Common::shared_ptr<Core::Device> start);

    bool RunDiscoverOperation(Common::shared_ptr<Core::Device>& device, std::string& name) override;

protected:
    bool m_isModRoot;
};

} // namespace StorageMod
} // namespace Interface
