#pragma once

#include <string>

// Device texts reach the renderings unchecked; each output context gets the text
// escaped for it. Text made only of printable ASCII without the characters a
// context reserves comes back unchanged.
namespace YLMSDL_PRIVATE {

// For a double-quoted XML attribute of a UTF-8 document: & < > " become entities,
// tab, line feed and carriage return character references, other control
// characters U+FFFD, and bytes that are not valid UTF-8 the Latin-1 character.
std::string EscapeXMLAttribute(const std::string& text);

// For a JSON string (also read as a script literal): " \ and control characters
// escaped, U+2028 and U+2029 escaped, invalid UTF-8 bytes as Latin-1 characters.
std::string EscapeJSONString(const std::string& text);

// For HTML element text and double-quoted HTML attributes: & < > ".
std::string EscapeHTML(const std::string& text);

// For a single-quoted script string inside a double-quoted HTML attribute.
std::string EscapeHTMLScriptString(const std::string& text);

}  // namespace YLMSDL_PRIVATE
