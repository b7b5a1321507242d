/*
 * Builds the byte images an emulated NVMe controller returns for IDENTIFY controller, IDENTIFY
 * namespace and the SMART / health log page. Each function starts from a zero-filled buffer of the
 * structure's full size and writes only the fields its input struct carries plus a few fixed
 * capability bytes, so any field left unwritten reads as zero.
 */
#include "emulator/replies/NvmeData.h"

#include "emulator/replies/ByteFields.h"

namespace Emu {
namespace Nvme {

std::vector<uint8_t> identifyController(const ControllerIdentity& id)
{
    std::vector<uint8_t> data(4096, 0);
    Bytes::putLe(data, 0, id.vendor, 2);
    Bytes::putLe(data, 2, id.subsystemVendor, 2);
    Bytes::putText(data, 4, 20, id.serial);
    Bytes::putText(data, 24, 40, id.model);
    Bytes::putText(data, 64, 8, id.firmware);
    data[77] = 5;                                   // largest transfer: 2^5 pages
    Bytes::putLe(data, 80, 0x00010400, 4);          // version 1.4
    Bytes::putLe(data, 256, 0x0006, 2);             // format and firmware commands
    data[260] = 0x02;                               // one firmware slot
    data[261] = 0x03;                               // log page attributes
    Bytes::putLe(data, 266, id.warningTemperatureK, 2);
    Bytes::putLe(data, 268, id.criticalTemperatureK, 2);
    data[512] = 0x66;                               // submission and completion entry sizes
    data[513] = 0x44;
    Bytes::putLe(data, 516, id.namespaces, 4);
    return data;
}

std::vector<uint8_t> identifyNamespace(const NamespaceIdentity& id)
{
    std::vector<uint8_t> data(4096, 0);
    // Size, capacity and utilisation all report the same block count, as a namespace that is fully
    // allocated and fully in use.
    Bytes::putLe(data, 0, id.blocks, 8);            // size
    Bytes::putLe(data, 8, id.blocks, 8);            // capacity
    Bytes::putLe(data, 16, id.blocks, 8);           // utilisation
    unsigned shift = 0;
    // Picks the smallest power of two not below the block size: 512 gives 9, 4096 gives 12, and
    // 520 rounds up to 10; the cap at 31 keeps the shift defined.
    while ((1u << shift) < id.blockSize && shift < 31)
        ++shift;
    data[130] = static_cast<uint8_t>(shift);        // LBA format 0: data size as a power of two
    return data;
}

std::vector<uint8_t> healthLog(const Health& h)
{
    std::vector<uint8_t> data(512, 0);
    data[0] = h.criticalWarning;
    Bytes::putLe(data, 1, h.temperatureK, 2);
    data[3] = h.availableSparePct;
    data[4] = h.spareThresholdPct;
    data[5] = h.usedPct;
    Bytes::putLe(data, 112, h.powerCycles, 8);
    Bytes::putLe(data, 128, h.powerOnHours, 8);
    return data;
}

} // namespace Nvme
} // namespace Emu
