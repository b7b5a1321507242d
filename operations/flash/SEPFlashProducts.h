#pragma once

#include "common/SharedPtr.h"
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

} // namespace Operations
