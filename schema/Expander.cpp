/*
 * Models an expander whose only state is the address record held by its SCSI transport part. The
 * device number is derived from that record on each call, published once at construction and used
 * in the key. Identity instead compares the records through the address helper.
 */
#include "schema/Expander.h"

#include "core/vocabulary/StorageMod.h"
#include "sysmod/requests/DeviceAddress.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/ExpanderNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::Expander;

const char* const KEY_TAG = "E";

} // namespace

Expander::Expander(const std::string& address) : ConcreteSCSIDevice(address)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_EXPANDER);
    // The published number is a snapshot taken here; the key recomputes it from the record each
    // time.
    publishText(*this, Names::ATTR_NAME_DEVICE_NUMBER, decimalText(GetDeviceNumber()));
}

Expander::~Expander() = default;

bool Expander::IsSameDevice(const Core::Device* other)
{
    const Expander* expander = sameKind<Expander>(other);
    return expander && DeviceAddress::IsSameDevice(getAddress(), expander->getAddress());
}

std::string Expander::BuildKey()
{
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG, decimalText(GetDeviceNumber()));
}

Core::OperationReturn Expander::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorExpander>(visitor, *this);
}

unsigned short Expander::GetDeviceNumber() const
{
    return DeviceAddress::GetDeviceNumber(getAddress());
}

} // namespace Schema
