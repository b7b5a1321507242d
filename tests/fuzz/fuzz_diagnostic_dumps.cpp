// Replies of any content to every diagnostic structure dumper: the first byte picks the dumper
// (and, with its top bit, a reply that fails at the transport), the next four the controller's
// logical and physical device maxima; the rest is every reply of the dumper's commands.

#include "FuzzInput.h"

#include "commands/BmicCommand.h"
#include "common/CompoundValueList.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/engine/TypeFormatters.h"
#include "structures/StructureRegistry.h"

#include <cstring>
#include <map>

namespace {

using Operations::ReadDeviceDiagnosticInfo;

// A controller whose every command gets the same reply, as much of it as the command's buffer
// takes; the transfer sizes it learns are kept per opcode, as a controller's are.
class FuzzController : public BMICDevice {
public:
    FuzzController(std::uint16_t maxLogical, std::uint16_t maxPhysical, const std::vector<std::uint8_t>& reply, bool fails)
        : m_maxLogical(maxLogical), m_maxPhysical(maxPhysical), m_reply(reply), m_fails(fails)
    {
    }

    std::uint16_t getMaxLogicalDevices() override { return m_maxLogical; }
    std::uint16_t getMaxPhysicalDevices() override { return m_maxPhysical; }
    // The map's operator[] inserts 0 for an opcode that was never set, so an unlearned size reads
    // as 0.
    std::uint32_t getTransferSize(const unsigned char& opcode) override { return m_sizes[opcode]; }
    void setTransferSize(const unsigned char& opcode, const std::uint32_t& size) override { m_sizes[opcode] = size; }

    bool sendBMIC(BmicCommand& command) override
    {
        Interface::SysMod::Command::BMICRequest& request = command.getRequest();
        // A failing controller sets status 5 and leaves the buffer untouched.
        if (m_fails) {
            request.lowLevelStatus = 5;
            return false;
        }
        TestSupport::copyAtMost(request.data, request.dataLength, m_reply);
        return true;
    }

private:
    std::uint16_t m_maxLogical;
    std::uint16_t m_maxPhysical;
    std::vector<std::uint8_t> m_reply;
    bool m_fails;
    std::map<unsigned char, std::uint32_t> m_sizes;
};

bool prepare()
{
    Interface::CommandMod::initialize(false);
    registerDiagnosticTypeFormatters();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The static local runs prepare only once per process, on the first input, and that
    // initialization is thread-safe.
    static const bool ready = prepare();
    (void)ready;
    FuzzSupport::FuzzInput input(data, size);
    // Each read past the end of the input yields 0, so short inputs give zero maxima and an empty
    // reply.
    const std::uint8_t selector = input.byte();
    const std::uint16_t maxLogical = static_cast<std::uint16_t>(input.byte() | input.byte() << 8);
    const std::uint16_t maxPhysical = static_cast<std::uint16_t>(input.byte() | input.byte() << 8);
    const std::vector<std::uint8_t> reply = input.rest();
    // The top bit selects failure and the switch masks it off, so 0x83 runs dumper 3 against a
    // failing transport.
    const bool fails = (selector & 0x80) != 0;
    FuzzController controller(maxLogical, maxPhysical, reply, fails);
    TestSupport::RecordingScsiDevice device;
    // The SCSI device gives every unscripted command this same reply, and it fails in step with
    // the controller.
    TestSupport::ScriptedReply answer = TestSupport::replyWithData(reply);
    answer.delivered = !fails;
    answer.lowLevelStatus = fails ? 5 : 0;
    device.otherwise = answer;

    ReadDeviceDiagnosticInfo::NodePtr root =
        DiagnosticTree::newNode(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeMap());
    CompoundValueList drives(false);
    // A fixed list of drive numbers, used only by the sense-expansion dumper.
    for (unsigned drive : {0u, 5u, 31u, 32u, 40u, 129u, 65534u})
        drives.add(std::to_string(drive));
    // Derived from the input so that it varies: maxPhysical 0x0010 and maxLogical 0x0003 give
    // 0x0013.
    const std::uint16_t number = static_cast<std::uint16_t>(maxPhysical ^ maxLogical);
    // Splits maxLogical into bytes for the bus-parameter dumper: 0x1234 gives high 0x12 and low
    // 0x34.
    const unsigned char high = static_cast<unsigned char>(maxLogical >> 8), low = static_cast<unsigned char>(maxLogical);
    // Masked values 16 to 127 hit the default case, and the input runs no dumper.
    switch (selector & 0x7F) {
    case 0: ReadDeviceDiagnosticInfo::dumpKeyRecords(controller, root); break;
    case 1: ReadDeviceDiagnosticInfo::dumpSenseExpansionAbility(controller, root, drives); break;
    case 2: ReadDeviceDiagnosticInfo::dumpEraseState(controller, root); break;
    case 3: ReadDeviceDiagnosticInfo::dumpCacheConfigStatus(controller, root); break;
    case 4: ReadDeviceDiagnosticInfo::dumpPowerMode(controller, root); break;
    case 5: ReadDeviceDiagnosticInfo::dumpSurfaceStatus(controller, root); break;
    case 6: ReadDeviceDiagnosticInfo::dumpSubsystemParameters(controller, root); break;
    case 7: ReadDeviceDiagnosticInfo::dumpMnpStatus(controller, root); break;
    case 8: ReadDeviceDiagnosticInfo::dumpMaintenanceOperation(controller, root); break;
    case 9: ReadDeviceDiagnosticInfo::dumpSenseBusParameters(controller, root, high, low); break;
    case 10: ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(controller, root, &number); break;
    // Cases 11 to 15 send SCSI commands through the recording device, not BMIC commands to the
    // controller.
    case 11: ReadDeviceDiagnosticInfo::dumpSubcomponentVersions(device, root); break;
    case 12: ReadDeviceDiagnosticInfo::dumpSubcomponentVersions2(device, root); break;
    case 13: ReadDeviceDiagnosticInfo::dumpVpdPage83(device, root); break;
    case 14: ReadDeviceDiagnosticInfo::dumpVpdPage80(device, root); break;
    case 15: ReadDeviceDiagnosticInfo::dumpModeSense10(device, root); break;
    default: break;
    }
    return 0;
}
