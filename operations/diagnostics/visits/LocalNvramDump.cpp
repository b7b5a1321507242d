#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/Device.h"
#include "operations/diagnostics/dumpers/DumpSupport.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "structures/HexFormat.h"

#include <algorithm>

// The local NVRAM image that two kinds of controllers keep for themselves: dumped member by
// member and, as one more member, whole as hexadecimal text.
namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;

// PCI subsystem identifiers (vendor in the upper half) of the boards of one controller
// generation that keep the 1,024-byte image, whatever their firmware family.
const std::uint32_t SMALL_IMAGE_BOARDS[] = {0x5E7A1A10, 0x5E7A1A11, 0x5E7A1A12, 0x5E7A1A13, 0x5E7A1A14,
                                            0x5E7A1A20, 0x5E7A1A21, 0x5E7A1A22, 0x5E7A1A23, 0x5E7A1A24};

// The families whose controllers keep the 8,192-byte image.
const char* const LARGE_IMAGE_FAMILIES[] = {
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL};

enum Image { NO_IMAGE, SMALL_IMAGE, LARGE_IMAGE };

// The controller reports its board with the subsystem device in the upper half: swapped, it
// reads as the PCI subsystem identifier.
std::uint32_t subsystemId(std::uint32_t boardId)
{
    return boardId << 16 | boardId >> 16;
}

Image chooseImage(const std::string& family, std::uint32_t boardId)
{
    if (family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN)
        return NO_IMAGE;
    const std::uint32_t board = subsystemId(boardId);
    if (std::find(std::begin(SMALL_IMAGE_BOARDS), std::end(SMALL_IMAGE_BOARDS), board) != std::end(SMALL_IMAGE_BOARDS))
        return SMALL_IMAGE;
    for (const char* large : LARGE_IMAGE_FAMILIES)
        if (family == large)
            return LARGE_IMAGE;
    return NO_IMAGE;
}

template <class Trait>
void dumpImage(BMICDevice& device, DiagnosticTree::NodePtr& parent, const char* structureName)
{
    SenseControllerCommand<Trait> command;
    const DiagnosticTree::NodePtr structure = DiagnosticDump::executeAndDump(command, device, structureName, parent);
    if (!structure)
        return;
    const auto& reply = command.getPayload();
    const unsigned size = sizeof(typename Trait::Payload);
    const unsigned held = std::min<unsigned>(size, reply.byteSize());
    DiagnosticDump::addMember(structure, "BYTE []", Core::AttributeValue(size), Core::AttributeValue(std::uint32_t(0)),
                              "bNVRAMRawHexDump", formatHexArray(reinterpret_cast<const unsigned char*>(reply.get()), &held));
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpLocalNvram(Core::Device& controller, BMICDevice& device, NodePtr& parent,
                                              std::uint32_t boardId)
{
    switch (chooseImage(controller.GetAttributeString(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY), boardId)) {
    case SMALL_IMAGE:
        dumpImage<VandriLocalNVRAMTrait>(device, parent, "VANDRI_LOCAL_NVRAM");
        break;
    case LARGE_IMAGE:
        dumpImage<FellokLocalNVRAMTrait>(device, parent, "FELLOK_LOCAL_NVRAM");
        break;
    case NO_IMAGE:
        break;
    }
}

} // namespace Operations
