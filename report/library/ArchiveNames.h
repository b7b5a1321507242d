#pragma once

#include <string>

#include "core/Device.h"

// Names of archive members and server files built from what devices report.
namespace YLMSDL_PRIVATE {

// The text with every character that could leave its place in a member name or break a
// checksum line ("/", "\", ":", ";", control characters, a "." after a ".") replaced by "_",
// cut to a length every reader accepts.
std::string SafeMemberText(const std::string& text);

// Whether the text can stand as one file name in a directory: not empty, and no separator,
// no "..", no control character.
bool IsSafeFileName(const std::string& text);

// "slot_" and the slot, "sn_" and the serial number, or "": how a controller's logs and crash
// dumps are told apart in an archive.
std::string ControllerMemberPart(Core::Device& controller);

} // namespace YLMSDL_PRIVATE
