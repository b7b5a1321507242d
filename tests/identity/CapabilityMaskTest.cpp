/*
 * Checks the global capability switches. Each switch must start at its listed default. A scoped
 * switch sets one for its scope and, on leaving, gives back the value it found, even when switches
 * are nested. Other tests rely on that restore to leave every switch as they found it.
 */
#include <gtest/gtest.h>

#include "identity/CapabilityMask.h"

using Interface::StorageMod::GlobalCapabilityMaskClass;
using Interface::StorageMod::ScopedCapabilitySwitch;

TEST(CapabilityMaskTest, SwitchesStartAtTheirInitialValues)
{
    // The values are copied when the array is built, so the test sees the switches as they stand
    // when it runs. A test that left a switch changed would make this one fail.
    const struct {
        const char* name;
        bool value;
        bool initial;
    } switches[] = {
        {"experimental", GlobalCapabilityMaskClass::m_EnableExperimental, false},
        {"KVL masking", GlobalCapabilityMaskClass::m_EnableKVLMasking, false},
        {"generic controller", GlobalCapabilityMaskClass::m_EnableGenericControllerSupport, false},
        {"offline", GlobalCapabilityMaskClass::m_EnableOfflineSupport, false},
        {"acoustic debug", GlobalCapabilityMaskClass::m_EnableAcousticDebug, false},
        {"mervo debug", GlobalCapabilityMaskClass::m_EnableMervoDebug, false},
        {"scripting", GlobalCapabilityMaskClass::m_EnableYLMScripting, false},
        {"scripting split/join", GlobalCapabilityMaskClass::m_EnableYLMScriptingSplitJoin, false},
        {"any SEP flash", GlobalCapabilityMaskClass::m_EnableAnySEPFlash, true},
        {"drive controller info", GlobalCapabilityMaskClass::m_PDriveControllerInfo, false},
        {"encryption", GlobalCapabilityMaskClass::m_EncryptionSupport, true},
        {"flivo", GlobalCapabilityMaskClass::m_FlivoSupport, true},
        {"lanwy", GlobalCapabilityMaskClass::m_LanwySupport, true},
        {"sanitize", GlobalCapabilityMaskClass::m_SanitizeSupport, true},
    };
    for (const auto& entry : switches)
        EXPECT_EQ(entry.initial, entry.value) << entry.name;
}

TEST(CapabilityMaskTest, ScopedSwitchPutsTheEarlierValueBack)
{
    {
        // The nested pair shows that each switch restores the value it saw, not the default:
        // leaving the inner one gives back false, and leaving the outer one gives back true.
        ScopedCapabilitySwitch off(GlobalCapabilityMaskClass::m_SanitizeSupport, false);
        EXPECT_FALSE(GlobalCapabilityMaskClass::m_SanitizeSupport);
        {
            ScopedCapabilitySwitch on(GlobalCapabilityMaskClass::m_SanitizeSupport, true);
            EXPECT_TRUE(GlobalCapabilityMaskClass::m_SanitizeSupport);
        }
        EXPECT_FALSE(GlobalCapabilityMaskClass::m_SanitizeSupport);
    }
    EXPECT_TRUE(GlobalCapabilityMaskClass::m_SanitizeSupport);
}
