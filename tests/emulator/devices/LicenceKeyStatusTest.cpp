#include "ModelledMachine.h"
#include "TestMachines.h"

#include "emulator/devices/ControllerReplies.h"

#include <gtest/gtest.h>

namespace {

// The status byte says what the key records hold: support and stored keys only where the
// controller has keys, "maximum reached" only once every slot is taken.
TEST(LicenceKeyStatus, TheIdentifyReplyTellsSupportStoredKeysAndAFullStore)
{
    const Emu::Model::Machine machine = loadTestMachine(TestMachines::oneController());
    ASSERT_FALSE(machine.controllers.empty());
    const struct {
        size_t keys;
        uint64_t status;
    } rows[] = {{0, 0x00}, {1, 0x0C}, {7, 0x0C}, {8, 0x0D}, {9, 0x0D}};
    for (const auto& row : rows) {
        Emu::Model::Controller controller = machine.controllers[0];
        controller.licenceKeys.assign(row.keys, controller.licenceKeys.front());
        const Emu::ControllerModel model(controller, machine.start);
        EXPECT_EQ(row.status, Emu::identifyControllerReply(model).get("bLicenseKeyStatus")) << row.keys << " keys";
    }
}

} // namespace
