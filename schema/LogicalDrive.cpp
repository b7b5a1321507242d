/*
 * Defines the logical-drive device: the constructor records its type and decimal drive number as
 * attributes, and identity checks, key building and visitor dispatch all read those attributes
 * back rather than any stored member. The four size limits defined here are used by the sizing
 * rules in LogicalDriveRules.cpp.
 */
#include "schema/LogicalDrive.h"

#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// Tag of this drive's segment in the key that BuildKey composes under the owning controller.
const char* const KEY_TAG = "LD";

} // namespace

const std::uint64_t LogicalDrive::MAX_BOOT_BOUNDARY_32 = 534765600ULL;
const std::uint64_t LogicalDrive::MAX_BOOT_BOUNDARY_63 = 1052819775ULL;
const std::uint16_t LogicalDrive::MAX_CYLINDERS = 65535;
const std::uint64_t LogicalDrive::MAX_LOGICAL_DRIVE_BOUNDARY = 4294967295ULL;

LogicalDrive::LogicalDrive(const unsigned short& number, const std::string& address)
    : ConcreteSCSIDevice(address), ConcreteLogicalIODevice(address)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    // The number is kept only as decimal text, so IsSameDevice and BuildKey compare and embed that
    // text, not a number.
    publishText(*this, Names::ATTR_NAME_DRIVE_NUMBER, decimalText(number));
}

LogicalDrive::~LogicalDrive() = default;

bool LogicalDrive::IsSameDevice(const Core::Device* other)
{
    return other
        && other->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                                    Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE)
        && other->GetAttributeString(Names::ATTR_NAME_DRIVE_NUMBER)
               == GetAttributeString(Names::ATTR_NAME_DRIVE_NUMBER);
}

std::string LogicalDrive::BuildKey()
{
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG,
                    GetAttributeString(Names::ATTR_NAME_DRIVE_NUMBER));
}

Core::OperationReturn LogicalDrive::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorLogicalDrive>(visitor, *this);
}

} // namespace Schema
