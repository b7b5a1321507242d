/*
 * Turns byte counts into short size texts. unitFor scans a table of units from largest to smallest
 * and picks the first one the count reaches. scaleByteCount divides by that unit and adds a
 * truncated tenths digit. formatByteSize then appends the unit's name, which it finds by matching
 * the exponent.
 */
#include "report/presenter/ByteSizeText.h"

namespace YLMSDL_PRIVATE {

namespace {

struct Unit {
    int exponent;
    std::uint64_t decimalSize;
    std::uint64_t binarySize;
    const char* binaryName;
    const char* plainName;
};

// Ordered from peta down to kilo: unitFor returns the first row the count reaches, so this order
// is what makes it pick the largest unit.
const Unit kUnits[] = {
    {15, 1000000000000000ull, 1ull << 50, " PiB", " PB"},
    {12, 1000000000000ull, 1ull << 40, " TiB", " TB"},
    {9, 1000000000ull, 1ull << 30, " GiB", " GB"},
    {6, 1000000ull, 1ull << 20, " MiB", " MB"},
    {3, 1000ull, 1ull << 10, " KiB", " KB"},
};

// The largest unit that the count reaches; null for counts below one kilo unit.
const Unit* unitFor(std::uint64_t count, bool binary)
{
    for (const Unit& unit : kUnits) {
        if (count >= (binary ? unit.binarySize : unit.decimalSize))
            return &unit;
    }
    return nullptr;
}

} // namespace

std::string scaleByteCount(std::uint64_t count, bool binary, int& unitExponent, bool showTenths, bool suppressTenths)
{
    const Unit* unit = unitFor(count, binary);
    std::uint64_t whole = count;
    std::uint64_t tenths = 0;
    unitExponent = 0;
    if (unit) {
        const std::uint64_t size = binary ? unit->binarySize : unit->decimalSize;
        whole = count / size;
        // Both forms truncate. Binary 1536 with KiB gives whole 1 and tenths 512*10/1024 = 5, so
        // "1.5". Decimal 1,550,000 with MB gives 550000/100000 = 5, so "1.5".
        tenths = binary ? (count % size) * 10 / size : (count % size) / (size / 10);
        unitExponent = unit->exponent;
    }
    std::string text = std::to_string(whole);
    // With showTenths a zero digit still shows, so 2048 binary becomes "2.0".
    if (showTenths || (tenths != 0 && !suppressTenths))
        text += "." + std::to_string(tenths);
    return text;
}

std::string formatByteSize(std::uint64_t count, bool binary, bool showTenths, bool plainUnitNames)
{
    int exponent = 0;
    // Suppression is tied to !showTenths, so here a tenths digit appears only when showTenths is
    // set.
    std::string text = scaleByteCount(count, binary, exponent, showTenths, !showTenths);
    // Exponent 0 matches no row, which leaves counts below one kilo unit without a suffix.
    for (const Unit& unit : kUnits) {
        if (unit.exponent == exponent)
            text += (binary && !plainUnitNames) ? unit.binaryName : unit.plainName;
    }
    return text;
}

} // namespace YLMSDL_PRIVATE
