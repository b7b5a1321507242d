#pragma once

#include "common/List.h"

#include <string>

namespace Operations {

// Whether adapter record a comes before b: their location texts (field 5) compared as byte
// strings, so "S:10" sorts before "S:2" and the kinds run C, M, S, T, UNKNOWN.
bool slotSortPredicate(std::string a, std::string b);

// A bubble sort with n - 1 full passes: pass k walks the neighbouring pairs up to positions
// n - k and n - k + 1 and exchanges each pair unless the predicate puts the first before the
// second. Equal keys are exchanged too, so a list of equal keys comes out reversed.
void sortList(Common::list<std::string>& list, bool (*before)(std::string, std::string));

} // namespace Operations
