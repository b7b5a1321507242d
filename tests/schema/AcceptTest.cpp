/*
 * Checks that Accept on each device kind calls the visit overload for that kind. Two visitors are
 * used. EveryKindOperation handles every kind listed here and tags its success result with the
 * kind it saw, so the test can read back which overload ran. ControllerOnlyOperation handles array
 * controllers only, and the test expects every other kind to come back with the not-reachable
 * status.
 */
#include <gtest/gtest.h>

#include "core/Attribute.h"
#include "schema/ArrayController.h"
#include "schema/ExternalArrayController.h"
#include "schema/FailedArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LicenseKey.h"
#include "schema/LicensedFeature.h"
#include "schema/Phy.h"
#include "schema/Port.h"
#include "schema/Visitors.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

// Attribute name that visited() writes and the test reads back, so one string ties the two
// together.
const char* const VISITED = "ATTR_NAME_VISITED";

// Builds a success result that carries the visited kind's name, so a wrong dispatch shows up as a
// wrong name and not just as a failure.
Core::OperationReturn visited(const char* kind)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    result.SetAttribute(Core::Attribute(VISITED, Core::AttributeValue(kind)));
    return result;
}

// An operation that serves every kind of this test and says which visit ran.
class EveryKindOperation : public Core::VisitorDevice,
                           public Schema::VisitorArrayController,
                           public Schema::VisitorFailedArrayController,
                           public Schema::VisitorHostBusAdapter,
                           public Schema::VisitorPort,
                           public Schema::VisitorPhy,
                           public Schema::VisitorExternalArrayController,
                           public Schema::VisitorLicenseKey,
                           public Schema::VisitorLicensedFeature {
public:
    // Declaring any visit overload in a class hides the inherited ones from name lookup, so the
    // generic Device overload is redeclared here and forwarded to the base.
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
    Core::OperationReturn visit(Schema::ArrayController&) override { return visited("ArrayController"); }
    Core::OperationReturn visit(Schema::FailedArrayController&) override { return visited("FailedArrayController"); }
    Core::OperationReturn visit(Schema::HostBusAdapter&) override { return visited("HostBusAdapter"); }
    Core::OperationReturn visit(Schema::Port&) override { return visited("Port"); }
    Core::OperationReturn visit(Schema::Phy&) override { return visited("Phy"); }
    Core::OperationReturn visit(Schema::ExternalArrayController&) override
    {
        return visited("ExternalArrayController");
    }
    Core::OperationReturn visit(Schema::LicenseKey&) override { return visited("LicenseKey"); }
    Core::OperationReturn visit(Schema::LicensedFeature&) override { return visited("LicensedFeature"); }
};

// Serves only array controllers.
class ControllerOnlyOperation : public Core::VisitorDevice, public Schema::VisitorArrayController {
public:
    // Same re-exposure of the generic overload. Since only the array-controller interface is mixed
    // in, the test expects the other kinds to end up with the not-reachable status.
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
    Core::OperationReturn visit(Schema::ArrayController&) override { return visited("ArrayController"); }
};

} // namespace

// Table-driven, with one row per kind. The kind string is both the expected attribute value and
// the failure label.
TEST(AcceptTest, EachKindDispatchesToItsOwnVisitor)
{
    const struct {
        DevicePtr device;
        const char* kind;
    } rows[] = {
        {make(new Schema::ArrayController("a", 0, 32, 128, "1")), "ArrayController"},
        {make(new Schema::FailedArrayController("1")), "FailedArrayController"},
        {make(new Schema::HostBusAdapter("h")), "HostBusAdapter"},
        {make(new Schema::Port("a", 0)), "Port"},
        {make(new Schema::Phy(0)), "Phy"},
        {make(new Schema::ExternalArrayController("e")), "ExternalArrayController"},
        {make(new Schema::LicenseKey("k")), "LicenseKey"},
        {make(new Schema::LicensedFeature("f")), "LicensedFeature"},
    };
    EveryKindOperation everyKind;
    ControllerOnlyOperation controllerOnly;
    for (const auto& row : rows) {
        // Dispatch happens through the device's own Accept, so each row exercises that kind's
        // override and not the visitor's overload choice.
        Core::OperationReturn result = row.device->Accept(everyKind);
        EXPECT_TRUE(result.IsSuccess()) << row.kind;
        EXPECT_EQ(row.kind, result.GetAttributeString(VISITED));

        // The same devices are sent to the narrow visitor. Only the array controller row should
        // succeed.
        Core::OperationReturn narrow = row.device->Accept(controllerOnly);
        const bool served = std::string(row.kind) == "ArrayController";
        EXPECT_EQ(served ? Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS
                         : Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE,
                  narrow.GetAttributeString(Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS))
            << row.kind;
    }
}
