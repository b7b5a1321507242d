/*
 * Maps enclosure inquiry product texts to canonical identifiers and display names, using three
 * fixed tables searched in order. enclosureProductAlias folds alternate texts into one identifier,
 * while enclosureMarketingName and sepMarketingName each look a text up in their own table and
 * copy the name out. Every comparison uses the whole text, trailing blanks included, so a text
 * with its padding trimmed finds nothing. The tables do not consult each other: whether a text is
 * resolved through the aliases before a name is asked for is up to the caller.
 */
#include "identity/EnclosureProducts.h"

#include <cstddef>

// Each identifier is padded with blanks to the full 16 characters, because inquiry texts are
// compared whole.
const char* const PRODUCT_ID_TAMBREL = "IE Tambrel Card ";
const char* const PRODUCT_ID_VESKAR = "EE Veskar Card  ";
const char* const PRODUCT_ID_ORLEN = "QVE-8 BAYS      ";
const char* const PRODUCT_ID_MIRADE = "QVE-12 BAYS     ";
const char* const PRODUCT_ID_CALDERIN = "QVE-24 BAYS     ";
const char* const PRODUCT_ID_SEFRA = "QVE-25 SES2 ENCL";
const char* const PRODUCT_ID_SEFRA_LFF = "QVE-25 LFF ENCL ";
const char* const PRODUCT_ID_SEFRA_SFF = "QVE-25 SFF ENCL ";
const char* const PRODUCT_ID_BRASKEL = "QVE-12 FAB ENCL ";
const char* const PRODUCT_ID_ARVEN = "QVE-48 IOM ENCL ";
const char* const PRODUCT_ID_DELMOR = "QVE-60 IOM ENCL ";
const char* const PRODUCT_ID_FENTRA = "QVE-70 IOM ENCL ";
const char* const PRODUCT_ID_GORSEL = "QVE-84 IOM ENCL ";

namespace {

// A key text and the text it maps to; both point at string literals or the identifiers above, so
// no row owns storage.
struct Row {
    const char* key;
    const char* value;
};

// Scans in table order and returns the first row whose key equals the whole text, or null on a
// miss. N comes from the array, so each table is read to its true end without an end row.
// Comparing std::string with a const char* stops at the key's NUL, so a match needs the same
// length too.
template <std::size_t N>
const char* lookUp(const Row (&rows)[N], const std::string& key)
{
    for (const Row& row : rows)
        if (key == row.key)
            return row.value;
    return nullptr;
}

// Grouped by result, in this order: internal card, external card, three version-buffer
// enclosures, the variants of the enclosure-page family, the fabric enclosure.
const Row ALIASES[] = {
    {"QVX-24i Card    ", PRODUCT_ID_TAMBREL},
    {"QVX-24i Card R2 ", PRODUCT_ID_TAMBREL},
    {"QVX-36e Card    ", PRODUCT_ID_VESKAR},
    {"QVE-8 BAYS R2   ", PRODUCT_ID_ORLEN},
    {"QVE-8 SEP       ", PRODUCT_ID_ORLEN},
    {"QVE-8 SEP R2    ", PRODUCT_ID_ORLEN},
    {"QVE-12 BAYS R2  ", PRODUCT_ID_MIRADE},
    {"QVE-12 SEP      ", PRODUCT_ID_MIRADE},
    {"QVE-12 SEP R2   ", PRODUCT_ID_MIRADE},
    {"QVE-24 BAYS R2  ", PRODUCT_ID_CALDERIN},
    {"QVE-24 SEP      ", PRODUCT_ID_CALDERIN},
    {"QVE-24 SEP R2   ", PRODUCT_ID_CALDERIN},
    {"QVE-24 SFF SEP  ", PRODUCT_ID_CALDERIN},
    {"QVE-24 LFF SEP  ", PRODUCT_ID_CALDERIN},
    {PRODUCT_ID_SEFRA_LFF, PRODUCT_ID_SEFRA},
    {PRODUCT_ID_SEFRA_SFF, PRODUCT_ID_SEFRA},
    {"QVE-12 FABRIC   ", PRODUCT_ID_BRASKEL},
    {"QVE-12 FABRIC B ", PRODUCT_ID_BRASKEL},
    {"QVE-12 FAB SEP  ", PRODUCT_ID_BRASKEL},
    {"QVE-12 FAB SEP B", PRODUCT_ID_BRASKEL},
};

// Two models answer with two texts each and keep one name for both.
const Row ENCLOSURE_NAMES[] = {
    {PRODUCT_ID_TAMBREL, "Tambrel Internal SAS Expander"},
    {PRODUCT_ID_VESKAR, "Veskar External SAS Expander"},
    {PRODUCT_ID_CALDERIN, "Calderin 24-Bay Drive Enclosure"},
    {PRODUCT_ID_SEFRA, "Sefra 25-Bay Drive Enclosure"},
    {PRODUCT_ID_BRASKEL, "Braskel 12-Bay Fabric Enclosure"},
    {"QVE-8           ", "Orlen 8-Bay Drive Enclosure"},
    {"QVE-8 LP        ", "Orlen 8-Bay Drive Enclosure"},
    {"QVE-12          ", "Mirade 12-Bay Drive Enclosure"},
    {"QVE-12 LP       ", "Mirade 12-Bay Drive Enclosure"},
    {"QVE-2U12 SHELF  ", "Kestal 2U 12-Bay Disk Shelf"},
    {"QVE-2U24 SHELF  ", "Kestal 2U 24-Bay Disk Shelf"},
    {"QVE-4U60 SHELF  ", "Kestal 4U 60-Bay Disk Shelf"},
    {"QVE-1U4 CAGE    ", "Plumex 4-Bay Drive Cage"},
    {"QVE-2U8 CAGE    ", "Plumex 8-Bay Drive Cage"},
    {"QVE-2U16 CAGE   ", "Plumex 16-Bay Drive Cage"},
    {"QVE-MEDIA BAY   ", "Plumex Media Bay"},
    {"QVE-TAPE SHELF  ", "Quellon Tape Shelf"},
    {"QVE-NVME 8      ", "Orvane 8-Bay NVMe Enclosure"},
    {"QVE-48 JBOD     ", "Halvik 48-Bay JBOD"},
};

// Keyed by the processor's own inquiry text, not resolved; two board variants share a name.
const Row SEP_NAMES[] = {
    {"QVE-8 BAYS      ", "Orlen 8-Bay Enclosure SEP"},
    {"QVE-12 BAYS     ", "Mirade 12-Bay Enclosure SEP"},
    {"QVE-24 BAYS     ", "Calderin 24-Bay Enclosure SEP"},
    {"QVE-25 LFF ENCL ", "Sefra 25-Bay Enclosure SEP"},
    {"QVE-25 SFF ENCL ", "Sefra 25-Bay Enclosure SEP"},
    {"QVE-12 FABRIC   ", "Braskel Fabric Enclosure SEP"},
    {"QVX-24i Card    ", "Tambrel Internal Expander Card"},
    {"QVX-36e Card    ", "Veskar External Expander Card"},
    {"QVS-16 SWITCH   ", "Brenlow 16-Port SAS Switch"},
    {"QVE-48 IOM ENCL ", "Arven 48-Bay I/O Module"},
};

// Converts a lookUp result to the bool-and-out form: a hit overwrites name with a copy of the
// table text, and a miss leaves name as it was.
bool lookUpName(const char* found, std::string& name)
{
    if (found == nullptr)
        return false;
    name = found;
    return true;
}

} // namespace

// Canonical identifiers are not keys of ALIASES, so resolving an already resolved text gives null.
// For example, "QVE-24 SEP R2   " gives PRODUCT_ID_CALDERIN, and passing that back in gives null.
const char* enclosureProductAlias(const std::string& productId)
{
    return lookUp(ALIASES, productId);
}

bool enclosureMarketingName(const std::string& productId, std::string& name)
{
    // The text is looked up as given, without alias resolution. For example, "QVE-24 BAYS R2  "
    // has no row here, but its alias PRODUCT_ID_CALDERIN finds "Calderin 24-Bay Drive Enclosure".
    return lookUpName(lookUp(ENCLOSURE_NAMES, productId), name);
}

bool sepMarketingName(const std::string& productId, std::string& name)
{
    // Each Sefra variant text has a row of its own, so "QVE-25 LFF ENCL " gives "Sefra 25-Bay
    // Enclosure SEP". PRODUCT_ID_SEFRA is not a key here.
    return lookUpName(lookUp(SEP_NAMES, productId), name);
}
