/*
 * Renders diagnostic attribute trees and single values as text that tests compare against.
 * valueText tries each type a value may hold in turn and tags the text with that type's kind.
 * mapText joins a map's entries, and appendNode writes one indented line per node and recurses
 * into its children. treeText starts that walk at depth 0, and diagnosticRoot pulls the tree out
 * of an operation result.
 */
#include "DiagnosticTreeText.h"

#include "core/vocabulary/DiagnosticMod.h"

#include <cstdio>

namespace DiagnosticTest {

namespace {

typedef Common::shared_ptr<Core::AttributeComposite> NodePtr;

// Writes each byte below 0x20 or above 0x7E, each backslash and each quote as \x and two uppercase
// hex digits. For example, a quote inside the text becomes \x22, so the surrounding quotes and the
// escapes can never be confused.
std::string escaped(const std::string& text)
{
    std::string out;
    // Iterating as unsigned char keeps bytes above 0x7F in the range 128 to 255 rather than
    // negative, so they take the escape branch and print as two digits.
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E || c == '\\' || c == '"') {
            // Eight bytes are enough for the five characters of \xNN plus the terminator.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

template <typename T>
const T* held(const Core::AttributeValue& value)
{
    return value.GetAs<T>();
}

// Joins the entries in the map's own iteration order as key=value, separated by ", ". An empty map
// gives an empty string, and each value goes back through valueText, so nested maps recurse.
std::string mapText(const Core::AttributeMap& map)
{
    std::string text;
    for (Core::AttributeMap::const_iterator entry = map.begin(); entry != map.end(); ++entry) {
        if (!text.empty())
            text += ", ";
        text += entry->first + "=" + valueText(entry->second);
    }
    return text;
}

// Indents by two blanks per level (depth 2 gives four) and prints the node's kind. A map value
// follows without braces, any other held value follows in its tagged form, and an empty value adds
// nothing. Children then follow one level deeper, in list order.
void appendNode(const NodePtr& node, unsigned depth, std::string& out)
{
    out += std::string(2 * depth, ' ') + node->first;
    if (const Core::AttributeMap* map = held<Core::AttributeMap>(node->second))
        out += " " + mapText(*map);
    else if (node->second.HoldsValue())
        out += " " + valueText(node->second);
    out += "\n";
    for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
        appendNode(*child, depth + 1, out);
}

} // namespace

std::string valueText(const Core::AttributeValue& value)
{
    if (const std::string* text = held<std::string>(value))
        return "\"" + escaped(*text) + "\"";
    // A null constant pointer prints as c"" rather than being dereferenced.
    if (const char* const* constant = held<const char*>(value))
        return "c\"" + escaped(*constant ? *constant : "") + "\"";
    if (const unsigned char* number = held<unsigned char>(value))
        return "u8:" + std::to_string(*number);
    if (const unsigned short* number = held<unsigned short>(value))
        return "u16:" + std::to_string(*number);
    if (const unsigned int* number = held<unsigned int>(value))
        return "u32:" + std::to_string(*number);
    if (const unsigned long long* number = held<unsigned long long>(value))
        return "u64:" + std::to_string(*number);
    // The pair's first part is written as is, unquoted and unescaped; only its second part is
    // formatted.
    if (const Common::pair<std::string, Core::AttributeValue>* meta =
            held<Common::pair<std::string, Core::AttributeValue>>(value))
        return "(" + meta->first + ", " + valueText(meta->second) + ")";
    if (const Core::AttributeMap* map = held<Core::AttributeMap>(value))
        return "{" + mapText(*map) + "}";
    return value.HoldsValue() ? "?\"" + escaped(value.GetText()) + "\"" : "<none>";
}

std::string treeText(const NodePtr& node)
{
    std::string out;
    // A null root gives an empty string.
    if (node)
        appendNode(node, 0, out);
    return out;
}

// Returns a null pointer when the diagnostic-data attribute is missing or does not hold a node
// pointer.
NodePtr diagnosticRoot(const Core::OperationReturn& result)
{
    const Core::AttributeValue value =
        result.GetAttribute(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_DIAGNOSTIC_DATA);
    const NodePtr* root = value.GetAs<NodePtr>();
    return root ? *root : NodePtr();
}

} // namespace DiagnosticTest
