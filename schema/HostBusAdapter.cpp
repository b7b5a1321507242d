/*
 * Models a host-bus adapter with no stored identifier. Its key comes from whichever identification
 * attribute it carries, tried in a fixed priority order, and its identity is the equality of keys.
 * The constructor publishes only the type, so identification attributes published later decide the
 * key.
 */
#include "schema/HostBusAdapter.h"

#include "common/List.h"
#include "core/AttributeValue.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/HostBusAdapterNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::HostBusAdapter;

const char* const KEY_TAG = "HBA";
const char* const NO_IDENTIFICATION = ":Fallthru:";
const char* const PCI_SEPARATOR = "_";

} // namespace

HostBusAdapter::HostBusAdapter(const std::string& address) : ConcreteSCSIDevice(address)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_HBA);
}

HostBusAdapter::~HostBusAdapter() = default;

bool HostBusAdapter::IsSameDevice(const Core::Device* other)
{
    const HostBusAdapter* adapter = sameKind<HostBusAdapter>(other);
    // GetKey is not const, so the other adapter is cast to call it.
    return adapter && const_cast<HostBusAdapter*>(adapter)->GetKey() == GetKey();
}

std::string HostBusAdapter::BuildKey()
{
    // An adapter with none of the identification attributes gets "HBA::Fallthru:", the tag and
    // colon followed by the marker text.
    return topLevelKey(KEY_TAG, Identification());
}

Core::OperationReturn HostBusAdapter::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorHostBusAdapter>(visitor, *this);
}

// Presence selects a rule, so an attribute published with an empty text still wins.
std::string HostBusAdapter::Identification() const
{
    // The order is WWN port, SAS address, any PCI part, device id, subsystem id, then marketing
    // name; the first present attribute decides.
    if (HasAttribute(Names::ATTR_NAME_WWN_PORT))
        return GetAttributeString(Names::ATTR_NAME_WWN_PORT);
    if (HasAttribute(Names::ATTR_NAME_SAS_ADDRESS)) {
        typedef Common::list<Core::AttributeValue> AddressList;
        const Core::AttributeValue value = GetAttribute(Names::ATTR_NAME_SAS_ADDRESS);
        const AddressList* addresses = value.GetAs<AddressList>();
        // Only the first SAS address is used; a value that is not a list, or an empty list, gives
        // an empty identification rather than falling through to later rules.
        return addresses && !addresses->empty() ? addresses->begin()->GetText() : std::string();
    }
    // A single PCI part is enough to choose this rule; missing parts are simply left out of the
    // location.
    if (HasAttribute(Names::ATTR_NAME_PCI_DOMAIN) || HasAttribute(Names::ATTR_NAME_PCI_BUS)
        || HasAttribute(Names::ATTR_NAME_PCI_DEVICE) || HasAttribute(Names::ATTR_NAME_PCI_FUNCTION))
        return PciLocation();
    if (HasAttribute(Names::ATTR_NAME_DEVICE_ID))
        return GetAttributeString(Names::ATTR_NAME_DEVICE_ID);
    if (HasAttribute(Names::ATTR_NAME_SUBSYSTEM_ID))
        return GetAttributeString(Names::ATTR_NAME_SUBSYSTEM_ID);
    if (HasAttribute(Names::ATTR_NAME_MARKETING_NAME))
        return GetAttributeString(Names::ATTR_NAME_MARKETING_NAME);
    return NO_IDENTIFICATION;
}

// Each present part; every part but the function is followed by the separator.
std::string HostBusAdapter::PciLocation() const
{
    std::string location;
    const char* const LEADING_PARTS[] = {Names::ATTR_NAME_PCI_DOMAIN, Names::ATTR_NAME_PCI_BUS,
                                         Names::ATTR_NAME_PCI_DEVICE};
    // Domain 0000, bus 03, device 00 and function 0 give "0000_03_00_0"; bus 03 and function 1
    // alone give "03_1"; without a function the text ends in "_".
    for (const char* part : LEADING_PARTS)
        if (HasAttribute(part))
            location += GetAttributeString(part) + PCI_SEPARATOR;
    if (HasAttribute(Names::ATTR_NAME_PCI_FUNCTION))
        location += GetAttributeString(Names::ATTR_NAME_PCI_FUNCTION);
    return location;
}

} // namespace Schema
