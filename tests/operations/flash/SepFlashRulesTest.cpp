/*
 * Checks the processor-flash rules of the Operations library directly, with no emulated machine:
 * the product predicates, the ordering of processors, the reset decision and the capability tree
 * the flash operation publishes. Devices are TestTree and ArrayStub nodes with attributes set by
 * hand. describe() flattens a capability tree to one line of text, so a whole tree is compared as
 * a single string. Each test is a table of inputs and expected results whose failures are labelled
 * by row.
 */
#include <gtest/gtest.h>

#include "core/Capability.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/EnclosureProducts.h"
#include "operations/flash/SEPFlashProducts.h"
#include "operations/flash/WriteFlashSEPFirmware.h"
#include "schema/DeviceKind.h"
#include "schema/vocabulary/SEPNames.h"
#include "tests/schema/KindTestSupport.h"

#include <string>
#include <vector>

// The processor flash's product sets, its order of flashing, its reset rule and the arguments
// it offers, on small trees.

using namespace SchemaTest;

namespace {

namespace Sep = Interface::FlashMod::SEP;
namespace Cap = Interface::ZOLTMod::Capability;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace FlashReturn = Interface::FlashMod::OperationReturn;

// Product texts are 16 characters with their trailing spaces, as every row writes them; this one
// has only the raw-mode property.
const char* const CATCH_ALL = "QVE ANY SEP     ";

TEST(SepFlashRulesTest, ProductSetsSwitchTheirBehaviourOn)
{
    // Each row gives one product and the expected answer of the five predicates in the order
    // checked below; the "QVB-SAS SW" products A and B differ only in raw mode.
    const struct {
        const char* product;
        bool raw, textMatch, addressShift, resetSelectable, bladeSwitch;
    } rows[] = {
        {CATCH_ALL, true, false, false, false, false},
        {"QVE-2U 12 SEP   ", true, false, false, true, false},
        {"QVE-JBOD 70 SEP ", true, false, false, true, false},
        {"QVE-25 SAS SEP  ", true, true, false, false, false},
        {"QVE-12 ADDR SEP ", false, false, true, false, false},
        {"QVE-60 SAS SEP  ", false, false, false, false, false},
        {"QVB-SAS SW 6G   ", false, false, false, false, true},
        {"QVB-SAS SW A    ", true, false, false, false, true},
        {"QVB-SAS SW B    ", false, false, false, false, true},
        {"QVE-RAW BOOT SEP", true, false, false, false, false},
        {"QVE-1U 4 SEP    ", false, false, false, false, false},
        {PRODUCT_ID_SEFRA, true, false, false, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.raw, Operations::isRawModeEProduct(row.product)) << row.product;
        EXPECT_EQ(row.textMatch, Operations::isProductTextMatchProduct(row.product)) << row.product;
        EXPECT_EQ(row.addressShift, Operations::isAddressShiftProduct(row.product)) << row.product;
        EXPECT_EQ(row.resetSelectable, Operations::isResetSelectableProduct(row.product)) << row.product;
        EXPECT_EQ(row.bladeSwitch, Operations::isBladeSwitchProduct(row.product)) << row.product;
    }
}

// Processors with the attribute's values, in list order; their order after the sort by value.
std::vector<std::string> sorted(const std::vector<const char*>& values, const char* attribute, bool descending)
{
    // Builds a fresh tree per call: processor i is an ArrayStub numbered i whose NAME is i, so the
    // returned names show where each input ended up; a null value leaves the attribute unset.
    TestTree tree;
    Operations::DeviceList list;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const DevicePtr sep = add(tree.root, make(new ArrayStub(static_cast<unsigned>(i))));
        sep->SetAttribute(Core::Attribute("NAME", Core::AttributeValue(std::to_string(i))));
        if (values[i] != nullptr)
            sep->SetAttribute(Core::Attribute(attribute, Core::AttributeValue(values[i])));
        list.push_back(sep);
    }
    // The pair given is the attribute to compare and whether to sort descending.
    Operations::sortDevicesByAttribute(list.begin(), list.end(), {attribute, descending});
    std::vector<std::string> names;
    for (const DevicePtr& sep : list)
        names.push_back(sep->GetAttributeString("NAME"));
    return names;
}

TEST(SepFlashRulesTest, ProcessorsAreOrderedByBoxOrDeviceNumber)
{
    const char* const box = Interface::StorageMod::SEP::ATTR_NAME_BOX;
    const char* const number = Interface::StorageMod::SEP::ATTR_NAME_DEVICE_NUMBER;
    // Box descending: values 1, 3, 2 at indexes 0, 1, 2 sort to 3, 2, 1, giving "1", "2", "0";
    // device number ascending: 7, 12, 9 sort to 7, 9, 12, giving "0", "2", "1". In the wrap row
    // 65537 reads 1 and the missing value 0, so 5, 1, 0 gives "2", "1", "0".
    EXPECT_EQ((std::vector<std::string>{"1", "2", "0"}), sorted({"1", "3", "2"}, box, true));
    EXPECT_EQ((std::vector<std::string>{"0", "2", "1"}), sorted({"7", "12", "9"}, number, false));
    // Equal values count as out of order: two processors of one box swap places.
    EXPECT_EQ((std::vector<std::string>{"1", "0"}), sorted({"2", "2"}, box, true));
    // No attribute reads as 0; a value past 16 bits wraps.
    EXPECT_EQ((std::vector<std::string>{"2", "1", "0"}), sorted({nullptr, "65537", "5"}, box, true));
    // A single processor and an empty list come back as they were.
    EXPECT_EQ((std::vector<std::string>{"0"}), sorted({"4"}, box, true));
    EXPECT_EQ((std::vector<std::string>{}), sorted({}, box, true));
}

// A result with the list status whose list attribute holds one result per given status, in order;
// no statuses give an empty list value.
Core::OperationReturn withList(std::initializer_list<const char*> statuses)
{
    Common::list<Core::OperationReturn> list;
    for (const char* status : statuses)
        list.push_back(Core::OperationReturn(status));
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST);
    result.SetAttribute(Core::Attribute(Return::ATTR_NAME_OPERATION_RETURN_LIST, Core::AttributeValue(list)));
    return result;
}

TEST(SepFlashRulesTest, ResetsFollowTheModeAndTheFailures)
{
    // A product info asking for a reset after flash errors, a default one and one with flash mode
    // 7; the rows hold references to them, so they must outlive the table.
    Operations::FlashProductInfo resetAfterError;
    resetAfterError.resetAfterFlashError = 1;
    Operations::FlashProductInfo noResetAfterError;
    Operations::FlashProductInfo mode7;
    mode7.flashMode = 7;
    const char* const flashError = FlashReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
    // Has the list status but text where the list value should be.
    Core::OperationReturn notAList(Return::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST);
    notAList.SetAttribute(Core::Attribute(Return::ATTR_NAME_OPERATION_RETURN_LIST, Core::AttributeValue("text")));
    const struct {
        const char* what;
        const Operations::FlashProductInfo& info;
        Core::OperationReturn result;
        bool reset;
    } rows[] = {
        {"mode 7 succeeded", mode7, Core::OperationReturn(), false},
        {"succeeded", noResetAfterError, Core::OperationReturn(), true},
        {"flash error, no reset after errors", noResetAfterError, Core::OperationReturn(flashError), false},
        {"flash error", resetAfterError, Core::OperationReturn(flashError), true},
        {"other failure", resetAfterError, Core::OperationReturn(Return::ATTR_VALUE_STATUS_FAILURE), false},
        {"list of flash errors", resetAfterError, withList({flashError, flashError}), true},
        {"list with another failure", resetAfterError, withList({flashError, Return::ATTR_VALUE_STATUS_FAILURE}), false},
        {"empty list", resetAfterError, withList({}), true},
        {"no list value", resetAfterError, notAList, true},
    };
    // The rows show: a success resets unless the flash mode is 7; a flash error resets only when
    // resetAfterFlashError is set; the other failure does not reset; a list resets when each entry
    // is a flash error, and also when it is empty or its value is not a list.
    for (const auto& row : rows)
        EXPECT_EQ(row.reset, Operations::shouldResetSEP(row.info, row.result)) << row.what;
}

// "name:value*,value" per class, "*" marking the default; a class's own classes in brackets.
std::string describe(const Common::shared_ptr<Core::Capability>& node)
{
    // For each child with an attribute name, appends "name:" and its values joined by commas, "*"
    // after the default and the value's own children in brackets; an unnamed child is skipped with
    // everything below it. A lone default value with empty text shows as "name:*".
    std::string text;
    for (Core::Capability::iterator c = node->ChildrenBegin(); c != node->ChildrenEnd(); ++c) {
        const std::string name = (*c)->GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME);
        if (!name.empty()) {
            text += (text.empty() ? "" : " ") + name + ":";
            bool first = true;
            // first turns false after the first value, so each later value is preceded by a comma.
            for (Core::Capability::iterator v = (*c)->ChildrenBegin(); v != (*c)->ChildrenEnd(); ++v, first = false) {
                text += (first ? "" : ",") + (*v)->GetAttributeString(name) +
                        ((*v)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE) ? "*" : "");
                const std::string below = describe(*v);
                if (!below.empty())
                    text += "[" + below + "]";
            }
        }
    }
    return text;
}

TEST(SepFlashRulesTest, OnlyResetSelectableProductsOfferTheResetChoice)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    // A reset-selectable product gets the reset choice, true and false with false as default; the
    // last argument adds the hotplug choice, whose default is true. This product is not in the
    // table above yet counts as reset-selectable; the catch-all product gets nothing.
    Operations::publishResetSelectableCapabilities(root, "QVE-2U 24 SEP   ", true);
    EXPECT_EQ(std::string(Sep::ATTR_NAME_RESET_SEP) + ":" + Sep::ATTR_VALUE_RESET_SEP_TRUE + "," + Sep::ATTR_VALUE_RESET_SEP_FALSE +
                  "* " + Sep::ATTR_NAME_DISABLE_HOTPLUG_EVENTS + ":" + Sep::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE + "*," +
                  Sep::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE,
              describe(root));
    Common::shared_ptr<Core::Capability> withoutHotplug(new Core::Capability());
    Operations::publishResetSelectableCapabilities(withoutHotplug, "QVE-2U 24 SEP   ", false);
    EXPECT_EQ(std::string(Sep::ATTR_NAME_RESET_SEP) + ":" + Sep::ATTR_VALUE_RESET_SEP_TRUE + "," + Sep::ATTR_VALUE_RESET_SEP_FALSE + "*",
              describe(withoutHotplug));
    Common::shared_ptr<Core::Capability> other(new Core::Capability());
    Operations::publishResetSelectableCapabilities(other, CATCH_ALL, true);
    EXPECT_EQ("", describe(other));
}

void typed(const DevicePtr& device, const char* type)
{
    // Sets the device type attribute; the controllers and processors in the test below are marked
    // this way.
    device->SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(type)));
}

// A controller's tree lists the processors that pass both rules by unique id, product by
// product, and a product only when all its processors pass; the count's maximum is the number
// that pass.
TEST(SepFlashRulesTest, TheControllerOffersThePassingProcessorsAndWholeProducts)
{
    TestTree tree;
    const DevicePtr controller = add(tree.root, make(new ArrayStub(1)));
    typed(controller, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    // S:2 has the lower revision of the two PRODUCT_ID_ORLEN processors; the expected text lists
    // S:1 but not S:2 and does not offer PRODUCT_ID_ORLEN, while the lone QVE-2U 12 processor has
    // its product offered.
    const struct {
        const char* id;
        const char* product;
        const char* revision;
    } seps[] = {
        {"S:1", PRODUCT_ID_ORLEN, "0.02"},
        {"S:2", PRODUCT_ID_ORLEN, "0.01"},
        {"S:3", "QVE-2U 12 SEP   ", "1.00"},
    };
    unsigned number = 10;
    for (const auto& s : seps) {
        // Processors are stubs numbered 10, 11 and 12 below controller stub 1; product and
        // revision are set by attribute name.
        const DevicePtr sep = add(controller, make(new ArrayStub(number++)));
        typed(sep, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP);
        sep->SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(s.id)));
        sep->SetAttribute(Core::Attribute("ATTR_NAME_PRODUCT_ID", Core::AttributeValue(s.product)));
        sep->SetAttribute(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", Core::AttributeValue(s.revision)));
    }
    Operations::WriteFlashSEPFirmware operation;
    const std::string text = describe(operation.pCapabilityImpl(controller));
    // The product list gives the QVE-2U 12 product with its reset and hotplug choices in brackets,
    // then the value "UNKNOWN"; then the ids S:3 and S:1, an empty default file name, a parallel
    // count defaulting to 0, and the flash type, serial by default or parallel.
    EXPECT_EQ(std::string("ATTR_NAME_PRODUCT_ID:QVE-2U 12 SEP   [") + Sep::ATTR_NAME_RESET_SEP + ":" + Sep::ATTR_VALUE_RESET_SEP_TRUE +
                  "," + Sep::ATTR_VALUE_RESET_SEP_FALSE + "* " + Sep::ATTR_NAME_DISABLE_HOTPLUG_EVENTS + ":" +
                  Sep::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE + "*," + Sep::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE +
                  "],UNKNOWN ATTR_NAME_UNIQUE_ID:S:3,S:1 " + Sep::ATTR_NAME_FIRMWARE_FILE_NAME + ":* " +
                  Sep::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE + ":0* " + Sep::ATTR_NAME_FLASH_TYPE + ":" +
                  Sep::ATTR_VALUE_FLASH_TYPE_SERIAL + "*," + Sep::ATTR_VALUE_FLASH_TYPE_PARALLEL,
              text);
    // The tree is built again to read the count's bounds; three steps from the first child reach
    // the fourth, the parallel count, when each child is named as the text above shows. The
    // maximum, 2, is S:3 and S:1.
    const Common::shared_ptr<Core::Capability> root = operation.pCapabilityImpl(controller);
    Core::Capability::iterator count = root->ChildrenBegin();
    for (int i = 0; i < 3 && count != root->ChildrenEnd(); ++i)
        ++count;
    // Stops the test before the end iterator would be dereferenced when the tree has fewer than
    // four children.
    ASSERT_TRUE(count != root->ChildrenEnd());
    EXPECT_EQ("2", (*count)->GetAttributeString(Cap::ATTR_NAME_MAXIMUM_VALUE));
    EXPECT_EQ("0", (*count)->GetAttributeString(Cap::ATTR_NAME_MINIMUM_VALUE));

    // With no processor below, nothing is offered.
    const DevicePtr empty = add(tree.root, make(new ArrayStub(3)));
    typed(empty, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    // Stub 3 is a controller with no children at all.
    EXPECT_EQ("", describe(operation.pCapabilityImpl(empty)));
}

} // namespace
