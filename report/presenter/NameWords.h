#pragma once

#include <string>

// Words for the names of the device model: vocabulary constants and structure member names
// turned into the titles a reader sees.
namespace YLMSDL_PRIVATE {

// Blanks between the words of a camel-case name: "TotalBlocks" gives "Total Blocks",
// "SCSIInitiatorID" gives "SCSI Initiator ID", "Port1Name" gives "Port 1 Name".
std::string splitCamelCase(const std::string& text);

// The name without a leading "ATTR_NAME_".
std::string stripAttrNamePrefix(const std::string& name);

// Underscore-separated words, each capitalised, joined by the separator: "DRIVE_NUMBER"
// gives "Drive Number"; empty words are dropped.
std::string constantToWords(const std::string& text, const std::string& separator);

// A value constant without the characters that its attribute's name accounts for. The cut
// counts characters only: "ATTR_VALUE_" is one longer than "ATTR_NAME_", so the value keeps
// the underscore before its own word ("ATTR_VALUE_STATUS_OK" of "ATTR_NAME_STATUS" gives
// "_OK"), which constantToWords drops.
std::string stripAttrValuePrefix(const std::string& name, const std::string& value);

} // namespace YLMSDL_PRIVATE
