#pragma once

#include <string>

#include "core/Device.h"
#include "core/OperationReturn.h"
#include "core/VisitorDevice.h"
#include "core/vocabulary/ZOLTMod.h"

// What every device kind shares: the double dispatch of Accept, the identity cast, and the
// publishing of the type and identity attributes by the constructors.
//
// A kind derives, in this order, from
//     Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Kind>,
//     its transport parts (BMICForwardDevice, ConcreteSCSIDevice ...), and
//     DeviceOperationRegistry<Kind>;
// its constructor publishes the type first (publishType), then only the identity attributes
// the kind itself names; it overrides IsSameDevice (sameKind), BuildKey (DeviceKey.h) and
// Accept (acceptVisitor), and UpdateFrom only where rediscovery takes over private data.
namespace Schema {

// Accept: an operation that does not serve the kind is not reachable on it; one that does
// gets its visit's result, status included.
template <class KindVisitor, class Kind>
Core::OperationReturn acceptVisitor(Core::VisitorDevice& visitor, Kind& device)
{
    Core::OperationReturn result(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    KindVisitor* kindVisitor = dynamic_cast<KindVisitor*>(&visitor);
    if (kindVisitor)
        result.Merge(kindVisitor->visit(device));
    return result;
}

// The other device as this kind, or null when it is absent or of another kind.
template <class Kind>
const Kind* sameKind(const Core::Device* other)
{
    return other ? dynamic_cast<const Kind*>(other) : nullptr;
}

// Identity judged by attributes alone, whatever the other device's class: it publishes the
// given type, and both devices carry the named attribute with equal texts.
bool sameByAttribute(const Core::Device& device, const Core::Device* other, const char* type,
                     const char* name);

void publishText(Core::Device& device, const std::string& name, const std::string& value);

// Every constructor publishes its kind's type constant first.
void publishType(Core::Device& device, const char* type);

// Numbers in keys and identity attributes are unsigned decimals.
std::string decimalText(unsigned int value);

} // namespace Schema
