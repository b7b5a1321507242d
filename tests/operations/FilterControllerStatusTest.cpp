/*
 * Checks that the controller status filter makes a device available only when its controller
 * publishes exactly ATTR_VALUE_STATUS_OK, whether the device is the controller itself or a child
 * under it. A refusal carries the two attributes in REFUSED, and a pass carries none. Every
 * verdict comes from a fresh filter.
 */
#include "operations/FilterControllerStatusNoEncryptionLockoutCheck.h"

#include "schema/ArrayController.h"
#include "schema/FailedArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "tests/operations/AttributeTexts.h"
#include "tests/schema/KindTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace OperationsTest;
using namespace SchemaTest;

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;

typedef AttributeTexts Attributes;

// The whole attribute set of a refusal; verdicts are compared against all of it.
const Attributes REFUSED = {
    {Reason::ATTR_NAME_UNAVAILABLE_REASON, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_NAME_UNAVAILABLE_REASON_COMMENT", "Controller attr ATTR_NAME_STATUS is not OK"},
};

void setStatus(const DevicePtr& controller, const char* status)
{
    // A null status removes the attribute, so the filter sees no status at all rather than an
    // empty one.
    if (status == nullptr)
        controller->RemoveAttribute(Controller::ATTR_NAME_STATUS);
    else
        controller->SetAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, Core::AttributeValue(status)));
}

// The child is a stand-in: the filter looks only at the controller above.
DevicePtr childOf(const DevicePtr& parent, unsigned number)
{
    return add(parent, DevicePtr(new ArrayStub(number)));
}

struct Verdict {
    bool available;
    Attributes attributes;
};

Verdict verdictOn(const DevicePtr& device)
{
    // A new filter for each verdict, so no state of one call reaches the next.
    FilterControllerStatusNoEncryptionLockoutCheck filter;
    Core::FilterReturn returned = filter.apply(device);
    Verdict verdict = {returned.available, attributeTexts(returned)};
    return verdict;
}

} // namespace

TEST(FilterControllerStatusTest, OnlyAControllerReportingOkPasses)
{
    struct Case {
        const char* what;
        const char* status;
        bool available;
    };
    const Case cases[] = {
        {"OK", "ATTR_VALUE_STATUS_OK", true},
        {"not OK", "ATTR_VALUE_STATUS_NOT_OK", false},
        {"some other text", "ATTR_VALUE_STATUS_OK ", false},
        {"no status", nullptr, false},
    };
    for (const Case& c : cases) {
        TestTree tree;
        DevicePtr controller = add(tree.root, make(new Schema::ArrayController("controller", 0, 32, 128, "1")));
        DevicePtr below = childOf(controller, 1);
        setStatus(controller, c.status);
        // The controller and its child must get the same verdict and the same attributes.
        for (const DevicePtr& device : {controller, below}) {
            Verdict verdict = verdictOn(device);
            EXPECT_EQ(c.available, verdict.available) << c.what;
            EXPECT_EQ(c.available ? Attributes() : REFUSED, verdict.attributes) << c.what;
        }
    }
}

// A failed controller is judged by its own status; a device under an adapter alone has no
// controller that could report OK.
TEST(FilterControllerStatusTest, FailedControllersAndAdaptersAlone)
{
    TestTree tree;
    DevicePtr failed = add(tree.root, make(new Schema::FailedArrayController("failed")));
    DevicePtr underFailed = childOf(failed, 1);
    DevicePtr adapter = add(tree.root, make(new Schema::HostBusAdapter("adapter")));
    DevicePtr underAdapter = childOf(adapter, 2);

    // For the child of a failed controller, the verdict follows the failed controller's own
    // status.
    setStatus(failed, "ATTR_VALUE_STATUS_OK");
    EXPECT_TRUE(verdictOn(underFailed).available);
    setStatus(failed, "ATTR_VALUE_STATUS_NOT_OK");
    EXPECT_FALSE(verdictOn(underFailed).available);
    // The adapter has no status of its own, and its child is refused with the full REFUSED
    // attributes.
    EXPECT_EQ(REFUSED, verdictOn(underAdapter).attributes);
}
