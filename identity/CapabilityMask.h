#pragma once

// The process-wide feature switches of the capability mask. They sit this low because the
// controller-name lookup reads one of them; the capability-mask write operation is their only
// writer in the program, and every reader uses the members directly.
namespace Interface {
namespace StorageMod {

class GlobalCapabilityMaskClass {
public:
    GlobalCapabilityMaskClass() = delete;

    inline static bool m_EnableExperimental = false;
    inline static bool m_EnableKVLMasking = false;
    // Names a controller that no table knows "ATTR_VALUE_CONTROLLER_NAME_GENERIC".
    inline static bool m_EnableGenericControllerSupport = false;
    inline static bool m_EnableOfflineSupport = false;
    inline static bool m_EnableAcousticDebug = false;
    inline static bool m_EnableMervoDebug = false;
    inline static bool m_EnableYLMScripting = false;
    inline static bool m_EnableYLMScriptingSplitJoin = false;
    inline static bool m_EnableAnySEPFlash = true;
    inline static bool m_PDriveControllerInfo = false;
    inline static bool m_EncryptionSupport = true;
    inline static bool m_FlivoSupport = true;
    inline static bool m_LanwySupport = true;
    inline static bool m_SanitizeSupport = true;
};

// Sets one switch for its own lifetime and puts the earlier value back, so that a test leaves
// the process as it found it.
class ScopedCapabilitySwitch {
public:
    ScopedCapabilitySwitch(bool& capabilitySwitch, bool value)
        : m_switch(capabilitySwitch), m_previous(capabilitySwitch)
    {
        m_switch = value;
    }
    ~ScopedCapabilitySwitch() { m_switch = m_previous; }
    ScopedCapabilitySwitch(const ScopedCapabilitySwitch&) = delete;
    ScopedCapabilitySwitch& operator=(const ScopedCapabilitySwitch&) = delete;

private:
    bool& m_switch;
    bool m_previous;
};

} // namespace StorageMod
} // namespace Interface
