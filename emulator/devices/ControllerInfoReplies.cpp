/*
 * Fills the controller identify, settings and subsystem replies and builds the cache RAM, board
 * power and encryption page replies from the ControllerModel's configuration. Flag words are
 * composed with bits() from bit numbers. Whether the firmware is current decides which flag words
 * are set, the cache size decides which cache fields are set, and the encryption setting decides
 * which encryption pages answer. Most other members get fixed values.
 */
#include "emulator/devices/ControllerInfoReplies.h"

#include "identity/ControllerCatalogue.h"

#include <algorithm>

namespace Emu {

namespace {

// Controller reply values that no machine file varies.
const unsigned BOARD_POWER = 14200;
const unsigned CONTROLLER_POWER_MW = 9800;
const uint8_t HBA_MODE_FLAG = 0x08;       // bNVRAMFlags
const uint8_t MIXED_MODE_FLAG = 0x04;

// True when the model's list of HBA modes names this mode exactly.
bool can(const Model::ControllerInfo& info, const char* mode)
{
    return std::find(info.hbaModes.begin(), info.hbaModes.end(), mode) != info.hbaModes.end();
}

// Any setting but "off" counts as supported, while only "local" and "remote" count as turned on,
// so another value is supported yet off.
bool encrypts(const ControllerModel& m)
{
    return m.config().info.encryption != "off";
}

bool encryptionOn(const ControllerModel& m)
{
    return m.config().info.encryption == "local" || m.config().info.encryption == "remote";
}

// One bit per number: bits({0, 2, 10}) gives 0x405.
uint32_t bits(std::initializer_list<unsigned> numbers)
{
    uint32_t word = 0;
    for (unsigned n : numbers)
        word |= 1u << n;
    return word;
}

// "raid" maps to 0, "hba" to 1 and any other mode name to 3.
uint8_t modeCode(const std::string& mode)
{
    return mode == "raid" ? 0 : mode == "hba" ? 1 : 3;
}

// The NVRAM mode flags of a mode: what the controller starts in.
uint8_t nvramFlags(const Model::ControllerInfo& info, const std::string& mode)
{
    // A mixed-capable controller reports the mixed flag whatever mode is asked, so the HBA flag
    // never appears together with it.
    if (can(info, "mixed"))
        return MIXED_MODE_FLAG;
    return mode == "hba" ? HBA_MODE_FLAG : 0;
}

// The status word: enabled, standalone with a local key, or with a remote key manager.
uint32_t encryptionStatus(const std::string& encryption)
{
    // "local" gives 0x30C05, "remote" gives 0x8010801 and any other setting gives 0.
    if (encryption == "local")
        return bits({0, 2, 10, 11, 16, 17});
    if (encryption == "remote")
        return bits({0, 11, 16, 27});
    return 0;
}

void describeFeatures(BmicReply& r, const ControllerModel& m)
{
    const Model::Controller& c = m.config();
    r.set("pbFeaturesSupported[0]", 0x0D); // drive erase supported, video on demand supported and enabled
    r.set("pbFeaturesSupported[1]", 0x3C); // RAID 50 and 60 supported and enabled
    r.set("pbFeaturesSupported[5]", 0x01); // n-way mirroring supported
    // Bytes 6 and 7 are set only for a controller configured with flivo.
    if (c.info.flivo) {
        r.set("pbFeaturesSupported[6]", 0x9F);
        r.set("pbFeaturesSupported[7]", 2);
    }
    if (encrypts(m))
        r.set("pbFeaturesSupported[8]", 0x03); // supported, licence installed
    if (m.currentFirmware())
        r.set("pbFeaturesSupported[10]", 0x07); // performant, low and automated low power
    r.set("bQDGSupport", 0xC5);
}

// The flag words of newer firmware, read only when bit 20 says the reply reaches them.
void describeNewerFirmware(BmicReply& r, const ControllerModel& m)
{
    const Model::ControllerInfo& info = m.config().info;
    r.set("dwEvenMoreControllerFlags", bits({4, 5, 6, 9, 12, 14, 15, 16, 18, 29, 30}));
    uint32_t extra = bits({3, 4, 10, 15});
    if (info.managedSanitize)
        extra |= bits({11});
    if (can(info, "tulvo"))
        extra |= bits({5});
    if (can(info, "mixed"))
        extra |= bits({12});
    if (encrypts(m))
        extra |= 2; // no bypass
    r.set("dwExtraControllerFlags", extra);
    r.set("bPCIEGeneration", 3);
    r.set("bPCIEWidth", 8);
    // Reports the configured mode, not a pending one; only the settings reply looks at
    // pendingMode.
    r.set("bCurrentControllerMode", modeCode(info.mode));
}

} // namespace

void describeControllerInfo(BmicReply& r, const ControllerModel& m)
{
    const Model::Controller& c = m.config();
    // Bit 17: multiple paths supported, which also has the bus replies' path tables read.
    uint32_t yetMore = bits({2, 4, 9, 17, 22, 28});
    // Bit 20 is set under the same test that runs describeNewerFirmware below, so the flag and the
    // newer words always agree.
    if (m.currentFirmware())
        yetMore |= bits({20});
    if (can(c.info, "hba"))
        yetMore |= bits({25});
    if (c.cache.mb != 0)
        yetMore |= bits({31});
    r.set("dwYetMoreControllerFlags", yetMore);
    describeFeatures(r, m);
    if (m.currentFirmware())
        describeNewerFirmware(r, m);
    r.set("dwEncryptionStatus", encryptionStatus(c.info.encryption));
    r.set("wMaximumRAID01StripeSize", 1024);
    r.set("wMaximumRAID45StripeSize", 512);
    r.set("wMaximumRAID6StripeSize", 512);
    r.set("dwMaximumSafeFullStripeSizeMB", 8);
    r.set("cMarketingRevision", 'B');
    r.set("bCPURev", 2);
    r.set("bCPLDRevision", 3);
    // One protocol chip is reported per configured port.
    r.set("bProtocolChipCount", c.ports.size());
    r.setText("sROMInactiveRev", c.firmware, '\0');
    r.setText("sDDFFVersion", "0102");
    r.setText("sFirmwareCompileTimeStamp", "2024-03-01 08:00:00", '\0');
    // Power-up flags come from the configured mode, whereas the settings reply uses the pending
    // mode when one is set.
    r.set("bPowerUpNVRAMFlags", nvramFlags(c.info, c.info.mode));
}

void describeControllerSettings(BmicReply& r, const ControllerModel& m)
{
    const Model::ControllerInfo& info = m.config().info;
    // An empty pendingMode means no change is pending, so the current mode applies.
    r.set("bNVRAMFlags", nvramFlags(info, info.pendingMode.empty() ? info.mode : info.pendingMode));
    r.set("bPOSTPromptTimeout", 15);
    r.set("bDriveConfigurationFlags", 0x41); // drive write cache on, drives failed on SMART errors
    r.set("dwMoreNVRAMFlags", 0x20);         // right PHYs enabled
    // The boot LUN is the unique id of the first entry in the model's logical drive map; with no
    // logical drives the field is left unset.
    if (!m.logicalDrives().empty()) {
        const auto& id = m.logicalDrives().begin()->second.ld->uniqueId;
        r.setBytes("sPrimaryBootLUN", std::vector<uint8_t>(id.begin(), id.end()));
    }
}

void describeSubsystemInfo(BmicReply& r, const ControllerModel& m)
{
    const Model::Controller& c = m.config();
    r.setText("sChassisSerialNumber", "QVSRV" + c.serial, '\0');
    std::vector<uint8_t> name(8, 0);
    // The 64-bit WWN goes out most significant byte first, so 0x5000C50012345678 gives 50 00 C5 00
    // 12 34 56 78.
    for (size_t b = 0; b < 8; ++b)
        name[b] = static_cast<uint8_t>(c.wwn >> (8 * (7 - b)));
    r.setBytes("bPortName", name);
    r.set("dwCurrentControllerPowermW", CONTROLLER_POWER_MW);
    // Without cache, the cache serial number, temperatures and module fields stay unset.
    if (c.cache.mb == 0)
        return;
    r.setText("sCacheSerialNumber", "QVCM" + c.serial, '\0');
    r.set("bCacheModuleTemperature", 38);
    // A supercap temperature is reported unless the battery is "absent".
    if (c.cache.battery != "absent")
        r.set("bSupercapTemperature", 31);
    r.set("wCacheModuleDataWidth", 72);
    r.set("wCacheModuleXferRate", 1866);
}

BmicReply cacheRamInfoReply(const ControllerModel&)
{
    BmicReply r("LU_CACHE_RAM_INFO");
    // 9 header bytes plus 7 per algorithm, 9 + 14 = 23.
    r.set("wValidDataLength", 9 + 2 * 7); // two algorithms
    r.set("bVersion", 1);
    // 4 MiB used and 60 MiB available, given as byte counts.
    r.set("dwMemoryUsedForLUCacheBytes", 4u << 20);
    r.set("dwMemoryAvailableForLUCacheBytes", 60u << 20);
    r.set("bAlgo0Type", 1);
    r.set("bAlgo0BytesPerCacheLine", 64);
    r.set("wAlgo0FixedHeaderSizeBytes", 4096);
    r.set("bAlgo0DataVolumesPerCacheVolume", 1);
    r.set("bAlgo0MaxCacheVolumeSizeBits", 40);
    r.set("bAlgo0MaxDataVolumeSizeBits", 44);
    r.set("bAlgo1Type", 2);
    r.set("bAlgo1BytesPerCacheLine", 128);
    r.set("wAlgo1FixedHeaderSizeBytes", 8192);
    r.set("bAlgo1DataVolumesPerCacheVolume", 4);
    r.set("bAlgo1MaxCacheVolumeSizeBits", 41);
    r.set("bAlgo1MaxDataVolumeSizeBits", 46);
    return r;
}

BmicReply totalBoardPowerReply(const ControllerModel&)
{
    BmicReply r("TOTAL_BOARD_POWER");
    r.set("dwTotalBoardPower", BOARD_POWER);
    return r;
}

bool encryptionPageReply(const ControllerModel& m, uint32_t page, std::vector<uint8_t>& bytes)
{
    // When encryption is "off", every page is refused whatever its number.
    if (!encrypts(m))
        return false;
    const bool remote = m.config().info.encryption == "remote";
    switch (page) {
    case 1: {
        BmicReply r("ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES");
        r.set("dwSupportedBits", 0x7).set("wCurrentRetryAttempts", 3).set("wCurrentRetryInterval", 30).set("dwFlags", 0x2);
        bytes = r.bytes();
        return true;
    }
    case 3: {
        BmicReply r("ENCRYPTION_PASSWORD_RECOVERY_PARAMS");
        // Recovery parameters are filled only while encryption is on, so a controller that
        // supports encryption with it turned off returns the empty page. Remote gets a short
        // question, and local gets 255 bytes of OneButtonSetupQuestion.
        if (encryptionOn(m))
            r.setAt(0, remote ? std::vector<uint8_t>{'W', 'h', 'e', 'r', 'e', '?'}
                              : std::vector<uint8_t>(OneButtonSetupQuestion, OneButtonSetupQuestion + 255));
        bytes = r.bytes();
        return true;
    }
    case 6:
        bytes = BmicReply("ENCRYPTION_BOOT_PASSWORD_STATUS").bytes();
        return true;
    case 7:
        bytes = BmicReply("ENCRYPTION_IKEK_STATUS").set("bIkek", 3).set("bIkekReset", 3).set("bControllerKey", 3).bytes();
        return true;
    case 8:
        bytes = BmicReply("ENCRYPTION_BOOT_STATUS").set("dwCompleteStatus", 1).bytes();
        return true;
    case 9: {
        BmicReply r("ENCRYPTION_PASSWORD_STATUS");
        r.set("dwNumberOfRoles", 2).set("dwCryptoAttemptsRemaining", 5).set("dwUserAttemptsRemaining", 5);
        bytes = r.bytes();
        return true;
    }
    case 10: {
        BmicReply r("ENCRYPTION_KEY_MANAGER_STATUS");
        if (remote)
            r.set("bRetreivalStatus", 3).set("bConnectionStatus", 1);
        bytes = r.bytes();
        return true;
    }
    }
    // Pages 0, 2, 4, 5 and any above 10 are not answered.
    return false;
}

} // namespace Emu
