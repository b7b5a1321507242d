#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"

#include <cstdint>
#include <string>

// How the enclosure products whose processors this program flashes take new firmware: a
// product key per processor, the flash parameters of each known product, and the lowest
// processor firmware that may be flashed. The tables are built once, on first use, and never
// change.
namespace Operations {

struct FlashProductInfo {
    std::uint8_t flashMode = 0xEF;           // 7, 0x0E, or 0xEF: download, then reset
    std::uint32_t chunkSize = 4096;          // bytes per transfer in mode 0x0E
    std::uint32_t resetWaitMs = 20;          // wait after a mode-0xEF reset before looking again
    std::uint8_t resetAfterFlashError = 0;   // 1: reset a mode-0xEF processor after a flash error too
    std::uint8_t orderSEPs = 255;            // above 1: sort processors before flashing them
};

// The product id of every processor that no row lists, used while any processor may be
// flashed (the capability mask's switch).
extern const char* const CATCH_ALL_SEP_PRODUCT_ID;

// The processor's enclosure product id; the catch-all id for an unlisted product while any
// processor may be flashed.
std::string getSEPFlashProductKey(const Common::shared_ptr<Core::Device>& sep);
// The product's row, or the record untouched when the key has none.
void getFlashProductInfo(const Common::shared_ptr<Core::Device>& sep, FlashProductInfo& info);
bool isSEPFlashProductSupported(const Common::shared_ptr<Core::Device>& sep);
// Fails only when the product's minimum revision is not 0 and above the processor's
// ATTR_NAME_FIRMWARE_REVISION (0 when absent or no number).
bool isSEPFirmwareRevisionSupported(const Common::shared_ptr<Core::Device>& sep);
// Supported, revision passes, and the product flashes in mode 0xEF.
bool isSEPModeEFProduct(const Common::shared_ptr<Core::Device>& sep);

// The products whose reset the caller may choose, and the blade switches, whose processors are
// ordered by device number.
bool isResetSelectableProduct(const std::string& productKey);
bool isBladeSwitchProduct(const std::string& productKey);

// How a mode-0xEF processor is found again and fed after its reset: products whose image goes
// as raw bytes (the others take S-record text), products recognised by their product text, and
// the product whose world-wide id moves by 8 in its last byte across a flash.
bool isRawModeEProduct(const std::string& productKey);
bool isProductTextMatchProduct(const std::string& productKey);
bool isAddressShiftProduct(const std::string& productKey);

// For a product whose reset the caller chooses: the reset class (no reset by default) and, when
// asked, the hot-plug class (held back by default) under the parent.
void publishResetSelectableCapabilities(Common::shared_ptr<Core::Capability>& parent, const std::string& productKey,
                                        bool withHotplugClass);

// Orders processors by an attribute read as an unsigned 16-bit decimal. Equal values count as
// out of order and are exchanged, so processors of one box end in reverse list order.
struct SortKey {
    std::string attribute;
    bool descending;
};
typedef Common::list<Common::shared_ptr<Core::Device>> DeviceList;
void sortDevicesByAttribute(DeviceList::iterator first, DeviceList::iterator last, const SortKey& key);

} // namespace Operations
