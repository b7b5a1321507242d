#pragma once

// The attribute vocabulary: attribute names, their fixed values and operation names.
// Attribute sets are keyed by these texts and values are compared as these texts, so
// every constant's text is exactly its own identifier. Each module's class is a
// namespace (Interface::<Mod>::<Class>), so any header may add the names it owns:
//
//     namespace Interface { namespace StorageMod { namespace ArrayController {
//     QV_VOCABULARY(ATTR_NAME_SERIAL_NUMBER);
//     } } }
#define QV_VOCABULARY(identifier) inline constexpr const char* identifier = #identifier
