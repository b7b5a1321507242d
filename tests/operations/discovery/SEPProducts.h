#pragma once

#include <optional>
#include <string>

#include "emulator/machine/Model.h"

// Demo's SEP and the two products that choose what its information read decodes: an expander
// card's chip revision or an enclosure's sub-component records.
namespace DiscoveryTest {

inline const std::string DEMO_SEP = "AC:1825904017,S:8";
inline const char* const SEP_CHIP_CARD = "QVX-24i Card    ";
inline const char* const SEP_RECORD_ENCLOSURE = "QVE-12 FABRIC   ";

// The SEP's READ BUFFER, where both products' answers come from.
inline Emu::Model::FaultMatch sepReadBuffer()
{
    Emu::Model::FaultMatch match;
    match.device = "s0";
    match.scsi = Emu::Model::FaultMatch::Scsi{0x3C, std::nullopt, std::nullopt};
    return match;
}

} // namespace DiscoveryTest
