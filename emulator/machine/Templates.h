#pragma once

#include "emulator/machine/JsonReader.h"

namespace Emu {

// Expands the repeat templates of a machine file in place. An array element
//
//     {"repeat": 200, "vary": {"id": "d{i}", "bay": "{i%25+1}", "os.block": "sd{n}"}, ...}
//
// becomes 200 copies of the element without "repeat" and "vary", copy i (from 0) with each
// varied key (a dotted path reaches into nested objects, a number into a list: "lds.0.n") set
// from its pattern. A pattern holds
// placeholders {EXPR} or {EXPR:W} (zero-padded to W digits) or {EXPR:xW} (upper-case hex):
// EXPR is i (0-based), n (1-based) and whole numbers joined by + - * / %, worked left to right.
// A pattern that is one bare placeholder gives a number, anything else a string. A varied key
// may also be {"repeat": m, "pattern": "d{i*20+j}"}: a list of m values, j counting them.
// Templates nest: the copies are expanded in turn.
bool expandTemplates(nlohmann::json& value, const std::string& path, JsonReader& reader);

} // namespace Emu
