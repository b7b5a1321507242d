/*
 * Reads the bytes held by an NVRAM device on an array controller's I2C bus and saves them to a
 * caller-named file. refuses makes the operation unavailable on controllers whose reported
 * firmware is too old. pCapabilityImpl publishes the file-name argument and the I2C ids found by
 * probing. visit checks that both arguments are present, sends one BMIC pass-through read aimed at
 * the chosen id, and hands the payload to writeContents. writeContents reports a failed write with
 * the code returned by commit.
 */
#include "operations/flash/ReadNVRAM.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "common/OutputStreamToReplacedFile.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/NvramProbe.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"


namespace Operations {

namespace {

namespace Nvram = Interface::FlashMod::NVRAM;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Cap = Interface::ZOLTMod::Capability;

// Compared with the parsed firmware version text: a controller reporting "0.01" is refused, while
// "0.02" or higher passes.
const float MINIMUM_FIRMWARE = 0.02f;

// Merges the failure into result rather than replacing it, so statuses from earlier steps stay
// combined with the write error.
void fileWriteError(int error, Core::OperationReturn& result)
{
    Core::OperationReturn failed(Return::ATTR_VALUE_STATUS_FAILURE);
    failed.SetAttribute(Core::Attribute(
        Return::ATTR_NAME_OPERATION_FAILURE_REASON,
        Core::AttributeValue(Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_WRITE_ERROR)));
    failed.SetAttribute(Core::Attribute(Return::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO, Core::AttributeValue(error)));
    result.Merge(failed);
}

// The file written whole, or a failure with the reason and an existing file left as it was.
void writeContents(const std::string& path, const std::uint8_t* bytes, unsigned length, Core::OperationReturn& result)
{
    Common::OutputStreamToReplacedFile file(path);
    file.write(reinterpret_cast<const char*>(bytes), length);
    // Zero from commit means the file was written; any other value becomes the errno attribute of
    // the failure.
    const int error = file.commit();
    if (error != 0)
        fileWriteError(error, result);
}

} // namespace

ReadNVRAM::ReadNVRAM()
{
}

bool ReadNVRAM::refuses(const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& verdict) const
{
    // A controller with no firmware version attribute is never refused; only a reported version
    // below the minimum is refused, with a reason asking for a controller firmware upgrade.
    if (controller->HasAttribute(Controller::ATTR_NAME_FIRMWARE_VERSION) &&
        toFloat(controller->GetAttributeString(Controller::ATTR_NAME_FIRMWARE_VERSION)) < MINIMUM_FIRMWARE) {
        verdict.setUnavailable(
            Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE);
        return true;
    }
    return false;
}

Core::OperationReturn ReadNVRAM::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    // Both checks run before returning, so a caller missing both arguments sees both names
    // reported at once.
    if (!hasArgument(Nvram::ATTR_NAME_OUTPUT_FILE_NAME))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Nvram::ATTR_NAME_OUTPUT_FILE_NAME, result);
    if (!hasArgument(Nvram::ATTR_NAME_BMIC_I2C_ID))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Nvram::ATTR_NAME_BMIC_I2C_ID, result);
    if (!result.IsSuccess())
        return result;
    const std::uint8_t id = numberArgument<std::uint8_t>(*this, Nvram::ATTR_NAME_BMIC_I2C_ID, 0);
    SenseControllerCommand<NVRAMPassThroughTrait> read;
    // The id goes in the top byte of the target: id 0x50 gives 0x50000000.
    read.setTarget(static_cast<std::uint32_t>(id) << 24);
    // The block count is the full NVRAM size, so one read returns the whole device.
    read.setBlockCount(NVRAM_BYTES);
    // On failure, executeAndReport has already filled result, and no file is created or replaced.
    if (!executeAndReport(read, static_cast<BMICDevice&>(controller), result))
        return result;
    writeContents(getArgumentString(Nvram::ATTR_NAME_OUTPUT_FILE_NAME),
                  reinterpret_cast<const std::uint8_t*>(read.getPayload().get()), NVRAM_BYTES, result);
    return result;
}

Common::shared_ptr<Core::Capability> ReadNVRAM::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    const std::vector<int> ids = probeNvramIds(device);
    // When the probe finds no NVRAM id, the capability says so instead of offering arguments.
    if (ids.empty())
        return noNvramFound();
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> file = argumentClass(
        Nvram::ATTR_NAME_OUTPUT_FILE_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    addInstance(file, std::string(), true, false);
    root->AddCapability(file);
    root->AddCapability(i2cIdClass(ids));
    return root;
}

std::string ReadNVRAM::pNameImpl() const
{
    return Nvram::OPERATION_READ_NVRAM;
}

int ReadNVRAM::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
