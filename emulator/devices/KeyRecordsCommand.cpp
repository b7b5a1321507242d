/*
 * Builds the key-records BMIC reply (0x73), one 130-byte record for each configured licence key up
 * to LICENCE_KEY_SLOTS, and registers it in the BmicTable.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Emu {

namespace {

const size_t RECORD_BYTES = 130;

uint16_t keyStatus(const std::string& status)
{
    if (status == "expired")
        return 0x10;
    if (status == "invalid")
        return 0x02;
    // Any status other than "expired" or "invalid" reports 0.
    return 0x00;
}

// Non-hex characters such as spaces or colons are skipped, digits are paired in order, and a lone
// final digit is dropped, e.g. "0A 1b 3" gives 0x0A, 0x1B.
std::vector<uint8_t> tleBytes(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

} // namespace

BmicReply keyRecordsReply(const ControllerModel& m)
{
    BmicReply r("KEY_RECORDS");
    const std::vector<Model::LicenceKey>& keys = m.config().licenceKeys;
    // Keys beyond the slot count are left out of both the records and wListLength.
    const size_t count = keys.size() < LICENCE_KEY_SLOTS ? keys.size() : LICENCE_KEY_SLOTS;
    r.set("wListLength", count * RECORD_BYTES);
    std::tm utc{};
    const time_t start = m.start();
    gmtime_r(&start, &utc);
    // Packs the year into the high 16 bits, the month into the next byte and the day into the low
    // byte, taken in UTC from the model's start time, so every record carries the same date.
    const uint32_t entered = static_cast<uint32_t>(utc.tm_year + 1900) << 16 | static_cast<uint32_t>(utc.tm_mon + 1) << 8 |
                             static_cast<uint32_t>(utc.tm_mday);
    for (size_t i = 0; i < count; ++i) {
        const std::string at = "record[" + std::to_string(i) + "].";
        char numbered[12];
        // Keys without a feature name get a numbered name from 01 upward; the 12-byte buffer holds
        // the 8 characters and the NUL.
        std::snprintf(numbered, sizeof numbered, "QVL KY%02u", static_cast<unsigned>(i + 1));
        r.setText(at + "sFeatureName", keys[i].feature.empty() ? std::string(numbered) : keys[i].feature, '\0');
        r.setText(at + "sLicenseKey", keys[i].key, '\0');
        r.setBytes(at + "bKeyTLE", tleBytes(keys[i].tleHex));
        r.setText(at + "sHardwareSerialNumber", m.config().serial, '\0');
        r.set(at + "dwKeyEntryDate", entered);
        r.set(at + "wKeyStatus", keyStatus(keys[i].status));
    }
    return r;
}

void addKeyRecordsCommand(BmicTable& table)
{
    table.on(0x73, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, keyRecordsReply(c.model()).bytes());
    });
}

} // namespace Emu
