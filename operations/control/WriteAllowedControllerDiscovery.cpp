/*
 * Writes and reports the allowed-controller mask kept by AllowedControllers. visit on the module
 * root turns the mask type text into a MaskType and hands it to AllowedControllers::Set in one
 * call, together with the de-duplicated controller names from apply-action arguments.
 * pCapabilityImpl publishes the current mask type and one value for each known controller name,
 * drawn from the board ID map and the PCI table. isControllerAllowed leaves the decision to
 * AllowedControllers.
 */
#include "operations/control/WriteAllowedControllerDiscovery.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "identity/ControllerNameLookup.h"
#include "identity/PciControllerTable.h"
#include "operations/control/CapabilityNodes.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ModRootNames.h"
#include "sysmod/discovery/AllowedControllers.h"

#include <algorithm>
#include <vector>

namespace Operations {

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Controller = Interface::StorageMod::ArrayController;
using Interface::SysMod::AllowedControllers;

// A mask type other than the two named ones allows nothing.
AllowedControllers::MaskType maskTypeOf(const std::string& text)
{
    // Exact string comparison, so a value that differs only in case falls through to MASK_OTHER.
    if (text == Root::ATTR_VALUE_MASK_TYPE_ENABLED)
        return AllowedControllers::MASK_ENABLED;
    if (text == Root::ATTR_VALUE_MASK_TYPE_DISABLED)
        return AllowedControllers::MASK_DISABLED;
    return AllowedControllers::MASK_OTHER;
}

std::vector<std::string> namesGiven(const Core::DeviceOperation& operation)
{
    std::vector<std::string> names;
    // Every argument is visited; one under another action, or with another name, is skipped.
    for (Core::DeviceOperation::ArgumentIterator argument = operation.argumentsBegin();
         argument != operation.argumentsEnd(); ++argument) {
        if (argument->first != Core::DeviceOperation::ACTION_APPLY
            || argument->second.first != Controller::ATTR_NAME_CONTROLLER_NAME)
            continue;
        const std::string name = argument->second.second.GetText();
        // A linear search keeps first-seen order and drops repeats, e.g. names A, B, A give {A,
        // B}.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

bool listed(const std::string& name)
{
    const std::vector<std::string>& names = AllowedControllers::Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

WriteAllowedControllerDiscovery::WriteAllowedControllerDiscovery()
    : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteAllowedControllerDiscovery::visit(Schema::ModRoot&)
{
    // An unrecognised mask type is still written, as MASK_OTHER, with whatever names were given;
    // the returned OperationReturn carries no argument status.
    AllowedControllers::Set(maskTypeOf(getArgumentString(Root::ATTR_NAME_MASK_TYPE)), namesGiven(*this));
    return Core::OperationReturn();
}

Common::shared_ptr<Core::Capability>
WriteAllowedControllerDiscovery::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    // Any type other than MASK_ENABLED, MASK_OTHER included, marks the disabled value as the
    // current one.
    const bool enabled = AllowedControllers::Type() == AllowedControllers::MASK_ENABLED;
    Common::shared_ptr<Core::Capability> mask = settingClass(Root::ATTR_NAME_MASK_TYPE);
    mask->AddCapability(settingValue(Root::ATTR_VALUE_MASK_TYPE_DISABLED, true, !enabled));
    mask->AddCapability(settingValue(Root::ATTR_VALUE_MASK_TYPE_ENABLED, false, enabled));

    Common::shared_ptr<Core::Capability> names = settingClass(Controller::ATTR_NAME_CONTROLLER_NAME, true);
    // Board-map names are flagged by whether AllowedControllers::Names currently lists them, with
    // one linear search per name.
    for (const auto& board : boardIdControllerNameMap())
        names->AddCapability(settingValue(board.second, false, listed(board.second)));
    // The walk stops at the first row whose subsystemVendorId is zero. These names are added with
    // both flags false whether listed or not, and a name also in the board map appears twice.
    for (const PciControllerEntry* row = pciControllerTable(); row->subsystemVendorId != 0; ++row)
        names->AddCapability(settingValue(row->controllerName, false, false));

    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->AddCapability(mask);
    root->AddCapability(names);
    return root;
}

std::string WriteAllowedControllerDiscovery::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY;
}

int WriteAllowedControllerDiscovery::pTypeImpl() const
{
    return TYPE_WRITE;
}

bool WriteAllowedControllerDiscovery::isControllerAllowed(const std::string& controllerName)
{
    return AllowedControllers::IsAllowed(controllerName);
}

} // namespace Operations
