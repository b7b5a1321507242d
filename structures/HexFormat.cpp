/*
 * Keeps only the low eight bits of a value, returned as one byte.
 */
#include "structures/HexFormat.h"

unsigned char toUnsignedByte(unsigned value)
{
    return static_cast<unsigned char>(value & 0xFFu);
}
