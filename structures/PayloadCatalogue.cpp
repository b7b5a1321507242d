/*
 * Builds, at compile time, a table of member rows for every payload in the catalogue, plus one
 * structure row per payload that points at them. Each payload's QV_LAYOUT_ macro is expanded with
 * four row makers. A static_assert then checks that the members are contiguous and fill the type
 * exactly, and two more check that the totals fit the registry limits.
 */
#include "structures/PayloadCatalogue.h"

#include "structures/StructureRegistry.h"

namespace {

#define QV_PAYLOAD_FIELD_ROW(kind, member) \
    {#member, QV_PAYLOAD_TEXT_##kind, offsetof(Layout, member), sizeof(Layout::member)},
// The element count is dropped. The row's size covers the whole array, and its type text gains a "
// []" suffix.
#define QV_PAYLOAD_ARRAY_ROW(kind, member, count) \
    {#member, QV_PAYLOAD_TEXT_##kind " []", offsetof(Layout, member), sizeof(Layout::member)},
#define QV_PAYLOAD_NESTED_ROW(structure, member) \
    {#member, #structure, offsetof(Layout, member), sizeof(Layout::member)},
#define QV_PAYLOAD_NESTED_ARRAY_ROW(structure, member, count) \
    {#member, #structure " []", offsetof(Layout, member), sizeof(Layout::member)},

// True only when each row starts where the previous one ended and the rows together span size
// bytes. Any padding, gap or out-of-order member therefore fails the build.
template <std::size_t N>
constexpr bool membersFollowEachOther(const PayloadMemberRow (&rows)[N], std::size_t size)
{
    std::size_t running = 0;
    for (const PayloadMemberRow& row : rows) {
        if (row.offset != running)
            return false;
        running += row.size;
    }
    return running == size;
}

#define QV_PAYLOAD_MEMBER_ROWS(NAME)                                                               \
    namespace NAME##_rows {                                                                        \
    using Layout = _##NAME;                                                                        \
    constexpr PayloadMemberRow rows[] = {QV_LAYOUT_##NAME(                                         \
        QV_PAYLOAD_FIELD_ROW, QV_PAYLOAD_ARRAY_ROW, QV_PAYLOAD_NESTED_ROW, QV_PAYLOAD_NESTED_ARRAY_ROW)}; \
    static_assert(membersFollowEachOther(rows, sizeof(Layout)),                                    \
                  #NAME ": a member does not start where the previous one ends");                  \
    }

QV_PAYLOAD_CATALOGUE(QV_PAYLOAD_MEMBER_ROWS)

#define QV_PAYLOAD_MEMBER_COUNT(NAME) +static_cast<int>(sizeof(NAME##_rows::rows) / sizeof(PayloadMemberRow))
#define QV_PAYLOAD_STRUCTURE_COUNT(NAME) +1

constexpr int catalogueStructureCount = 0 QV_PAYLOAD_CATALOGUE(QV_PAYLOAD_STRUCTURE_COUNT);
// Each expansion adds a unary-plus term, so the counts sum across the whole catalogue at compile
// time.
constexpr int catalogueMemberCount = 0 QV_PAYLOAD_CATALOGUE(QV_PAYLOAD_MEMBER_COUNT);
static_assert(catalogueStructureCount <= maxStructureInstances, "the catalogue outgrows the structure registry");
static_assert(catalogueMemberCount <= maxMemberInstances, "the catalogue outgrows the member registry");

} // namespace

// Names are stringized without the leading underscore that the type name carries.
#define QV_PAYLOAD_STRUCTURE_ROW(NAME)                                                     \
    {#NAME, sizeof(_##NAME), NAME##_rows::rows,                                            \
     static_cast<std::uint32_t>(sizeof(NAME##_rows::rows) / sizeof(PayloadMemberRow))},

const PayloadStructureRow payloadCatalogue[] = {QV_PAYLOAD_CATALOGUE(QV_PAYLOAD_STRUCTURE_ROW)};
const int payloadCatalogueCount = catalogueStructureCount;
