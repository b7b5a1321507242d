#pragma once

#include <string>

#include "common/Algorithm.h"
#include "common/Convertible.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/Set.h"
#include "common/Stack.h"
#include "common/Vector.h"

// Position of the first of count table entries equal to text. The index is 0
// whenever no entry matches.
bool FindStringIndex(const std::string& text, const std::string* table, unsigned int count,
                     unsigned int& index);
