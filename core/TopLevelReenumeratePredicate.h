#pragma once

#include "core/DefaultReenumeratePredicate.h"

namespace YLMCOMMON {

// Called with each device a processing phase reaches; may be null.
typedef void (*ReenumerateCallback)(Common::shared_ptr<Core::Device> device);

// Lists the top-level devices: no associations, and write operations registered on
// first use.
class TopLevelReenumeratePredicate : public Interface::StorageMod::DefaultReenumeratePredicate {
public:
    explicit TopLevelReenumeratePredicate(Common::shared_ptr<Core::Device> start);

    bool RunAssociationOperation(Common::shared_ptr<Core::Device>& device, std::string& name) override;
    bool DeferWriteOperations() override;
};

// The same, telling the callback about every device of every processing phase.
class TopLevelReenumeratePredicateWithCallback : public TopLevelReenumeratePredicate {
public:
    TopLevelReenumeratePredicateWithCallback(Common::shared_ptr<Core::Device> start, ReenumerateCallback callback);

    bool DescendInto(Common::shared_ptr<Core::Device>& device, bool processing) override;

private:
    ReenumerateCallback m_callback;
};

// Everything runs; the callback hears of every device of every processing phase, and
// write operations are registered on first use.
class ReenumeratePredicateWithCallback : public Core::Device::ReenumeratePredicate {
public:
    explicit ReenumeratePredicateWithCallback(ReenumerateCallback callback);

    bool DescendInto(Common::shared_ptr<Core::Device>& device, bool processing) override;
    bool DeferWriteOperations() override;

private:
    ReenumerateCallback m_callback;
};

} // namespace YLMCOMMON
