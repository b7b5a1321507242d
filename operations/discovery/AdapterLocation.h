#pragma once

#include <string>

namespace Operations {

// The location text of an adapter record: "UNKNOWN", or a location kind and ":"-separated
// parts ("S:slot", "T:bladeSlot:slot", "M:rootPort:slot:cabinet:blade:mezzInfo",
// "C:cabinet:cell:ioCabinet:ioBay:ioChassis:slot").
//
// The kind is the text before the first ":" and the rest everything after it; a text without
// ":" is both. Parts are taken from the rest one by one, each up to the next ":"; once no ":"
// is left, a part is the whole remaining text, and so is every part after it.
struct AdapterLocation {
    std::string kind;
    std::string slot = "UNKNOWN";
    std::string bladeSlot = "NA";
    // The "M" form.
    std::string rootPort = "UNKNOWN", cabinet = "UNKNOWN", blade = "UNKNOWN", mezzInfo = "UNKNOWN";
    // The "C" form, whose slot is its own.
    std::string chassisCabinet = "UNKNOWN", cell = "UNKNOWN", ioCabinet = "UNKNOWN", ioBay = "UNKNOWN",
                ioChassis = "UNKNOWN", chassisSlot = "UNKNOWN";
};

// The working values of a location text; "UNKNOWN" and kinds other than S, T, M and C leave the
// starting values (the kind is still recorded).
AdapterLocation parseAdapterLocation(const std::string& text);

// The kind and the rest of a location text.
void splitLocationKind(const std::string& text, std::string& kind, std::string& rest);

} // namespace Operations
