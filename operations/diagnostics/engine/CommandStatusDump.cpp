/*
 * Implements dumpCommandStatus. It builds and appends the structure node, then fills it through
 * addError with error nodes carrying a type, a name and a hex value.
 */
#include "operations/diagnostics/engine/CommandStatusDump.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "structures/HexFormat.h"

#include <string>

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
using namespace DiagnosticTree;

// The type and name are held as constant text, while the formatted value is stored as its own
// string.
void addError(const NodePtr& status, const char* type, const char* name, const std::string& value)
{
    Core::AttributeMap map;
    map[Interface::ZOLTMod::Device::ATTR_NAME_TYPE] = constantText(type);
    map[Tree::ATTR_NAME_NAME] = constantText(name);
    map[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    addNode(status, Tree::ATTR_NAME_ERROR, map);
}

} // namespace

void dumpCommandStatus(const SCSIStatus& command, const char* structName,
                       Common::shared_ptr<Core::AttributeComposite> parent, const char* variation)
{
    Core::AttributeMap map;
    map[Tree::ATTR_NAME_NAME] = constantText(structName);
    // The variation attribute is set only when a variation is given.
    if (variation != nullptr)
        map[Tree::ATTR_NAME_VARIATION] = constantText(variation);
    const NodePtr status = addNode(parent, Tree::ATTR_NAME_STRUCTURE, map);
    // A nonzero low-level status is the only error shown. The SCSI status, sense key, ASC and ASCQ
    // are not reported with it.
    if (command.getLowLevelStatus() != 0) {
        addError(status, "INT32", "i32LowLevelStatus", formatHex(command.getLowLevelStatus()));
        return;
    }
    addError(status, "WORD", "wCommandStatus", formatHex(command.getCommandStatus()));
    addError(status, "BYTE", "bScsiStatus", formatHex(command.getScsiStatus()));
    addError(status, "BYTE", "bSenseKey", formatHex(command.getSenseKey()));
    addError(status, "BYTE", "bASC", formatHex(command.getAsc()));
    addError(status, "BYTE", "bASCQ", formatHex(command.getAscq()));
}
