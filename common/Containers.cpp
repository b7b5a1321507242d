/*
 * Looks a text up in a plain string table: the first equal entry wins, and the index is reset to 0
 * beforehand.
 */
#include "common/Containers.h"

bool FindStringIndex(const std::string& text, const std::string* table, unsigned int count,
                     unsigned int& index)
{
    index = 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (table[i] == text) {
            index = i;
            return true;
        }
    }
    return false;
}
