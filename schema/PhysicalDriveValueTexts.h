#pragma once

#include <cstdint>
#include <string>

#include "common/CopyPtr.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

// Texts of the codes of an identify-physical-drive reply, as attribute values. A code outside
// a table gives that table's UNKNOWN text, never a failure.
namespace Schema {

// bDeviceType, or one bPHYConnectedDeviceType entry.
std::string driveInterfaceValue(const unsigned char& code);

// The drive's interface with solid-state SATA and SAS drives told apart (an RPM of 1, or bit 5
// of wExtraDeviceFlags). Members the reply does not hold count as absent: no device type gives
// the UNKNOWN text, no RPM or flags mean a rotating drive.
std::string driveInterfaceValueWithSSD(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& reply);

// One bMaxLinkRate or bNegotiatedLinkRate entry, as the phy's attribute of that name.
std::string maximumLinkRateValue(const unsigned char& code);
std::string negotiatedLinkRateValue(const unsigned char& code);

// dwRPM rounded to the nearest hundred, halves up, as a value of the field's own width: the sum
// is taken wide so that no speed near the top wraps to a small one, and a speed that would round
// past the field's top keeps its largest hundred.
std::uint32_t roundedRotationalSpeed(std::uint32_t rpm);

// bLastFailureReason.
std::string lastFailureReasonValue(const unsigned char& code);

// Where a drive's or an array's shingled-recording attribute starts before anything is known.
std::string shingledRecordingSupportNone();

} // namespace Schema
