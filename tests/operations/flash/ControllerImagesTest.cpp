/*
 * Runs flash and sense operations through FlashServer against the parts a controller serves on two
 * emulated machines. It then checks the CDBs the emulator logged, the firmware the emulated parts
 * now hold and the status each operation returns. Each fixture starts its machine, expects an
 * empty error string from a first reenumeration and clears the command log, so each test sees only
 * its own commands. An attribute changed with set reaches an operation's filter only after
 * ResetWriteOperations or Refresh. Several tests therefore read the unavailable reason first, then
 * supply the attribute, reset and try again.
 */
#include <gtest/gtest.h>

#include "FlashServer.h"
#include "core/Capability.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/FlashImage.h"
#include "emulator/faults/FaultEngine.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The images a controller takes for its own parts and passes on: cache module, drive carriers,
// backplane microcontrollers, NVRAM; the deferred-update sense; background activity.

using namespace FlashTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Flash = Interface::FlashMod;
namespace Controller = Interface::StorageMod::ArrayController;

const std::string DEMO_CONTROLLER = "AC:1825904017";
// Prefix of each entry that commands(true) returns; the trailing space separates it from the CDB
// hex that follows.
const std::string LUN = "lun:0000000000000000 ";

std::string praskMachine()
{
    // The Prask machine is read from a JSON description in the test data tree, so the fixture
    // needs that file to be present.
    return std::string(QV_TEST_DATA_DIR) + "/operations/flash/machines/prask.json";
}

void set(FlashServer& server, const std::string& key, const char* name, const char* value)
{
    // Dereferences find(key) without a check, so key must name a device in the current tree.
    server.find(key)->SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

// A device's own key by its type, for machines whose keys the test does not spell out.
std::string keyOf(FlashServer& server, const char* type, unsigned nth = 0)
{
    // Searches downward from the root for devices whose type attribute matches; the order of the
    // list decides which device nth picks.
    Core::DeviceFinder finder(server.root());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, type);
    Core::DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    Core::DeviceList::iterator it = found.begin();
    // Stops early when fewer devices exist, so a request past the end gives an empty key instead
    // of dereferencing end().
    for (unsigned i = 0; i < nth && it != found.end(); ++i)
        ++it;
    // For example, with two drives found, nth 1 gives the second drive's key and nth 2 gives "".
    return it != found.end() ? (*it)->GetKey() : std::string();
}

class PraskControllerTest : public ::testing::Test {
protected:
    PraskControllerTest() : server(praskMachine())
    {
        // EXPECT rather than ASSERT: a machine that fails to start still lets the test body run,
        // and its failures then follow from this one.
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", server.reenumerate());
        // keyOf with nth 0 takes the first array controller the search finds.
        controllerKey = keyOf(server, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        // Discovery's own commands are dropped so the tests compare only what their operations
        // send.
        server.clearCommands();
    }

    FlashServer server;
    std::string controllerKey;
};

// The cache module takes its image whole in one command; CDB bytes 7 and 8 carry only the low
// 16 bits of a longer one. The filter asks for the family and a supported, installed module.
TEST_F(PraskControllerTest, TheCacheModuleTakesItsImageInOneCommand)
{
    const char* const operation = Flash::CacheModule::OPERATION_WRITE_FLASH_CACHE_MODULE;
    Core::OperationReturn result = server.perform(controllerKey, operation);
    // Before the cache attributes are set, the filter refuses the operation with the
    // write-cache-not-supported reason.
    EXPECT_EQ("UNAVAILABLE", status(result));
    EXPECT_EQ(Flash::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_SUPPORTED,
              result.GetAttributeString(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));

    set(server, controllerKey, Controller::ATTR_NAME_PRASK_CACHE_SUPPORTED, Controller::ATTR_VALUE_PRASK_CACHE_SUPPORTED_TRUE);
    set(server, controllerKey, Controller::ATTR_NAME_PRASK_CACHE_INSTALLED, Controller::ATTR_VALUE_PRASK_CACHE_INSTALLED_TRUE);
    // The filter ran against the old attributes; resetting makes the operation be evaluated again
    // with supported and installed set to true.
    server.find(controllerKey)->ResetWriteOperations();
    const Bytes image = Emu::Flash::makeImage("M200", 70000);
    result = server.perform(controllerKey, operation, memoryImage(image));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    // 70000 is 0x11170; only its low 16 bits, 0x1170, appear in CDB bytes 7 and 8, while all 70000
    // bytes still go out in the single command.
    EXPECT_EQ((std::vector<std::string>{LUN + "2700000000006C117000 out 70000 30000"}), server.commands(true));
    EXPECT_EQ("M200", server.controller("c0")->flash().cacheModuleFirmware());

    server.clearCommands();
    const Core::OperationReturn fileOnly =
        server.perform(controllerKey, operation, {{Flash::CacheModule::ATTR_NAME_FIRMWARE_FILE_NAME, "/tmp/image"}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, status(fileOnly));
    EXPECT_EQ(Flash::CacheModule::ATTR_NAME_BUFFER_SIZE, fileOnly.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
    Bytes corrupt = image;
    // Flipping one bit inside the image makes the emulated module reject it.
    corrupt[20] ^= 1;
    EXPECT_EQ(Flash::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR,
              status(server.perform(controllerKey, operation, memoryImage(corrupt))));
    // The corrupt image was still sent, as the only command since clearing, and the module kept
    // M200 afterwards.
    EXPECT_EQ(1u, server.commands().size());
    EXPECT_EQ("M200", server.controller("c0")->flash().cacheModuleFirmware());
}

// A carrier's image goes to the controller addressed by the drive number: its low byte in CDB
// byte 2, 0x01 in byte 3, its high byte in byte 9.
TEST_F(PraskControllerTest, ADriveCarrierTakesItsImageThroughTheController)
{
    // nth 1 takes the second physical drive found, whose drive number 1 the CDB carries.
    const std::string drive = keyOf(server, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, 1);
    const char* const operation = Flash::DriveDrazel::OPERATION_WRITE_FLASH_DRIVE_DRAZEL;
    Core::OperationReturn result = server.perform(drive, operation);
    // Until the carrier authentication status is OK, the operation is unavailable with that
    // reason.
    EXPECT_EQ(Flash::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK,
              result.GetAttributeString(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));

    set(server, drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
        Interface::StorageMod::PhysicalDrive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK);
    // Filters the write operations again with the OK status now set.
    server.find(drive)->ResetWriteOperations();
    const Bytes image = Emu::Flash::makeImage("C200", 3000);
    result = server.perform(drive, operation, memoryImage(image));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    // Drive number 1 puts 0x01 in byte 2 and 0x00 in byte 9; 3000 is 0x0BB8, carried in bytes 7
    // and 8.
    EXPECT_EQ((std::vector<std::string>{LUN + "2700010100006C0BB800 out 3000 30000"}), server.commands(true));
    // carrierFirmware takes the same drive number that addressed the CDB.
    EXPECT_EQ("C200", server.controller("c0")->flash().carrierFirmware(1));
}

// The backplane's image goes to the controller addressed by the enclosure's box index, with
// 0x02 in CDB byte 3; discovery then reports the new application firmware.
TEST_F(PraskControllerTest, TheBackplaneMicrocontrollerTakesItsImageAndDiscoveryReportsIt)
{
    const std::string enclosure = keyOf(server, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    const char* const version = Interface::StorageMod::StorageEnclosure::ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION;
    // The enclosure reports application firmware "10" before the flash.
    EXPECT_EQ("10", server.attribute(enclosure, version));
    const Bytes image = Emu::Flash::makeImage("11", 32768);
    const Core::OperationReturn result =
        server.perform(enclosure, Flash::StorageEnclosure::OPERATION_WRITE_FLASH_BACKPLANE_PIC, memoryImage(image));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    // Box index 0 goes in byte 2 and 0x02 in byte 3; 32768 is 0x8000 in bytes 7 and 8.
    EXPECT_EQ((std::vector<std::string>{LUN + "2700000200006C800000 out 32768 30000"}), server.commands(true));
    // The new version is read through a fresh discovery.
    EXPECT_EQ("", server.reenumerate());
    EXPECT_EQ("11", server.attribute(enclosure, version));
}

// The deferred-update sense copies the controller's 156-byte reply into the caller's buffer;
// a size other than 156 is refused with nothing sent. The controller information publishes the
// script version the firmware reports ("0102": SAS and SATA drives); without it the sense is
// unavailable.
TEST_F(PraskControllerTest, TheDeferredUpdateSenseFillsTheCallersBuffer)
{
    const std::string drive = keyOf(server, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    const char* const operation = Flash::PhysicalDrive::OPERATION_SENSE_DEFERRED_UPDATE_STATUS;
    // Discovery of the Prask controller publishes the SAS-and-SATA script version.
    EXPECT_EQ(Controller::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA,
              server.attribute(controllerKey, Controller::ATTR_NAME_DDFF_VERSION));
    // With the version removed, refreshing the drive runs its read filter against a controller
    // that has no script version.
    server.find(controllerKey)->RemoveAttribute(Controller::ATTR_NAME_DDFF_VERSION);
    // A read operation: its filter is applied when the drive's read operations run.
    server.find(drive)->Refresh();
    EXPECT_EQ(Flash::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE,
              server.perform(drive, operation)
                  .GetAttributeString(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
    set(server, controllerKey, Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA);
    set(server, drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_INTERFACE,
        Interface::StorageMod::PhysicalDrive::ATTR_VALUE_INTERFACE_SAS);
    // After the version is restored and the drive is marked SAS, the drive is refreshed again so
    // the sense becomes available.
    server.find(drive)->Refresh();
    server.clearCommands();

    // The buffer is pre-filled with 0xEE so that unwritten bytes would show; reply[155] reading 0
    // shows that all 156 bytes were copied.
    Bytes reply(156, 0xEE);
    Core::OperationReturn result = server.perform(drive, operation, memoryImage(reply));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    // 156 is 0x9C, carried in bytes 7 and 8 of the sense CDB.
    EXPECT_EQ((std::vector<std::string>{LUN + "26000000000027009C00 in 0 30000"}), server.commands(true));
    EXPECT_EQ(44, reply[0]);
    EXPECT_EQ(112, reply[44]);
    EXPECT_EQ(0, reply[155]);

    server.clearCommands();
    // One byte short: the size check refuses it before any command is sent.
    Bytes wrong(155, 0xEE);
    result = server.perform(drive, operation, memoryImage(wrong));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, status(result));
    EXPECT_EQ(Flash::PhysicalDrive::ATTR_NAME_BUFFER_SIZE, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(server.commands().empty());
    // The refused buffer is left untouched.
    EXPECT_EQ(0xEE, wrong[0]);
}

// Fixture on the bundled demo machine, whose controller key is DEMO_CONTROLLER.
class DemoControllerTest : public ::testing::Test {
protected:
    DemoControllerTest() : server("demo")
    {
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", server.reenumerate());
        server.clearCommands();
    }

    // Reads the NVRAM with the given BMIC I2C id into the file at path; the probe test finds id 4
    // for box 0.
    Core::OperationReturn readNvram(const std::string& path, const char* id = "4")
    {
        return server.perform(DEMO_CONTROLLER, Flash::NVRAM::OPERATION_READ_NVRAM,
                              {{Flash::NVRAM::ATTR_NAME_OUTPUT_FILE_NAME, path}, {Flash::NVRAM::ATTR_NAME_BMIC_I2C_ID, id}});
    }

    FlashServer server;
};

Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as binary; a file that cannot be opened gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The probe finds the NVRAM of box 0 (id 4), and the family's own one (id 8). A write of the
// whole image, its read-back compared, then the read writes the NVRAM's 256 bytes to a file.
TEST_F(DemoControllerTest, NvramIsWrittenVerifiedAndReadIntoAFile)
{
    // Asks the write operation for its capability tree on the controller; under the child for the
    // I2C-id argument sit the values the probe found.
    const Common::shared_ptr<Core::Capability> tree =
        server.find(DEMO_CONTROLLER)->GetOperation(Flash::NVRAM::OPERATION_WRITE_FLASH_NVRAM)->pCapabilityImpl(server.find(DEMO_CONTROLLER));
    std::vector<std::string> ids;
    for (Core::Capability::iterator c = tree->ChildrenBegin(); c != tree->ChildrenEnd(); ++c)
        if ((*c)->GetAttributeString("ATTR_NAME_ATTRIBUTE_NAME") == Flash::NVRAM::ATTR_NAME_BMIC_I2C_ID)
            for (Core::Capability::iterator i = (*c)->ChildrenBegin(); i != (*c)->ChildrenEnd(); ++i)
                ids.push_back((*i)->GetAttributeString(Flash::NVRAM::ATTR_NAME_BMIC_I2C_ID));
    EXPECT_EQ((std::vector<std::string>{"4", "8"}), ids);

    server.clearCommands();
    const Bytes image = Emu::Flash::makeImage("N200", 4096);
    const Core::OperationReturn result =
        server.perform(DEMO_CONTROLLER, Flash::NVRAM::OPERATION_WRITE_FLASH_NVRAM,
                       memoryImage(image) + Arguments{{Flash::NVRAM::ATTR_NAME_BMIC_I2C_ID, "4"}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    // Write, then read-back: byte 2 carries id 4, byte 3 is 0x01 for the write and 0x00 for the
    // read, and both carry 4096 = 0x1000 in bytes 7 and 8.
    EXPECT_EQ((std::vector<std::string>{LUN + "27000401000046100000 out 4096 30000", LUN + "26000400000046100000 in 0 30000"}),
              server.commands(true));
    EXPECT_EQ((std::vector<std::string>{"Flashing NVRAM with I2C ID of 4", "NVRAM Flash verified"}), server.flashLog());

    const std::string path = ::testing::TempDir() + "nvram-4.bin";
    // The file is pre-filled with 1000 bytes. After the read it must hold exactly 256 bytes, which
    // shows the read replaces the file and leaves no old tail.
    std::ofstream(path) << std::string(1000, 'x');
    server.clearCommands();
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(readNvram(path)));
    // The read asks for 0x0100 = 256 bytes; commands() without true logs the CDB alone.
    EXPECT_EQ((std::vector<std::string>{LUN + "26000400000046010000"}), server.commands());
    // The emulated NVRAM returns the first 256 bytes of the image just written.
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 256), fileBytes(path));
    std::remove(path.c_str());
}

// A read-back that differs is a failure; a file that cannot be written is one too, with the
// error number; a failed read leaves an existing file as it was.
TEST_F(DemoControllerTest, NvramMismatchesAndFileErrorsAreFailures)
{
    Emu::Model::FaultMatch readBack;
    readBack.bmic = Emu::Model::FaultMatch::Bmic();
    readBack.bmic->opcode = 0x46;
    readBack.bmic->target = 0x08000000;
    // The fault acts on one BMIC command with opcode 0x46 and this target; patching offset 200
    // with 0x5A makes the read-back differ from the 300-byte image, so the verify fails.
    server.server().faults().on(readBack).nth(1).then(Emu::FaultActions::patch(200, {0x5A}));
    const Bytes image = Emu::Flash::makeImage("N300", 300);
    Core::OperationReturn result = server.perform(DEMO_CONTROLLER, Flash::NVRAM::OPERATION_WRITE_FLASH_NVRAM,
                                                  memoryImage(image) + Arguments{{Flash::NVRAM::ATTR_NAME_BMIC_I2C_ID, "8"}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_FAILURE, status(result));
    EXPECT_EQ(Flash::UnavailableOperationReason::ATTR_VALUE_OPERATION_FAILURE_REASON_VERIFY_MISMATCH,
              result.GetAttributeString(Return::ATTR_NAME_OPERATION_FAILURE_REASON));

    // The directory does not exist, so the file cannot be created, and the failure carries errno 2
    // (ENOENT).
    result = readNvram("/nonexistent/directory/nvram.bin");
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_FAILURE, status(result));
    EXPECT_EQ(Flash::UnavailableOperationReason::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_WRITE_ERROR,
              result.GetAttributeString(Return::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ("2", result.GetAttributeString(Return::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO));

    Emu::Model::FaultMatch read;
    read.bmic = Emu::Model::FaultMatch::Bmic();
    read.bmic->opcode = 0x46;
    // From here on, every BMIC command with opcode 0x46 fails with EIO, so the read gets no data.
    server.server().faults().on(read).always().then(Emu::FaultActions::errnoValue(EIO));
    const std::string path = ::testing::TempDir() + "nvram-kept.bin";
    std::ofstream(path) << "kept";
    EXPECT_NE(Return::ATTR_VALUE_STATUS_SUCCESS, status(readNvram(path)));
    // The four bytes already in the file survive, so a failed read leaves the file as it was.
    EXPECT_EQ(Bytes({'k', 'e', 'p', 't'}), fileBytes(path));
    std::remove(path.c_str());
}

// Pause and resume carry the hot-plug flag (1 unless the argument says otherwise); an unknown
// state sends nothing.
TEST_F(DemoControllerTest, BackgroundActivityCarriesTheHotplugFlag)
{
    const char* const operation = Flash::ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE;
    const char* const state = Flash::ArrayController::ATTR_NAME_BACKGROUND_ACTIVITY_STATE;
    const char* const hotplug = Flash::SEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS;
    // Each row gives the arguments, the expected status and the exact CDBs that should be logged.
    const struct {
        Arguments arguments;
        const char* status;
        std::vector<std::string> sent;
    } rows[] = {
        {{{state, Flash::ArrayController::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE}}, Return::ATTR_VALUE_STATUS_SUCCESS,
         {LUN + "27000000000198000000"}},
        {{{state, Flash::ArrayController::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE},
          {hotplug, Flash::SEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE}},
         Return::ATTR_VALUE_STATUS_SUCCESS,
         {LUN + "27000000000099000000"}},
        {{{state, Flash::ArrayController::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE}, {hotplug, ""}},
         Return::ATTR_VALUE_STATUS_SUCCESS,
         {LUN + "27000000000098000000"}},
        {{{state, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_PAUSED"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, {}},
        {{}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, {}},
    };
    for (const auto& row : rows) {
        server.clearCommands();
        // Byte 6 is 0x98 for disable and 0x99 for enable. Byte 5 holds the hot-plug flag: 0x01
        // when the argument is absent, 0x00 when it is false or even empty. The last two rows fail
        // their argument checks and log nothing.
        EXPECT_EQ(row.status, status(server.perform(DEMO_CONTROLLER, operation, row.arguments)));
        EXPECT_EQ(row.sent, server.commands());
    }
}

} // namespace
