#pragma once

#include "core/DeviceOperation.h"

#include <string>

namespace Operations {

// Sends a controller command that the caller built (ATTR_NAME_BMIC_COMMAND, a BmicCommand*)
// through the controller's transport, with its own cache flags, retries and decoding; the
// caller reads the reply from the command. A failure is published as execute-and-report does.
// A device without a controller transport sends nothing and succeeds.
class ReadBMICCommand : public Core::DeviceOperation {
public:
    ReadBMICCommand();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    // Available on devices with a controller transport, else NOT_A_BMIC_DEVICE.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
