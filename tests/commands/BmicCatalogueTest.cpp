/*
 * Keeps one row per BMIC command, pairing a way to build and run the command with the CDB it must
 * send, written as hex, and the data length it must offer. The helpers built, configured and
 * carrying wrap construction in a Run closure, so each run makes a new command, either straight
 * from constructor arguments, after setters, or around a payload of a given size. The tests run
 * every row against a new RecordingBmicDevice and compare its single recorded send, look rows up
 * by name to inspect the data-out bytes, and check where each trait's size probe sits.
 */
#include "commands/BmicLeafCommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "tests/commands/RecordingBmicDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

using namespace CommandsTest;

namespace {

// A row's action; it returns what execute returned so the test can demand success.
typedef std::function<bool(RecordingBmicDevice&)> Run;

// Builds the command with the arguments and executes it.
template <class Command, class... Args>
Run built(Args... args)
{
    // Arguments are captured by value, so the closure outlives the call to built and each run
    // constructs its command anew.
    return [=](RecordingBmicDevice& device) {
        Command command(args...);
        return command.execute(device);
    };
}

// Builds the command, lets the row set the fields its users set, and executes it.
template <class Command>
Run configured(std::function<void(Command&)> setUp)
{
    // setUp runs between construction and execute, the only point where a row can set target,
    // index high or block count.
    return [=](RecordingBmicDevice& device) {
        Command command;
        setUp(command);
        return command.execute(device);
    };
}

// A data-out command carrying an image or piece of `length` bytes.
template <class Command>
Run carrying(std::uint32_t length, std::function<void(Command&)> setUp)
{
    return [=](RecordingBmicDevice& device) {
        // The payload is made first because these commands take it in their constructor; its
        // length becomes what execute offers, e.g. 32768 for the deferred-update piece.
        Common::copy_ptr<typename Command::Payload> image(length);
        Command command(image);
        setUp(command);
        return command.execute(device);
    };
}

template <class Trait>
using Sense = SenseControllerCommand<Trait>;
template <class Trait>
using Set = SetControllerCommand<Trait>;
template <class Trait>
using NoTransfer = NoTransferControllerCommand<Trait>;
template <class Trait, std::uint32_t PAGE>
using EncryptionPage = SenseEncryptionClass<SenseControllerCommand<Trait>, Trait, PAGE>;

struct CatalogueRow {
    const char* command;
    Run run;
    // Byte 0 is 26 for sense and read rows and 27 for set, write and no-transfer rows; byte 6 is
    // the command code; bytes 2 to 5 hold the target most significant first, so 0x18001 reads "00
    // 01 80 01"; bytes 7 and 8 mostly hold the byte count most significant first, 1536 giving "06
    // 00", while the logical-drive read and write rows hold 1 there.
    const char* cdb;
    std::uint32_t dataLength; // the bytes offered
};

// Buffer shared by both SenseDebugLogInfo rows; the 16384-byte piece fills all of it, and being
// global it outlives the closures that keep its address.
std::uint8_t debugLog[16384];

// Drive numbers split across bytes: SenseLogicalDriveConfiguration built with 0x0102 expects 02 in
// byte 1 and 01 in byte 9, and IdentifyPhysicalDrive with 0x0123 expects 23 in byte 2 and 01 in
// byte 9.
const CatalogueRow catalogue[] = {
    // Addressed to a logical drive.
    {"IdentifyLogicalDrive", built<SenseLogicalDriveCommand<IdentifyLogicalDriveTrait>>(2), "26 02 00 00 00 00 10 02 00 00", 512},
    {"SenseLogicalDriveStatus", built<SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait>>(5), "26 05 00 00 00 00 12 06 00 00", 1536},
    {"ReadLogicalDrive", built<SenseLogicalDriveCommand<ReadLogicalDriveTrait>>(1, 1), "26 01 00 00 00 00 20 00 01 00", 512},
    {"WriteLogicalDrive", built<SetLogicalDriveCommand<WriteLogicalDriveTrait>>(1, 1), "27 01 00 00 00 00 30 00 01 00", 512},
    {"SenseLogicalDriveConfiguration", built<SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>>(0x0102), "26 02 00 00 00 00 50 04 00 01", 1024},
    {"SetLogicalDriveConfiguration", built<SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait>>(3), "27 03 00 00 00 00 51 04 00 00", 1024},
    {"BypassVolumeState", built<NoTransferLogicalDriveCommand<BypassVolumeStateTrait>>(3), "27 03 00 00 00 00 52 00 00 00", 0},
    {"ChangeLogicalDriveConfiguration", built<SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait>>(3), "27 03 00 00 00 00 54 04 00 00", 1024},
    {"SenseOriginalLogicalDriveConfiguration", built<SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait>>(3), "26 03 00 00 00 00 55 04 00 00", 1024},
    {"MirrorDrivePairInfo", built<SenseLogicalDriveCommand<MirrorDrivePairInfoTrait>>(0), "26 00 00 00 00 00 5D 04 00 00", 1024},

    // Addressed to the controller.
    {"IdentifyController", built<Sense<IdentifyControllerTrait>>(), "26 00 00 00 00 00 11 02 00 00", 512},
    {"IdentifyPhysicalDrive", built<SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true>>(0x0123), "26 00 23 00 00 00 15 0A 00 01", 2560},
    {"SetMaintenance", built<Set<SetMaintenanceTrait>>(), "27 00 00 00 00 00 16 02 00 00", 512},
    {"SenseMaintenance", built<Sense<SenseMaintenanceTrait>>(), "26 00 00 00 00 00 17 02 00 00", 512},
    {"SenseEncryptionLocalKEKCacheAttributes", built<EncryptionPage<SenseEncryptionLocalKEKCacheAttributesTrait, 1>>(), "26 00 00 00 00 01 1E 02 00 00", 512},
    {"SetEncryptionRecoveryParams", built<EncryptionPage<SetEncryptionRecoveryParamsTrait, 3>>(), "26 00 00 00 00 03 1E 02 00 00", 512},
    {"SenseEncryptionBootPasswordStatus", built<EncryptionPage<SenseEncryptionBootPasswordStatusTrait, 6>>(), "26 00 00 00 00 06 1E 02 00 00", 512},
    {"SenseEncryptionIKEKStatus", built<EncryptionPage<SenseEncryptionIKEKStatusTrait, 7>>(), "26 00 00 00 00 07 1E 02 00 00", 512},
    {"SenseEncryptionBootStatus", built<EncryptionPage<SenseEncryptionBootStatusTrait, 8>>(), "26 00 00 00 00 08 1E 02 00 00", 512},
    {"SenseEncryptionPasswordStatus", built<EncryptionPage<SenseEncryptionPasswordStatusTrait, 9>>(), "26 00 00 00 00 09 1E 02 00 00", 512},
    {"SenseEncryptionKeyManagerStatus", built<EncryptionPage<SenseEncryptionKeyManagerStatusTrait, 10>>(), "26 00 00 00 00 0A 1E 02 00 00", 512},
    {"SenseDeferredUpdateStatus, drive 7", configured<Sense<SenseDeferredUpdateStatusTrait>>([](Sense<SenseDeferredUpdateStatusTrait>& c) {
         // Drive 7 is expected as 07 in byte 2, index high as 00 in byte 9, and the 156-byte count
         // as "00 9C" in bytes 7 and 8.
         c.setTarget(physicalDriveTarget(7));
         c.setIndexHigh(physicalDriveIndexHigh(7));
         c.setBlockCount(156);
     }), "26 00 07 00 00 00 27 00 9C 00", 156},
    {"WriteDeferredUpdate, drive 7 piece 2 of 3", carrying<Set<WriteDeferredUpdateTrait>>(32768, [](Set<WriteDeferredUpdateTrait>& c) {
         // 3 << 16 fills byte 3 and 2 << 8 fills byte 4, giving "07 03 02" in bytes 2 to 4.
         c.setTarget(physicalDriveTarget(7) | (3u << 16) | (2u << 8));
     }), "27 00 07 03 02 00 36 80 00 00", 32768},
    {"SetDeferredUpdateStatus, drive 7", [](RecordingBmicDevice& device) {
         // Written by hand because the payload is assigned through getPayload after construction;
         // the value 2 is then offered as 02 00 00 00, which the second test checks.
         SetPhysicalDriveCommand<SetDeferredUpdateStatusTrait, false> command(7);
         *command.getPayload() = 2;
         return command.execute(device);
     }, "27 00 07 00 00 00 37 00 04 00", 4},
    {"SoftResetController", built<NoTransfer<SoftResetControllerTrait>>(), "27 00 00 00 00 00 40 00 00 00", 0},
    {"VandriLocalNVRAM", built<Sense<VandriLocalNVRAMTrait>>(), "26 00 00 00 00 00 43 04 00 00", 1024},
    {"FellokLocalNVRAM", built<Sense<FellokLocalNVRAMTrait>>(), "26 00 00 00 00 00 43 20 00 00", 8192},
    {"NVRAMPassThrough read", configured<Sense<NVRAMPassThroughTrait>>([](Sense<NVRAMPassThroughTrait>& c) {
         // 0xA0 << 24 fills byte 2 with A0, and the 256-byte count reads "01 00".
         c.setTarget(0xA0u << 24);
         c.setBlockCount(256);
     }), "26 00 A0 00 00 00 46 01 00 00", 256},
    {"NVRAMPassThrough write", carrying<Set<NVRAMPassThroughTrait>>(100, [](Set<NVRAMPassThroughTrait>& c) {
         // Adding 0x10000 sets byte 3 to 01, telling the write row's CDB apart from the read
         // row's; 100 reads "00 64".
         c.setTarget((0xA0u << 24) | 0x10000u);
         c.setBlockCount(100);
     }), "27 00 A0 01 00 00 46 00 64 00", 100},
    {"SenseExpansionAbility", built<Sense<SenseExpansionAbilityTrait>>(), "26 00 00 00 00 00 59 02 00 00", 512},
    {"SetControllerParameters", built<Set<SetControllerParametersTrait>>(), "27 00 00 00 00 00 63 02 00 00", 512},
    {"SenseControllerParameters", built<Sense<SenseControllerParametersTrait>>(), "26 00 00 00 00 00 64 02 00 00", 512},
    {"SenseBusParameters", built<Sense<SenseBusParametersTrait>>(), "26 00 00 00 00 00 65 06 00 00", 1536},
    {"SenseSubsystemInformation", built<Sense<SenseSubsystemInformationTrait>>(), "26 00 00 00 00 00 66 08 00 00", 2048},
    {"CLIPassThrough \"abc\"", configured<Set<CLIPassThroughTrait>>([](Set<CLIPassThroughTrait>& c) {
         // Only five text bytes are written; the rest of the 512-byte payload stays zero and all
         // 512 bytes are offered whatever the CDB count.
         std::memcpy(c.getPayload()->sDatax, "abc\r\n", 5);
         c.setBlockCount(0x0600); // the length 6, carried least significant byte first
     }), "27 00 00 00 00 00 6A 06 00 00", 512},
    {"FlashDriveDrazel, drive 0x0105", carrying<Set<FlashDriveDrazelTrait>>(20000, [](Set<FlashDriveDrazelTrait>& c) {
         // 0x10000 sets byte 3 to 01 beside drive 0x0105's low byte 05 in byte 2; index high puts
         // 01 in byte 9, and 20000 reads "4E 20".
         c.setTarget(physicalDriveTarget(0x0105) | 0x10000u);
         c.setIndexHigh(physicalDriveIndexHigh(0x0105));
         c.setBlockCount(20000);
     }), "27 00 05 01 00 00 6C 4E 20 01", 20000},
    {"FlashCacheModule", carrying<Set<FlashCacheModuleTrait>>(40000, [](Set<FlashCacheModuleTrait>& c) { c.setBlockCount(40000); }),
     "27 00 00 00 00 00 6C 9C 40 00", 40000},
    {"FlashKorthBackplane, box 2", carrying<Set<FlashKorthBackplaneTrait>>(300, [](Set<FlashKorthBackplaneTrait>& c) {
         // 2 << 24 gives 02 in byte 2 and 0x20000 gives 02 in byte 3; 300 reads "01 2C".
         c.setTarget((2u << 24) | 0x20000u);
         c.setBlockCount(300);
     }), "27 00 02 02 00 00 6C 01 2C 00", 300},
    {"SenseSurfaceStatus", built<Sense<SenseSurfaceStatusTrait>>(), "26 00 00 00 00 00 70 20 00 00", 8192},
    {"SenseMNPStatus", built<Sense<SenseMNPStatusTrait>>(), "26 00 00 00 00 00 72 02 00 00", 512},
    {"SenseKeyRecords", built<Sense<SenseKeyRecordsTrait>>(), "26 00 00 00 00 00 73 04 14 00", 1044},
    {"SenseDebugLogInfo size", built<SenseDebugLogInfo>(1u, 0u, 0u, static_cast<void*>(debugLog), 4u), "26 01 00 00 00 00 77 00 04 00", 4},
    {"SenseDebugLogInfo piece at 16384", built<SenseDebugLogInfo>(1u, 1u, 16384u, static_cast<void*>(debugLog), 16384u), "26 01 00 00 40 00 77 40 00 01", 16384},
    {"PassThroughSpecialInquiry, drive 3", built<SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false>>(3), "26 00 03 00 00 00 92 03 22 00", 802},
    {"PauseBackgroundActivity", configured<NoTransfer<PauseBackgroundActivityTrait>>([](NoTransfer<PauseBackgroundActivityTrait>& c) { c.setTarget(1); }),
     "27 00 00 00 00 01 98 00 00 00", 0},
    {"ResumeBackgroundActivity", built<NoTransfer<ResumeBackgroundActivityTrait>>(), "27 00 00 00 00 00 99 00 00 00", 0},
    {"SenseMNPStatistics, drive 0x0105", built<SenseMNPStatistics>(0x0105, 1, 2), "26 00 05 01 02 00 A0 02 00 01", 512},
    {"GetSerialSCSIPhysicalDriveErrorLog, drive 4", built<SensePhysicalDriveCommand<GetSerialSCSIPhysicalDriveErrorLogTrait, false>>(4), "26 00 04 00 00 00 A6 06 00 00", 1536},
    {"StartControllerPerformanceMonitoring", built<NoTransfer<StartControllerPerformanceMonitoringTrait>>(), "27 00 00 00 00 00 A7 00 00 00", 0},
    {"SamplePMSData raw with reset", built<SamplePMSData>(SamplePMSData::SAMPLE | SamplePMSData::RESET_COUNTERS | SamplePMSData::RAW_SAMPLES, PMSSampleLayout()),
     "26 00 00 00 0F 00 A8 15 58 00", 5464},
    {"StopControllerPerformanceMonitoring", built<NoTransfer<StopControllerPerformanceMonitoringTrait>>(), "27 00 00 00 00 00 A9 00 00 00", 0},
    {"SetSSDCacheDestroy 2, 5", built<SetSSDCacheDestroy>(2u, 5), "27 01 00 02 00 05 C0 02 00 00", 512},
    {"SenseControllerCacheConfigStatus", built<Sense<SenseControllerCacheConfigStatusTrait>>(), "26 00 00 00 00 00 C1 02 00 00", 512},
    {"SenseControllerCacheConfigSettings, volume 3", built<SenseControllerCacheConfigSettings>(3), "26 01 00 00 00 03 C1 02 00 00", 512},
    {"SenseControllerCacheConfigStatistics, volume 3", built<SenseControllerCacheConfigStatistics>(3), "26 01 00 01 00 03 C1 02 00 00", 512},
    {"SenseControllerCacheRamInfo", built<SenseControllerCacheRamInfo>(), "26 01 00 03 00 00 C1 02 00 00", 512},
    {"RecoverCacheModule", built<NoTransfer<RecoverCacheModuleTrait>>(), "27 00 00 00 00 00 C3 00 00 00", 0},
    {"NotifyOnEvent", configured<Sense<NotifyOnEventTrait>>([](Sense<NotifyOnEventTrait>& c) { c.setTarget(0x18001); }),
     "26 00 00 01 80 01 D0 02 00 00", 512},
    {"CancelEventNotify", built<NoTransfer<CancelEventNotifyTrait>>(), "27 00 00 00 00 00 D1 00 00 00", 0},
    {"CollectBuffer, segment 1 of 300", configured<Set<CollectBufferTrait>>([](Set<CollectBufferTrait>& c) { c.setTarget(0x01002C01); }),
     "27 00 01 00 2C 01 D2 40 00 00", 16384},
    {"FreeCollectedBuffer", built<NoTransfer<FreeCollectedBufferTrait>>(), "27 00 00 00 00 00 D3 00 00 00", 0},
    {"EraseDrive", built<Set<EraseDriveTrait>>(), "27 00 00 00 00 00 E4 02 00 00", 512},
    {"SenseDriveEraseProgress", built<Sense<SenseDriveEraseProgressTrait>>(), "26 00 00 00 00 00 E5 02 00 00", 512},
    {"GetTotalBoardPower", built<GetTotalBoardPower>(), "26 00 00 00 00 00 ED 00 04 00", 4},
    {"GetPowerMode", built<GetPowerMode>(), "26 00 00 00 00 01 EE 00 0C 00", 12},
    {"FailPhysicalDrive", built<Set<FailPhysicalDriveTrait>>(), "27 00 00 00 00 00 F1 02 00 00", 512},
    {"FlashControllerFirmware", configured<NoTransfer<FlashControllerFirmwareTrait>>([](NoTransfer<FlashControllerFirmwareTrait>& c) { c.setTarget(2); }),
     "27 00 00 00 00 02 F7 00 00 00", 0},
    {"ToggleActiveRom", built<NoTransfer<ToggleActiveRomTrait>>(), "27 00 00 00 00 00 FC 00 00 00", 0},
};

// Linear search by exact name, returning the first match; an unknown name throws invalid_argument
// carrying that name, so a typo fails the test at once instead of yielding a bad reference.
const CatalogueRow& row(const std::string& command)
{
    for (const CatalogueRow& candidate : catalogue) {
        if (command == candidate.command)
            return candidate;
    }
    throw std::invalid_argument(command);
}

} // namespace

// One send per command on a controller that has learnt no sizes and whose replies announce no
// length: the CDB and the bytes offered are the command's own.
TEST(BmicCatalogueTest, EveryCommandCarriesItsCdbAndTransferSize)
{
    for (const CatalogueRow& row : catalogue) {
        // A new device per row, so sends holds only this row's traffic.
        RecordingBmicDevice device;
        EXPECT_TRUE(row.run(device)) << row.command;
        ASSERT_EQ(1u, device.sends.size()) << row.command;
        const BMICRequest& sent = device.sends[0].request;
        EXPECT_EQ(row.cdb, cdbOf(sent)) << row.command;
        // Compared with the bytes the row offers, which can differ from the count in the CDB, as
        // in CLIPassThrough.
        EXPECT_EQ(row.dataLength, sent.dataLength) << row.command;
        // A data pointer is expected exactly when something is transferred: null for the
        // zero-length no-transfer rows, set for all others.
        EXPECT_EQ(row.dataLength == 0, sent.data == nullptr) << row.command;
    }
}

TEST(BmicCatalogueTest, DataOutCommandsOfferWhatTheUserPutInThePayload)
{
    RecordingBmicDevice device;
    row("SetDeferredUpdateStatus, drive 7").run(device);
    ASSERT_EQ(1u, device.sends.size());
    // The user's value 2 arrives as the four payload bytes 02 00 00 00.
    EXPECT_EQ((std::vector<std::uint8_t>{0x02, 0x00, 0x00, 0x00}), device.sends[0].data);

    RecordingBmicDevice console;
    row("CLIPassThrough \"abc\"").run(console);
    // All 512 payload bytes are expected, the five text bytes followed by zeros.
    std::vector<std::uint8_t> text(512, 0);
    std::memcpy(text.data(), "abc\r\n", 5);
    EXPECT_EQ(text, console.sends[0].data);
}

// The size probe reads the total-length member where the structure registry puts it.
TEST(BmicCatalogueTest, SizeProbesReadTheTotalLengthMember)
{
    struct Probe {
        const char* trait;
        std::uint32_t offset;
        std::uint32_t expected;
    };
    // Each offset is a constant of the trait; a layout change that moves the total-length member
    // fails here with the trait's name.
    const Probe probes[] = {
        {"SenseDriveEraseProgress", SenseDriveEraseProgressTrait::sizeProbeOffset, 12},
        {"SenseControllerCacheConfigStatus", SenseControllerCacheConfigStatusTrait::sizeProbeOffset, 16},
        {"SenseExpansionAbility", SenseExpansionAbilityTrait::sizeProbeOffset, 44},
        {"SamplePMSData", SamplePMSDataTrait::sizeProbeOffset, 72},
        {"IdentifyController", IdentifyControllerTrait::sizeProbeOffset, 196},
        {"SenseLogicalDriveConfiguration", SenseLogicalDriveConfigurationTrait::sizeProbeOffset, 256},
        {"SenseOriginalLogicalDriveConfiguration", SenseOriginalLogicalDriveConfigurationTrait::sizeProbeOffset, 256},
        {"SenseMaintenance", SenseMaintenanceTrait::sizeProbeOffset, 268},
        {"SenseBusParameters", SenseBusParametersTrait::sizeProbeOffset, 412},
        {"MirrorDrivePairInfo", MirrorDrivePairInfoTrait::sizeProbeOffset, 516},
        {"SenseSubsystemInformation", SenseSubsystemInformationTrait::sizeProbeOffset, 704},
        {"SenseLogicalDriveStatus", SenseLogicalDriveStatusTrait::sizeProbeOffset, 1020},
        {"SenseSurfaceStatus", SenseSurfaceStatusTrait::sizeProbeOffset, 1422},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(probe.expected, probe.offset) << probe.trait;
}
