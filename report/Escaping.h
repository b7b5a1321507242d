#pragma once

#include <string>
#include <string_view>

#include "common/OutputStream.h"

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

// The same escapes written straight to out; text that needs none goes as it is, uncopied.
void WriteEscapedXMLAttribute(Common::OutputStream& out, std::string_view text);
void WriteEscapedHTML(Common::OutputStream& out, std::string_view text);

// Escapes for HTML inside a chain of writes: out << EscapedHTML(text). It refers to the text,
// so it is used within the expression that makes it.
struct HTMLEscaped {
    std::string_view text;
};
inline HTMLEscaped EscapedHTML(std::string_view text) { return HTMLEscaped{text}; }
Common::OutputStream& operator<<(Common::OutputStream& out, const HTMLEscaped& escaped);

}  // namespace YLMSDL_PRIVATE
