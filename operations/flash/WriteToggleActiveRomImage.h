#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Makes an array controller switch its active firmware image for the other one it holds.
// Offered unless the controller reports that it has no recovery image.
class WriteToggleActiveRomImage : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteToggleActiveRomImage();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
