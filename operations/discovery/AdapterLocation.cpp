/*
 * Parses an adapter's location text into its kind and the named parts of that kind.
 * splitLocationKind separates the kind from the rest, and LocationParts then walks the rest one
 * colon-separated part at a time. Fields that a form does not fill keep their default values.
 */
#include "operations/discovery/AdapterLocation.h"

namespace Operations {

namespace {

// Hands out the parts of a location's rest in order.
class LocationParts {
public:
    explicit LocationParts(const std::string& rest) : m_rest(rest), m_position(0) {}

    std::string next()
    {
        // When no colon is left, the position is not advanced, so this call and every later call
        // return the same remaining text.
        const std::string::size_type colon = m_rest.find(':', m_position);
        if (colon == std::string::npos)
            return remainder();
        const std::string part = m_rest.substr(m_position, colon - m_position);
        m_position = colon + 1;
        return part;
    }

    std::string remainder() const { return m_rest.substr(m_position); }

private:
    std::string m_rest;
    std::string::size_type m_position;
};

} // namespace

// A text without a colon becomes both kind and rest, so "S" gives kind "S" and rest "S", and that
// form's slot is then "S".
void splitLocationKind(const std::string& text, std::string& kind, std::string& rest)
{
    const std::string::size_type colon = text.find(':');
    if (colon == std::string::npos) {
        kind = text;
        rest = text;
        return;
    }
    kind = text.substr(0, colon);
    rest = text.substr(colon + 1);
}

AdapterLocation parseAdapterLocation(const std::string& text)
{
    AdapterLocation location;
    // Returns all defaults with an empty kind.
    if (text == "UNKNOWN")
        return location;
    std::string rest;
    splitLocationKind(text, location.kind, rest);
    LocationParts parts(rest);
    if (location.kind == "S") {
        // The S form takes the whole rest, colons included, so "S:1:2" gives slot "1:2".
        location.slot = rest;
    } else if (location.kind == "T") {
        // "T:3:4:5" gives bladeSlot "3" and slot "4:5".
        location.bladeSlot = parts.next();
        location.slot = parts.remainder();
    } else if (location.kind == "M") {
        // Missing parts repeat the last text, so "M:1:2" gives rootPort "1" and slot, cabinet,
        // blade and mezzInfo all "2".
        location.rootPort = parts.next();
        location.slot = parts.next();
        location.cabinet = parts.next();
        location.blade = parts.next();
        location.mezzInfo = parts.remainder();
    } else if (location.kind == "C") {
        location.chassisCabinet = parts.next();
        location.cell = parts.next();
        location.ioCabinet = parts.next();
        location.ioBay = parts.next();
        location.ioChassis = parts.next();
        location.chassisSlot = parts.remainder();
    }
    return location;
}

} // namespace Operations
