/*
 * Builds an external array controller's INQUIRY identity and identification pages from the model,
 * with names derived from its number.
 */
#include "emulator/devices/EmuExternal.h"

#include "emulator/machine/Derivation.h"

namespace Emu {

EmuExternal::EmuExternal(const Model::ExternalController& external) : m_external(external)
{
    onIdentityPages([this] { return m_external.serial; }, [this] {
        std::vector<uint8_t> vendor(20, 0);
        vendor[16] = 10;
        vendor[17] = 0;
        // Bytes 16-19 are 10, 0 and then the number in big-endian order, so number 258 gives
        // 10.0.1.2.
        vendor[18] = static_cast<uint8_t>(m_external.number >> 8);
        vendor[19] = static_cast<uint8_t>(m_external.number);
        return std::vector<Scsi::Designator>{Scsi::naaDesignator(worldWideName()), Scsi::naaDesignator(worldWideName() + 8),
                                             Scsi::vendorDesignator(vendor)};
    });
}

uint64_t EmuExternal::worldWideName() const
{
    // External n gets FIRST_WWN plus a fixed offset plus 16n, and its second designator adds 8. As
    // a result, no name of one external equals a name of another.
    return Derive::FIRST_WWN + 0x0000F00000000000ull + (static_cast<uint64_t>(m_external.number) << 4);
}

Scsi::Identity EmuExternal::identity() const
{
    Scsi::Identity id;
    id.type = Scsi::ARRAY_CONTROLLER;
    id.vendor = m_external.vendor;
    id.product = m_external.product;
    id.revision = m_external.firmware;
    return id;
}

} // namespace Emu
