#pragma once

#include "structures/StructureRegistry.h"

// The registry is process-wide and filled once. Tests that register further entries call this
// first, so the counts seen right after the catalogue was registered stay known.
struct CatalogueCounts {
    int structures;
    int members;
};

inline const CatalogueCounts& catalogueCounts()
{
    static const CatalogueCounts counts = [] {
        Interface::CommandMod::initialize(false);
        return CatalogueCounts{structureInstanceCount, memberInstanceCount};
    }();
    return counts;
}
