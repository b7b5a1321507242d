#pragma once

#include <string>

// Canonical product identifiers of enclosures, their processors and expander cards: one per
// product, as a rule the product's 16-character inquiry text padded with blanks. Several
// products answer with more than one inquiry text; the alias table below turns each of them
// into the product's identifier, so that per-product rules need one key per product.

// Expander cards; their inquiry texts begin with "IE " (internal) and "EE " (external).
extern const char* const PRODUCT_ID_TAMBREL;
extern const char* const PRODUCT_ID_VESKAR;
// Enclosures whose processors report sub-component versions in the version buffer.
extern const char* const PRODUCT_ID_ORLEN;
extern const char* const PRODUCT_ID_MIRADE;
extern const char* const PRODUCT_ID_CALDERIN;
// An enclosure family whose processor reports versions in its enclosure pages; its large and
// small form-factor variants answer with texts of their own.
extern const char* const PRODUCT_ID_SEFRA;
extern const char* const PRODUCT_ID_SEFRA_LFF;
extern const char* const PRODUCT_ID_SEFRA_SFF;
// Fabric and I/O-module enclosures.
extern const char* const PRODUCT_ID_BRASKEL;
extern const char* const PRODUCT_ID_ARVEN;
extern const char* const PRODUCT_ID_DELMOR;
extern const char* const PRODUCT_ID_FENTRA;
extern const char* const PRODUCT_ID_GORSEL;

// The canonical identifier for an inquiry text that the alias table knows (whole texts,
// blanks included, compared exactly); null for any other text, the identifiers included.
const char* enclosureProductAlias(const std::string& productId);

// Display names by whole 16-character inquiry product text; false when the table has none.
bool enclosureMarketingName(const std::string& productId, std::string& name);
bool sepMarketingName(const std::string& productId, std::string& name);
