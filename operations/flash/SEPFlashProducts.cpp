/*
 * Maps a processor's enclosure product id to its flash parameters and lowest flashable firmware
 * revision, using one table built on first use. getSEPFlashProductKey picks the lookup key, and
 * the other queries resolve that key again through rowOf against the same static map. An unlisted
 * id becomes the catch-all key only while the capability mask's any-SEP switch is on. The two id
 * arrays are both table keys and the member lists behind isResetSelectableProduct and
 * isBladeSwitchProduct.
 */
#include "operations/flash/SEPFlashProducts.h"

#include "common/NumberParsing.h"
#include "identity/CapabilityMask.h"
#include "identity/EnclosureProducts.h"
#include "operations/EnclosureProductId.h"

#include <map>

namespace Operations {

// Sixteen characters like the other ids, since keys are compared as whole strings, trailing spaces
// included.
const char* const CATCH_ALL_SEP_PRODUCT_ID = "QVE ANY SEP     ";

namespace {

// Negative, so the `<= 0.0f` test in isSEPFirmwareRevisionSupported skips the revision check for
// this row; rows with 0.0f skip it the same way.
const float NO_MINIMUM = -1.0f;

struct ProductRow {
    const char* id;
    FlashProductInfo info;
    float minimumRevision; // NO_MINIMUM: the catch-all row has none
};

// Arguments go in field order. For example, record(0x0E, 256, 0, 0, 255) is mode 0x0E in 256-byte
// pieces, with no wait, no reset after an error and no ordering.
FlashProductInfo record(std::uint8_t mode, std::uint32_t chunk, std::uint32_t waitMs, std::uint8_t resetAfterError,
                        std::uint8_t order)
{
    FlashProductInfo info;
    info.flashMode = mode;
    info.chunkSize = chunk;
    info.resetWaitMs = waitMs;
    info.resetAfterFlashError = resetAfterError;
    info.orderSEPs = order;
    return info;
}

// Each id here also needs a row in the table below, or the product is never supported, whatever
// these lists say.
const char* const RESET_SELECTABLE[] = {"QVE-2U 12 SEP   ", "QVE-2U 24 SEP   ", "QVE-4U 60 SEP   ",
                                        "QVE-JBOD 70 SEP "};
const char* const BLADE_SWITCH[] = {"QVB-SAS SW A    ", "QVB-SAS SW B    ", "QVB-SAS SW 6G   "};

// Thirty-three products and the catch-all row, grouped by flash parameters.
const std::map<std::string, ProductRow>& products()
{
    // A function-local static initialised by a lambda, so the map is built once on the first call
    // and that first build is serialised by the language.
    static const std::map<std::string, ProductRow> table = [] {
        // Each preset is shared by several rows. Only orderSEPs separates modeEOrdered (1) from
        // modeE (255), and only resetAfterFlashError separates reset from resetAfterError.
        const FlashProductInfo mode7 = record(7, 0, 0, 0, 1);
        const FlashProductInfo modeEOrdered = record(0x0E, 4096, 0, 0, 1);
        const FlashProductInfo modeE = record(0x0E, 4096, 0, 0, 255);
        const FlashProductInfo modeESmall = record(0x0E, 256, 0, 0, 255);
        const FlashProductInfo resetInOrder = record(0xEF, 0, 135000, 1, 1);
        const FlashProductInfo resetInOrderLong = record(0xEF, 0, 255000, 1, 1);
        const FlashProductInfo reset = record(0xEF, 0, 135000, 0, 255);
        const FlashProductInfo resetLongest = record(0xEF, 0, 375000, 0, 255);
        const FlashProductInfo resetAfterError = record(0xEF, 0, 135000, 1, 255);
        const ProductRow rows[] = {
            {"QVE-1U 4 SEP    ", mode7, 1.0f},
            {"QVE-2U 8 MODE E ", modeEOrdered, 0.02f},
            {"QVE-1U 8 MODE E ", modeESmall, 0.02f},
            {BLADE_SWITCH[0], modeE, 0.02f},
            {BLADE_SWITCH[1], modeE, 0.02f},
            {"QVE-25 SAS SEP  ", resetInOrder, 0.02f},
            {"QVE-25 SAS SEP B", resetInOrder, 0.02f},
            {"QVE-12 SAS SEP  ", resetInOrder, 0.02f},
            {"QVE-12 SAS SEP B", resetInOrder, 1.2f},
            {"QVE-60 SAS SEP  ", resetInOrderLong, 0.02f},
            {"QVE-2U 8 SEP    ", reset, 1.2f},
            {"QVE-2U 16 SEP   ", reset, 1.2f},
            {PRODUCT_ID_ORLEN, reset, 0.02f},
            {PRODUCT_ID_MIRADE, reset, 0.02f},
            {PRODUCT_ID_CALDERIN, reset, 0.02f},
            {RESET_SELECTABLE[0], reset, 0.02f},
            {RESET_SELECTABLE[1], reset, 0.02f},
            {RESET_SELECTABLE[2], reset, 0.02f},
            {BLADE_SWITCH[2], reset, 0.02f},
            {"QVE-12 ADDR SEP ", resetLongest, 0.02f},
            {PRODUCT_ID_SEFRA, resetAfterError, 0.02f},
            {PRODUCT_ID_BRASKEL, resetAfterError, 0.02f},
            {PRODUCT_ID_ARVEN, resetAfterError, 0.02f},
            {PRODUCT_ID_DELMOR, resetAfterError, 0.02f},
            {PRODUCT_ID_FENTRA, resetAfterError, 0.02f},
            {PRODUCT_ID_GORSEL, resetAfterError, 0.02f},
            {"QVE-84 DUAL SEP ", resetAfterError, 0.02f},
            {"QVE-84 IOM SEP  ", resetAfterError, 0.01f},
            {"QVE-1U 12 SEP   ", reset, 0.01f},
            {"QVE-1U 24 SEP   ", reset, 0.01f},
            {"QVE-2U 25 SEP   ", reset, 0.01f},
            {RESET_SELECTABLE[3], reset, 0.01f},
            {"QVE-LEGACY SEP  ", reset, 0.0f},
            {CATCH_ALL_SEP_PRODUCT_ID, reset, NO_MINIMUM},
        };
        // operator[] overwrites, so if an id appeared twice, the later row would win.
        std::map<std::string, ProductRow> built;
        for (const ProductRow& row : rows)
            built[row.id] = row;
        return built;
    }();
    return table;
}

// The pointer refers into the static map and stays valid for the program's life; unknown keys give
// nullptr.
const ProductRow* rowOf(const std::string& key)
{
    const auto found = products().find(key);
    return found != products().end() ? &found->second : nullptr;
}

// Exact std::string comparison against each C string, so a key with different padding is not
// listed.
template <std::size_t N>
bool listed(const char* const (&ids)[N], const std::string& key)
{
    for (const char* id : ids)
        if (key == id)
            return true;
    return false;
}

} // namespace

// When the switch is off, an unlisted id comes back unchanged, and every lookup below then finds
// no row.
std::string getSEPFlashProductKey(const Common::shared_ptr<Core::Device>& sep)
{
    const std::string id = getEnclosureProductId(sep);
    if (rowOf(id) == nullptr && Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash)
        return CATCH_ALL_SEP_PRODUCT_ID;
    return id;
}

// With no row, info keeps whatever the caller put in it, such as FlashProductInfo's defaults.
void getFlashProductInfo(const Common::shared_ptr<Core::Device>& sep, FlashProductInfo& info)
{
    if (const ProductRow* row = rowOf(getSEPFlashProductKey(sep)))
        info = row->info;
}

bool isSEPFlashProductSupported(const Common::shared_ptr<Core::Device>& sep)
{
    return rowOf(getSEPFlashProductKey(sep)) != nullptr;
}

bool isSEPFirmwareRevisionSupported(const Common::shared_ptr<Core::Device>& sep)
{
    const ProductRow* row = rowOf(getSEPFlashProductKey(sep));
    if (row == nullptr || row->minimumRevision <= 0.0f || !sep)
        return true;
    const char* const name = "ATTR_NAME_FIRMWARE_REVISION";
    const float revision = sep->HasAttribute(name) ? toFloat(sep->GetAttributeString(name)) : 0.0f;
    return !(row->minimumRevision > revision);
}

bool isSEPModeEFProduct(const Common::shared_ptr<Core::Device>& sep)
{
    // The supported check must come first: it guarantees that rowOf below finds a row, because the
    // revision check alone also passes on a missing row.
    if (!isSEPFlashProductSupported(sep) || !isSEPFirmwareRevisionSupported(sep))
        return false;
    return rowOf(getSEPFlashProductKey(sep))->info.flashMode == 0xEF;
}

// Membership only; the key is not looked up in the table.
bool isResetSelectableProduct(const std::string& productKey)
{
    return listed(RESET_SELECTABLE, productKey);
}

bool isBladeSwitchProduct(const std::string& productKey)
{
    return listed(BLADE_SWITCH, productKey);
}

} // namespace Operations
