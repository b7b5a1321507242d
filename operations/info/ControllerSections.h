#pragma once

#include "operations/info/ControllerIdentify.h"

namespace Schema {
class ArrayController;
}

// The sections of the feature builder (ControllerFeatures.cpp), which runs them in its step order.
namespace Operations {
namespace ControllerSections {

// Encryption capabilities, status word and the encryption status commands.
void publishEncryption(Schema::ArrayController& controller, const IdentifyReply& identify);
// SSD caching flags and the cache RAM information command.
void publishFlivo(Schema::ArrayController& controller, const IdentifyReply& identify);

// The numbers and texts of the identify reply, grouped as the step order takes them: stripe and
// memory limits; logical and physical drive counts; the option ROM of one family; the PCIe link;
// the port count of controllers without extended information; array limits; vendor, product,
// build and revision texts; CPLD and CPU revisions; the drive-format version.
void publishStripeAndMemoryLimits(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishDriveCounts(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishPraskOptionRom(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishPcieLink(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishPortCount(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishArrayLimits(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishIdentityTexts(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishRevisions(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishDdffVersion(Schema::ArrayController& controller, const IdentifyReply& identify);

} // namespace ControllerSections
} // namespace Operations
