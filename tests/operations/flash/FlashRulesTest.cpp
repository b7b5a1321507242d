/*
 * Tests the flash module's rules one by one, with no emulated machine: how a refused download is
 * read as a flash error, how the module's operation pairs are registered and then enabled, how
 * firmware files and memory image arguments are read, how buffer targets are packed and piece
 * limits checked, and how the enclosure product table decides the flash mode. Each test that
 * registers anything works inside its own ScopedOperationRegistrations, so rows added by one test
 * do not reach the next. The product test changes the global any-SEP-flash flag on each row and
 * sets it back to true at the end.
 */
#include <gtest/gtest.h>

#include "commands/SCSIStatus.h"
#include "core/OperationRegistrations.h"
#include "core/OperationRegistry.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/CapabilityMask.h"
#include "identity/EnclosureProducts.h"
#include "operations/flash/FlashRegistrations.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/SEPFlashProducts.h"
#include "operations/flash/WriteFlashArrayControllerFirmware.h"
#include "operations/flash/WriteFlashPhysicalDrive.h"
#include "schema/ArrayController.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "tests/schema/KindTestSupport.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace SchemaTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Flash = Interface::FlashMod;
namespace SM = Interface::StorageMod;

// A SCSIStatus with the transport marked as working and the completion filled from the five given
// values, so getStatusMessage maps exactly those values through the status rows.
class Delivered : public SCSIStatus {
public:
    Delivered(std::uint16_t command, std::uint8_t scsi, std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
    {
        transportOk = true;
        completion.commandStatus = command;
        completion.scsiStatus = scsi;
        completion.senseKey = key;
        completion.asc = code;
        completion.ascq = qualifier;
    }
};

// The row is added once per registration tables, and reads a refused download as a flash
// error whatever its qualifier; another additional sense code stays a failure.
TEST(FlashRulesTest, TheFlashErrorRowIsAddedOnceAndReadsCommandSequenceErrors)
{
    ScopedOperationRegistrations tables;
    // The first call adds the row and returns true; the second finds it already present and
    // returns false, leaving a single row.
    EXPECT_TRUE(Operations::addFlashErrorStatusRow());
    EXPECT_FALSE(Operations::addFlashErrorStatusRow());
    // Command status 255 with SCSI status 2 (check condition), sense key 5 (illegal request) and
    // additional sense code 0x2C (command sequence error) is the combination the row matches.
    EXPECT_STREQ(Flash::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, Delivered(255, 2, 5, 0x2C, 0x00).getStatusMessage());
    // A qualifier of 0x7F gives the same result, so the row ignores the qualifier.
    EXPECT_STREQ(Flash::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, Delivered(255, 2, 5, 0x2C, 0x7F).getStatusMessage());
    EXPECT_STREQ(Return::ATTR_VALUE_STATUS_FAILURE, Delivered(255, 2, 5, 0x2D, 0x00).getStatusMessage());
    // With code 0x2C but command status 1, the row does not match, so it also depends on the
    // command status of 255.
    EXPECT_STREQ(Return::ATTR_VALUE_STATUS_FAILURE, Delivered(1, 2, 5, 0x2C, 0x00).getStatusMessage());
}

// Registration records the module's pairs disabled: no kind's registry holds a flash operation
// until one is enabled, and then only that one, once.
TEST(FlashRulesTest, RegistrationRecordsThePairsDisabled)
{
    ScopedOperationRegistrations tables;
    registerFlashOperations();
    // Twenty-one rows; the SES download under the SEP is given twice and recorded once.
    const int recorded = OperationRegistrations::process().registrationCount();
    // Twenty is the number of distinct rows once the duplicate has been dropped.
    EXPECT_EQ(20, recorded);
    registerFlashOperations();
    // Registering everything again, and the controller firmware pair on its own, adds nothing, so
    // that pair is already among the module's rows.
    registerControllerFirmwareFlashOperation();
    EXPECT_EQ(recorded, OperationRegistrations::process().registrationCount());
    EXPECT_GE(OperationRegistrations::process().findDeviceType(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA), 0);
    // Registration alone leaves the per-kind registries empty; only enableOperation fills them.
    EXPECT_TRUE(DeviceOperationRegistry<Schema::SEP>::sm_operations.empty());
    EXPECT_TRUE(DeviceOperationRegistry<Schema::ArrayController>::sm_operations.empty());

    enableOperation(SM::SEP::ATTR_VALUE_TYPE_SEP, Flash::SEP::OPERATION_WRITE_FLASH_SES_FIRMWARE);
    enableOperation(SM::SEP::ATTR_VALUE_TYPE_SEP, Flash::SEP::OPERATION_WRITE_FLASH_SES_FIRMWARE);
    // Enabling the same pair twice still leaves exactly one operation in the SEP registry.
    ASSERT_EQ(1u, DeviceOperationRegistry<Schema::SEP>::sm_operations.size());
    EXPECT_EQ(Flash::SEP::OPERATION_WRITE_FLASH_SES_FIRMWARE, (*DeviceOperationRegistry<Schema::SEP>::sm_operations.begin())->name());
    // A pair that was never registered stays off.
    enableOperation(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, Flash::SEP::OPERATION_WRITE_FLASH_SES_FIRMWARE);
    EXPECT_TRUE(DeviceOperationRegistry<Schema::StorageEnclosure>::sm_operations.empty());
}

// A read that fails returns false and records a failure status; for a missing path it also records
// the file-read-error reason and the errno value, ENOENT, as decimal text.
TEST(FlashRulesTest, FirmwareFilesAreReadWholeOrRefused)
{
    Core::OperationReturn result;
    std::vector<std::uint8_t> image;
    EXPECT_FALSE(Operations::readFirmwareFile("/nonexistent/firmware.bin", image, result));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_FAILURE, result.GetAttributeString(Return::ATTR_NAME_STATUS));
    EXPECT_EQ(Flash::UnavailableOperationReason::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR,
              result.GetAttributeString(Return::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ(std::to_string(ENOENT), result.GetAttributeString(Return::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO));

    const std::string path = ::testing::TempDir() + "firmware-rules.bin";
    // Creates an empty file; an empty file is refused just as a missing one is.
    std::ofstream(path).close();
    result = Core::OperationReturn();
    EXPECT_FALSE(Operations::readFirmwareFile(path, image, result));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_FAILURE, result.GetAttributeString(Return::ATTR_NAME_STATUS));

    // A folder opens but reads nothing.
    result = Core::OperationReturn();
    EXPECT_FALSE(Operations::readFirmwareFile(::testing::TempDir(), image, result));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_FAILURE, result.GetAttributeString(Return::ATTR_NAME_STATUS));

    // Writes 100 bytes of 'f'; the read succeeds and the whole file ends up in the image.
    std::ofstream(path) << std::string(100, 'f');
    result = Core::OperationReturn();
    EXPECT_TRUE(Operations::readFirmwareFile(path, image, result));
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(std::vector<std::uint8_t>(100, 'f'), image);
    std::remove(path.c_str());
}

// A stand-in operation that takes the memory image arguments as callers give them.
class ImageArguments : public Operations::WriteFlashPhysicalDrive {
public:
    // Adds the value as an apply argument holding the raw text, as a caller would pass it.
    void set(const char* name, const std::string& value)
    {
        addArgument(Argument(ACTION_APPLY, Core::Attribute(name, Core::AttributeValue(value))));
    }
};

// Each row gives the address and size texts, whether readMemoryImage accepts them, the length it
// should read, and the argument name it reports on refusal (empty when accepted). The size accepts
// leading spaces, a plus sign and trailing text after the digits. The address refuses hex, zero,
// trailing spaces, a minus sign and a value of 2^64. Both refuse hex.
TEST(FlashRulesTest, ImageArgumentsAreReadAsDecimalTexts)
{
    const char* const address = Flash::PhysicalDrive::ATTR_NAME_BUFFER_ADDRESS;
    const char* const size = Flash::PhysicalDrive::ATTR_NAME_BUFFER_SIZE;
    const struct {
        const char* addressText;
        const char* sizeText;
        bool accepted;
        std::uint32_t length;
        const char* refused;
    } rows[] = {
        {"4096", "  16384", true, 16384, ""},
        {"4096", "16384 bytes", true, 16384, ""},
        {"  4096", "+7", true, 7, ""},
        {"4096", "0x4000", false, 0, size},
        {"4096", "", false, 0, size},
        {"0x1000", "16", false, 0, address},
        {"0", "16", false, 0, address},
        {"4096 ", "16", false, 0, address},
        {"-4096", "16", false, 0, address},
        {"18446744073709551616", "16", false, 0, address},
    };
    for (const auto& row : rows) {
        ImageArguments operation;
        operation.set(address, row.addressText);
        operation.set(size, row.sizeText);
        Core::OperationReturn result;
        Operations::MemoryImage image;
        EXPECT_EQ(row.accepted, Operations::readMemoryImage(operation, {address, size}, result, image)) << row.addressText;
        // On refusal the length stays 0, as it was when the image was built.
        EXPECT_EQ(row.length, image.length) << row.sizeText;
        EXPECT_EQ(row.refused, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
        if (row.accepted) {
            // The decimal text 4096 becomes the image's byte pointer unchanged.
            EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(std::uintptr_t(4096)), image.bytes);
        }
    }
}

TEST(FlashRulesTest, CollectTargetsAndPieceLimits)
{
    // The expected values put the first argument's low byte in bits 0 to 7, the second argument in
    // bits 8 to 23 and the first argument's high byte in bits 24 to 31. For example, 257 (0x101)
    // and 300 (0x12C) give 0x01 | 0x12C00 | 0x01000000 = 0x01012C01.
    EXPECT_EQ(0x00000101u, Operations::collectBufferTarget(1, 1));
    EXPECT_EQ(0x00000201u, Operations::collectBufferTarget(1, 2));
    EXPECT_EQ(0x00000202u, Operations::collectBufferTarget(2, 2));
    EXPECT_EQ(0x01012C01u, Operations::collectBufferTarget(257, 300));

    // In these rows, WRITE BUFFER takes lengths below 2^24 (16777216). DOWNLOAD MICROCODE takes
    // lengths up to 65536 blocks of 512 bytes, with chunks that are multiples of 512 and below
    // 65536 blocks. A zero chunk fits neither. A 1000-byte length or chunk is not a multiple of
    // 512, so it fails the microcode check but fits WRITE BUFFER.
    const struct {
        std::uint32_t length, chunk;
        bool writeBuffer, microcode;
    } rows[] = {
        {16777215, 4096, true, false},
        {16777216, 4096, false, true},
        {4096, 0, false, false},
        {65535 * 512, 65535 * 512, false, true},
        {65536 * 512, 65536 * 512, false, false},
        {65536 * 512, 512, false, true},
        {65537 * 512, 512, false, false},
        {1024, 1000, true, false},
        {1000, 512, true, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.writeBuffer, Operations::fitsWriteBuffer(row.length, row.chunk)) << row.length << "/" << row.chunk;
        EXPECT_EQ(row.microcode, Operations::fitsDownloadMicrocode(row.length, row.chunk)) << row.length << "/" << row.chunk;
    }
}

// The product table: the catch-all row for an unlisted product while any processor may be
// flashed, the minimum revisions, and the mode-0xEF products.
TEST(FlashRulesTest, EnclosureProductsDecideHowAProcessorIsFlashed)
{
    // Each row gives the product identifier, an optional revision, the any-SEP-flash flag, and the
    // expected support, revision check, mode-0xEF answer and flash mode. An unlisted product is
    // supported only while the flag is set. A listed product with a minimum revision fails when no
    // revision is given, and 1.19 fails where 1.2 passes. The legacy product passes with no
    // revision at all.
    const struct {
        const char* product;
        const char* revision; // nullptr: none
        bool anyFlash;
        bool supported, revisionPasses, modeEF;
        std::uint8_t mode;
    } rows[] = {
        {"QVE-NOT LISTED  ", nullptr, true, true, true, true, 0xEF},
        {"QVE-NOT LISTED  ", nullptr, false, false, true, false, 0xEF},
        {PRODUCT_ID_ORLEN, nullptr, true, true, false, false, 0xEF},
        {PRODUCT_ID_ORLEN, "0.02", true, true, true, true, 0xEF},
        {"QVE-2U 8 SEP    ", "1.2", true, true, true, true, 0xEF},
        {"QVE-2U 8 SEP    ", "1.19", true, true, false, false, 0xEF},
        {"QVE-1U 4 SEP    ", "2.00", true, true, true, false, 7},
        {"QVE-1U 8 MODE E ", "1.00", true, true, true, false, 0x0E},
        {"QVE-LEGACY SEP  ", nullptr, true, true, true, true, 0xEF},
    };
    for (const auto& row : rows) {
        TestTree tree;
        // A fresh tree per row, with one ArrayStub device under the root carrying the product and
        // revision attributes the SEP checks read.
        const DevicePtr sep = add(tree.root, make(new ArrayStub(1)));
        sep->SetAttribute(Core::Attribute("ATTR_NAME_PRODUCT_ID", Core::AttributeValue(row.product)));
        if (row.revision != nullptr)
            sep->SetAttribute(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", Core::AttributeValue(row.revision)));
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = row.anyFlash;
        EXPECT_EQ(row.supported, Operations::isSEPFlashProductSupported(sep)) << row.product;
        EXPECT_EQ(row.revisionPasses, Operations::isSEPFirmwareRevisionSupported(sep)) << row.product << row.revision;
        EXPECT_EQ(row.modeEF, Operations::isSEPModeEFProduct(sep)) << row.product;
        Operations::FlashProductInfo info;
        Operations::getFlashProductInfo(sep, info);
        EXPECT_EQ(row.mode, info.flashMode) << row.product;
        if (!row.supported) {
            // When the product is not supported, getFlashProductInfo leaves the reset wait at its
            // initial 20 ms.
            EXPECT_EQ(20u, info.resetWaitMs) << "the caller's defaults stay";
        }
    }
    // Sets the global flag back to true so later tests do not depend on the last row's value.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = true;
}

} // namespace
