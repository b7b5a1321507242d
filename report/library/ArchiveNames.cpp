/*
 * Cleans text reported by devices for use in archive member names and checks single file names.
 * ControllerMemberPart builds a controller's part of a name through SafeMemberText.
 */
#include "report/library/ArchiveNames.h"

#include "schema/vocabulary/ArrayControllerNames.h"

namespace YLMSDL_PRIVATE {

namespace {

const std::string::size_type MaximumDevicePart = 128;

bool IsControl(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    // Bytes below 0x20 and DEL count as control characters; bytes of 0x80 and up pass.
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string SafeMemberText(const std::string& text)
{
    std::string safe = text.substr(0, MaximumDevicePart);
    for (std::string::size_type i = 0; i < safe.size(); ++i) {
        const char c = safe[i];
        // A '.' is replaced when the input character before it is '.', so ".." becomes "._" and
        // "..." becomes ".__". Input past 128 characters was already cut.
        if (c == '/' || c == '\\' || c == ':' || c == ';' || IsControl(c) || (c == '.' && i > 0 && text[i - 1] == '.'))
            safe[i] = '_';
    }
    return safe;
}

bool IsSafeFileName(const std::string& text)
{
    if (text.empty() || text.find("..") != std::string::npos)
        return false;
    for (char c : text) {
        if (c == '/' || c == '\\' || IsControl(c))
            return false;
    }
    return true;
}

std::string ControllerMemberPart(Core::Device& controller)
{
    using namespace Interface::StorageMod::ArrayController;
    // A known slot takes precedence over the serial number, and an unknown slot falls through to
    // it. A controller with neither gives an empty part.
    if (controller.HasAttribute(ATTR_NAME_SLOT) && !controller.HasAttributeValue(ATTR_NAME_SLOT, ATTR_VALUE_SLOT_UNKNOWN))
        return "slot_" + SafeMemberText(controller.GetAttributeString(ATTR_NAME_SLOT));
    if (controller.HasAttribute(ATTR_NAME_CONTROLLER_SERIAL_NUMBER))
        return "sn_" + SafeMemberText(controller.GetAttributeString(ATTR_NAME_CONTROLLER_SERIAL_NUMBER));
    return std::string();
}

} // namespace YLMSDL_PRIVATE
