#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// A storage enclosure processor: the management processor of an enclosure or backplane,
// reached through an array controller or a host-bus adapter. Its identity is the address
// record its SCSI transport part keeps.
class SEP
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, SEP>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public ConcreteCSMIDevice,
      public DeviceOperationRegistry<SEP> {
public:
    explicit SEP(const std::string& address);
    ~SEP() override;

    // The same processor when both records name the same sysfs path and address, even with
    // different device numbers.
    bool IsSameDevice(const Core::Device* other) override;
    // The owning controller's key and the device number; an enclosure adds nothing.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    // The controller's index of the processor, read from the address record on every call.
    unsigned short GetDeviceNumber() const;

    // Firmware floors of two enclosure model families: the processor's product id is one of
    // the family's and its firmware revision reaches the floor. False when either attribute
    // is absent.
    bool IsModelRevisionAtLeast31() const;
    bool IsModelRevisionAtLeast20() const;
};

// The type byte of an enclosure processor entry in the bus parameters.
std::string sepTypeValue(const unsigned char& code);

} // namespace Schema
