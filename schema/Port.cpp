/*
 * Gives a controller port its published type, its key under the owning array controller and its
 * visitor dispatch. Identity rests only on that key, so two ports match only when their keys,
 * built from the parent and the port number, are equal.
 */
#include "schema/Port.h"

#include "core/vocabulary/StorageMod.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"

namespace Schema {

namespace {

const char* const KEY_TAG = "Port";
const char* const KEY_WITHOUT_PARENT = "xxx";

} // namespace

Port::Port(const std::string&, const unsigned short& portNumber) : m_portNumber(portNumber)
{
    publishType(*this, Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT);
}

Port::~Port() = default;

bool Port::IsSameDevice(const Core::Device* other)
{
    const Port* port = sameKind<Port>(other);
    // The other port arrives as const, and GetKey is called on it through a const_cast, which
    // suggests GetKey is not a const member.
    return port && const_cast<Port*>(port)->GetKey() == GetKey();
}

std::string Port::BuildKey()
{
    if (!HasParent())
        return KEY_WITHOUT_PARENT;
    // Example: port 3 gives childKey's joining of the owning array controller's key, the tag
    // "Port" and the text "3".
    return childKey(*this, REFERENCE_OWNING_ARRAY_CONTROLLER, KEY_TAG, decimalText(m_portNumber));
}

Core::OperationReturn Port::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorPort>(visitor, *this);
}

} // namespace Schema
