/*
 * Maps each capability-mask argument to a switch in one fixed table and writes the switch into a
 * static flag of GlobalCapabilityMaskClass. visit walks the arguments through switchNamed.
 * pCapabilityImpl walks the same table to publish every switch with its two values, so the table
 * alone decides both what is accepted and what is advertised. The flags belong to the class, not
 * to this operation, so a change made here is what every later reader of them sees.
 */
#include "operations/control/WriteSetCapabilityMask.h"

#include "core/Device.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/CapabilityMask.h"
#include "operations/ArgumentStatus.h"
#include "operations/control/CapabilityNodes.h"

namespace Operations {

namespace {

using Interface::StorageMod::GlobalCapabilityMaskClass;

// One switch: its argument, the two values it takes, and which one the capability marks as
// the default. Listed in the order the arguments are looked up and the capability lists them.
struct MaskSwitch {
    const char* argument;
    const char* enable;
    const char* disable;
    // Bound to a static member, so assigning through it changes the process-wide setting itself.
    bool& value;
    bool enableIsDefault;
};

// Builds the three names by pasting the token into fixed text: KVL yields
// ATTR_NAME_CAPABILITY_MASK_KVL, ATTR_VALUE_CAPABILITY_MASK_KVL_ENABLE and
// ATTR_VALUE_CAPABILITY_MASK_KVL_DISABLE.
#define QV_MASK_SWITCH(NAME, MEMBER, ENABLE_DEFAULT)                                                          \
    {"ATTR_NAME_CAPABILITY_MASK_" #NAME, "ATTR_VALUE_CAPABILITY_MASK_" #NAME "_ENABLE",                       \
     "ATTR_VALUE_CAPABILITY_MASK_" #NAME "_DISABLE", GlobalCapabilityMaskClass::MEMBER, ENABLE_DEFAULT}

// The first ten switches mark DISABLE as the published default and the last four mark ENABLE. An
// entry added here becomes both settable and published with no other change.
const MaskSwitch SWITCHES[] = {
    QV_MASK_SWITCH(EXPERIMENTAL, m_EnableExperimental, false),
    QV_MASK_SWITCH(KVL, m_EnableKVLMasking, false),
    QV_MASK_SWITCH(GENERIC_CONTROLLER, m_EnableGenericControllerSupport, false),
    QV_MASK_SWITCH(OFFLINE, m_EnableOfflineSupport, false),
    QV_MASK_SWITCH(ACOUSTIC_DEBUG, m_EnableAcousticDebug, false),
    QV_MASK_SWITCH(MERVO_DEBUG, m_EnableMervoDebug, false),
    QV_MASK_SWITCH(YLM_SCRIPTING, m_EnableYLMScripting, false),
    QV_MASK_SWITCH(YLM_SCRIPTING_SPLITJOIN, m_EnableYLMScriptingSplitJoin, false),
    QV_MASK_SWITCH(ANY_SEP_FLASH, m_EnableAnySEPFlash, false),
    QV_MASK_SWITCH(READ_PDRIVE_CONTROLLER_INFO, m_PDriveControllerInfo, false),
    QV_MASK_SWITCH(ENCRYPTION_SUPPORT, m_EncryptionSupport, true),
    QV_MASK_SWITCH(FLIVO_SUPPORT, m_FlivoSupport, true),
    QV_MASK_SWITCH(LANWY_SUPPORT, m_LanwySupport, true),
    QV_MASK_SWITCH(SANITIZE_SUPPORT, m_SanitizeSupport, true),
};

#undef QV_MASK_SWITCH

// Linear search by exact string comparison, returning the first matching entry, or null for an
// unknown name.
const MaskSwitch* switchNamed(const std::string& argument)
{
    for (const MaskSwitch& maskSwitch : SWITCHES)
        if (argument == maskSwitch.argument)
            return &maskSwitch;
    return nullptr;
}

class WriteSetCapabilityMaskFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

} // namespace

WriteSetCapabilityMask::WriteSetCapabilityMask() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

Core::OperationReturn WriteSetCapabilityMask::visit(Schema::ModRoot&)
{
    Core::OperationReturn result;
    for (ArgumentIterator argument = argumentsBegin(); argument != argumentsEnd(); ++argument) {
        // The action is checked before the name lookup; a wrong action and an unknown name both
        // leave maskSwitch null and end the loop the same way.
        const MaskSwitch* maskSwitch =
            argument->first == ACTION_APPLY ? switchNamed(argument->second.first) : nullptr;
        if (maskSwitch == nullptr) {
            setArgumentStatus(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "", result);
            return result;
        }
        // The text is compared only against this switch's own two names, so another switch's
        // ENABLE value sent under KVL changes nothing.
        const std::string value = argument->second.second.GetText();
        if (value == maskSwitch->enable)
            maskSwitch->value = true;
        else if (value == maskSwitch->disable)
            maskSwitch->value = false;
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetCapabilityMask::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    for (const MaskSwitch& maskSwitch : SWITCHES) {
        Common::shared_ptr<Core::Capability> values = settingClass(maskSwitch.argument);
        // The enable entry gets enableIsDefault and the flag's present state, and the disable
        // entry gets their negations. Exactly one of the pair is flagged in each of the two
        // positions.
        values->AddCapability(settingValue(maskSwitch.enable, maskSwitch.enableIsDefault, maskSwitch.value));
        values->AddCapability(settingValue(maskSwitch.disable, !maskSwitch.enableIsDefault, !maskSwitch.value));
        root->AddCapability(values);
    }
    return root;
}

std::string WriteSetCapabilityMask::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK;
}

int WriteSetCapabilityMask::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteSetCapabilityMask::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteSetCapabilityMaskFilter());
}

} // namespace Operations
