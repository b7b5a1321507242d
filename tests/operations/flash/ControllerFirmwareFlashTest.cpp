#include <gtest/gtest.h>

#include "FlashServer.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/FlashImage.h"
#include "emulator/faults/FaultEngine.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace FlashTest;

namespace {

namespace Flash = Interface::FlashMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;

const std::string CONTROLLER = "AC:1825904017";
const std::string LUN = "lun:0000000000000000 ";
const char* const FLASH = Flash::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE;
const char* const RESET = Flash::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER;

class ControllerFirmwareFlashTest : public ::testing::Test {
protected:
    ControllerFirmwareFlashTest() : server("demo")
    {
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", server.reenumerate());
        server.clearCommands();
    }

    // The firmware the controller reports after a soft reset and a re-enumeration.
    std::string firmwareAfterReset()
    {
        EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(CONTROLLER, RESET)));
        server.wait(Emu::ControllerFlash::RESET_MILLISECONDS);
        EXPECT_EQ("", server.reenumerate());
        return server.attribute(CONTROLLER, Controller::ATTR_NAME_FIRMWARE_VERSION);
    }

    FlashServer server;
};

// Three segments of 16 KiB, 16 KiB and 7,232 bytes, numbered 1 to 3 of 3 in the collect
// command's target, between the pause and free commands and the flash and resume commands.
TEST_F(ControllerFirmwareFlashTest, TheMemoryFormSendsTheImageInNumberedSegmentsAndTheNewFirmwareRunsAfterAReset)
{
    const Bytes image = Emu::Flash::makeImage("2.10", 40000);
    const Core::OperationReturn result = server.perform(CONTROLLER, FLASH, memoryImage(image));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result));
    EXPECT_EQ((std::vector<std::string>{
                  LUN + "27000000000098000000 none 0 30000", LUN + "270000000000D3000000 none 0 30000",
                  LUN + "270000000301D2400000 out 16384 30000", LUN + "270000000302D2400000 out 16384 30000",
                  LUN + "270000000303D21C4000 out 7232 30000", LUN + "270000000000F7000000 none 0 60000",
                  LUN + "27000000000099000000 none 0 30000"}),
              server.commands(true));
    EXPECT_EQ("2.10", server.controller("c0")->flash().activeImage());
    EXPECT_EQ("1.50", server.attribute(CONTROLLER, Controller::ATTR_NAME_FIRMWARE_VERSION));
    EXPECT_EQ("2.10", firmwareAfterReset());
}

// Segment 257 of 300 carries, from bit 0 of its target upward, 1, 44, 1, 1: CDB bytes 2 to 5
// read 01 01 2C 01. The file form sends the flash command with the transport's time-out.
TEST_F(ControllerFirmwareFlashTest, TheFileFormNumbersSegmentsBeyond256WithTheirHighBytes)
{
    const Bytes image = Emu::Flash::makeImage("3.00", 300 * 16384, 9);
    const std::string path = ::testing::TempDir() + "controller-image.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    const Core::OperationReturn result = server.perform(CONTROLLER, FLASH, {{Flash::ATTR_NAME_FIRMWARE_FILE_NAME, path}});
    std::remove(path.c_str());
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result));
    const std::vector<std::string> sent = server.commands(true);
    ASSERT_EQ(304u, sent.size());
    EXPECT_EQ(LUN + "270001012C00D2400000 out 16384 30000", sent[2 + 255]);
    EXPECT_EQ(LUN + "270001012C01D2400000 out 16384 30000", sent[2 + 256]);
    EXPECT_EQ(LUN + "270001012C2CD2400000 out 16384 30000", sent[2 + 299]);
    EXPECT_EQ(LUN + "270000000000F7000000 none 0 30000", sent[302]);
    EXPECT_EQ("3.00", firmwareAfterReset());
}

// Both memory arguments and a file name: the memory form, the file not opened. PIMO asks for
// flash parameter 2 and keeps the transport's time-out; any other text is parameter 0.
TEST_F(ControllerFirmwareFlashTest, ThePimoArgumentSelectsTheFlashParameter)
{
    const Bytes image = Emu::Flash::makeImage("2.20", 100);
    const struct {
        const char* pimo; // nullptr: no argument
        const char* flashCommand;
    } rows[] = {
        {Flash::ATTR_VALUE_PIMO_ENABLE, "270000000002F7000000 none 0 30000"},
        {Flash::ATTR_VALUE_PIMO_DISABLE, "270000000000F7000000 none 0 60000"},
        {"ATTR_VALUE_PIMO_MAYBE", "270000000000F7000000 none 0 60000"},
        {nullptr, "270000000000F7000000 none 0 60000"},
    };
    for (const auto& row : rows) {
        server.clearCommands();
        Arguments arguments = memoryImage(image) + Arguments{{Flash::ATTR_NAME_FIRMWARE_FILE_NAME, "/nonexistent/image"}};
        if (row.pimo != nullptr)
            arguments.push_back({Flash::ATTR_NAME_PIMO, row.pimo});
        EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(CONTROLLER, FLASH, arguments)));
        const std::vector<std::string> sent = server.commands(true);
        ASSERT_EQ(5u, sent.size());
        EXPECT_EQ(LUN + "270000000101D2006400 out 100 30000", sent[2]);
        EXPECT_EQ(LUN + row.flashCommand, sent[3]) << (row.pimo ? row.pimo : "none");
        EXPECT_EQ(row.pimo == Flash::ATTR_VALUE_PIMO_ENABLE ? 2u : 0u, server.controller("c0")->flash().lastFlashParameter());
    }
}

// The third of five segments is refused as a flash error: no fourth segment, no flash command,
// background activity resumed, the debug log telling which segments went, the old firmware
// running after a reset.
TEST_F(ControllerFirmwareFlashTest, AFlashErrorMidwayStopsTheTransferAndLeavesTheOldFirmware)
{
    Emu::Model::FaultMatch collect;
    collect.bmic = Emu::Model::FaultMatch::Bmic();
    collect.bmic->opcode = 0xD2;
    server.server().faults().on(collect).nth(3).then(flashError());
    const Bytes image = Emu::Flash::makeImage("9.99", 5 * 16384);
    const Core::OperationReturn result = server.perform(CONTROLLER, FLASH, memoryImage(image));
    EXPECT_EQ(Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(result));
    EXPECT_EQ("255", result.GetAttributeString(Return::ATTR_NAME_SCSI_COMMAND_STATUS));
    EXPECT_EQ("2", result.GetAttributeString(Return::ATTR_NAME_SCSI_STATUS));
    EXPECT_EQ("5", result.GetAttributeString(Return::ATTR_NAME_SCSI_SENSE_KEY));
    EXPECT_EQ("44", result.GetAttributeString(Return::ATTR_NAME_SCSI_ASC));
    EXPECT_EQ((std::vector<std::string>{LUN + "27000000000098000000", LUN + "270000000000D3000000",
                                        LUN + "270000000501D2400000", LUN + "270000000502D2400000",
                                        LUN + "270000000503D2400000", LUN + "27000000000099000000"}),
              server.commands());
    EXPECT_EQ((std::vector<std::string>{"Firmware segment (16384 B) 1/5 transferred",
                                        "Firmware segment (16384 B) 2/5 transferred",
                                        "Firmware segment (16384 B) 3/5 failed to transfer"}),
              server.flashLog());
    EXPECT_FALSE(server.controller("c0")->flash().paused());
    EXPECT_EQ("1.50", firmwareAfterReset());
}

// The controller itself refuses what does not make a whole image: segments out of order or
// missing, a flash of a short collection, an image whose checksum does not hold.
TEST_F(ControllerFirmwareFlashTest, TheControllerRefusesBrokenSequencesAsFlashErrors)
{
    Emu::ControllerFlash& flash = server.controller("c0")->flash();
    const Bytes image = Emu::Flash::makeImage("4.00", 3 * 16384);
    const auto segment = [&](unsigned number) {
        return Bytes(image.begin() + (number - 1) * 16384, image.begin() + number * 16384);
    };
    EXPECT_FALSE(flash.collect(2, 3, segment(2))) << "out of order";
    flash.freeCollected();
    EXPECT_TRUE(flash.collect(1, 3, segment(1)));
    EXPECT_FALSE(flash.collect(3, 3, segment(3))) << "segment 2 missing";
    EXPECT_FALSE(flash.writeCollected(0));
    flash.freeCollected();
    EXPECT_TRUE(flash.collect(1, 3, segment(1)));
    EXPECT_TRUE(flash.collect(2, 3, segment(2)));
    EXPECT_FALSE(flash.writeCollected(0)) << "short image";
    Bytes corrupt = image;
    corrupt[100] ^= 0xFF;
    flash.freeCollected();
    for (unsigned number = 1; number <= 3; ++number)
        EXPECT_TRUE(flash.collect(static_cast<std::uint16_t>(number), 3,
                                  Bytes(corrupt.begin() + (number - 1) * 16384, corrupt.begin() + number * 16384)));
    EXPECT_FALSE(flash.writeCollected(0)) << "checksum";
    EXPECT_EQ("1.50", flash.activeImage());

    // The same through the operation: a truncated image is collected whole but not written.
    const Bytes truncated(image.begin(), image.end() - 1);
    const Core::OperationReturn result = server.perform(CONTROLLER, FLASH, memoryImage(truncated));
    EXPECT_EQ(Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(result));
    EXPECT_EQ("1.50", firmwareAfterReset());
}

// Arguments that describe no image, or one the collect command cannot number, are refused
// before the pause: nothing reaches the controller.
TEST_F(ControllerFirmwareFlashTest, RefusedArgumentsSendNothing)
{
    const Bytes image = Emu::Flash::makeImage("5.00", 64);
    const std::string address = addressOf(image.data());
    const std::string empty = ::testing::TempDir() + "empty-image.bin";
    std::ofstream(empty).close();
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument;
    } rows[] = {
        {{}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Flash::ATTR_NAME_FIRMWARE_FILE_NAME},
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, address}}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Flash::ATTR_NAME_FIRMWARE_FILE_NAME},
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, "0"}, {Flash::ATTR_NAME_BUFFER_SIZE, "64"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Flash::ATTR_NAME_BUFFER_ADDRESS},
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, "0x1000"}, {Flash::ATTR_NAME_BUFFER_SIZE, "64"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_ADDRESS},
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, address + "x"}, {Flash::ATTR_NAME_BUFFER_SIZE, "64"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_ADDRESS},
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, "99999999999999999999999"}, {Flash::ATTR_NAME_BUFFER_SIZE, "64"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_ADDRESS},
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, address}, {Flash::ATTR_NAME_BUFFER_SIZE, "0"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_SIZE},
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, address}, {Flash::ATTR_NAME_BUFFER_SIZE, "0x4000"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_SIZE},
        // One byte past 65,535 segments of 16 KiB.
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, address}, {Flash::ATTR_NAME_BUFFER_SIZE, "1073725441"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_SIZE},
        {{{Flash::ATTR_NAME_FIRMWARE_FILE_NAME, "/nonexistent/image.bin"}}, Return::ATTR_VALUE_STATUS_FAILURE, ""},
        {{{Flash::ATTR_NAME_FIRMWARE_FILE_NAME, empty}}, Return::ATTR_VALUE_STATUS_FAILURE, ""},
    };
    for (const auto& row : rows) {
        server.clearCommands();
        const Core::OperationReturn result = server.perform(CONTROLLER, FLASH, row.arguments);
        EXPECT_EQ(row.status, status(result)) << row.argument;
        EXPECT_EQ(row.argument, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_TRUE(server.commands().empty()) << row.argument;
    }
    std::remove(empty.c_str());
}

// A toggle makes the other image the active one: the firmware before the flash runs after the
// next reset. The reset answers success although the controller drops off for a while.
TEST_F(ControllerFirmwareFlashTest, AToggleFallsBackToThePreviousImage)
{
    const Bytes image = Emu::Flash::makeImage("2.30", 20000);
    ASSERT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(CONTROLLER, FLASH, memoryImage(image))));
    EXPECT_EQ("2.30", firmwareAfterReset());
    server.clearCommands();
    const Core::OperationReturn toggled = server.perform(CONTROLLER, Flash::OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(toggled)) << DiscoveryTest::failureText(toggled);
    EXPECT_EQ((std::vector<std::string>{LUN + "270000000000FC000000 none 0 30000"}), server.commands(true));
    EXPECT_EQ("1.50", firmwareAfterReset());
}

// During the reset the controller answers "becoming ready"; controller commands are retried
// every two seconds of virtual time until it is back.
TEST_F(ControllerFirmwareFlashTest, CommandsDuringAResetWaitInVirtualTime)
{
    const unsigned long long before = server.virtualMilliseconds();
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(CONTROLLER, RESET)));
    server.clearCommands();
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS,
              status(server.perform(CONTROLLER, Flash::OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE)));
    EXPECT_GE(server.virtualMilliseconds() - before, Emu::ControllerFlash::RESET_MILLISECONDS);
    EXPECT_GT(server.commands().size(), 25u);
}

} // namespace
