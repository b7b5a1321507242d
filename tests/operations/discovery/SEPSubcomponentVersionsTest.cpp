#include "DeviceStaging.h"
#include "DiscoveryServer.h"

#include "emulator/faults/FaultEngine.h"
#include "identity/EnclosureProducts.h"
#include "operations/discovery/SEPSubcomponentVersions.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The second form of the SEP sub-component versions, through the SEP's transport down to the
// emulated enclosure processor: demo's SEP, told to be the enclosure product that reads its
// versions from the SES configuration and element descriptor pages, answers both pages with
// pages written here.

using DiscoveryTest::DiscoveryServer;

namespace {

const std::string SEP = "AC:1825904017,S:6";
const unsigned POSITIONS = 22;

// One element type of the pages: its element count, the text of its overall descriptor and the
// texts of its element descriptors (all of one length, as the decode takes the first's).
struct ElementType {
    unsigned count;
    std::string overall;
    std::vector<std::string> elements;
};

void putBe16(std::vector<std::uint8_t>& page, size_t at, size_t value)
{
    page[at] = static_cast<std::uint8_t>(value >> 8);
    page[at + 1] = static_cast<std::uint8_t>(value);
}

void append(std::vector<std::uint8_t>& page, const std::string& text)
{
    page.insert(page.end(), text.begin(), text.end());
}

// Configuration page: one enclosure descriptor (product revision at page bytes 44-47), then a
// type descriptor header per element type with its element count.
std::vector<std::uint8_t> configurationPage(const std::vector<ElementType>& types, const std::string& revision)
{
    std::vector<std::uint8_t> page(8, 0);
    page[0] = 0x01;
    std::vector<std::uint8_t> enclosure(4 + 36, 0);
    enclosure[2] = static_cast<std::uint8_t>(types.size());
    enclosure[3] = 36;
    const std::string identity = std::string(8, '\x5A') + "QVX     " + PRODUCT_ID_SEFRA + revision;
    std::copy(identity.begin(), identity.end(), enclosure.begin() + 4);
    page.insert(page.end(), enclosure.begin(), enclosure.end());
    for (const ElementType& type : types)
        page.insert(page.end(), {0x02, static_cast<std::uint8_t>(type.count), 0x00, 0x00});
    putBe16(page, 2, page.size() - 4);
    return page;
}

void appendDescriptor(std::vector<std::uint8_t>& page, const std::string& text)
{
    page.insert(page.end(), {0x00, 0x00, 0x00, static_cast<std::uint8_t>(text.size())});
    append(page, text);
}

std::vector<std::uint8_t> elementDescriptorPage(const std::vector<ElementType>& types)
{
    std::vector<std::uint8_t> page(8, 0);
    page[0] = 0x07;
    for (const ElementType& type : types) {
        appendDescriptor(page, type.overall);
        for (const std::string& element : type.elements)
            appendDescriptor(page, element);
    }
    putBe16(page, 2, page.size() - 4);
    return page;
}

Emu::Model::FaultMatch diagnosticPage(std::uint8_t page)
{
    Emu::Model::FaultMatch match;
    match.device = "s0";
    match.scsi = Emu::Model::FaultMatch::Scsi{0x1C, page, std::nullopt};
    return match;
}

// Every position holds a version-like text; only the positions that carry versions may show it.
std::vector<ElementType> elementTypes()
{
    std::vector<ElementType> types(POSITIONS, ElementType{1, "", {"9.99"}});
    types[3] = {2, "", {"1.10", "1.12"}};           // power supplies: two entries
    types[4] = {1, "2.05 overall", {"7.77"}};       // an overall text stands for the type
    types[5] = {1, "", {"A3.1"}};                   // digits and dots only
    types[6] = {1, "", {"ABCD"}};                   // port A's link module: none, so port B's
    types[10] = {2, "", {"----", "0100"}};          // the kept versions are numbered from 1
    types[12] = {1, "", {"5.00"}};
    types[16] = {0, "", {}};                        // no element
    types[18] = {1, "", {""}};                      // element descriptors without text
    types[19] = {3, "", {"1.1 ", "1.2 ", "1.3 "}};
    return types;
}

class SEPSubcomponentVersionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.started()) << m_server.error();
        DiscoveryTest::discoverDevices(m_server);
        m_sep = m_server.find(SEP);
        ASSERT_TRUE(m_sep);
        m_sep->SetAttribute(Core::Attribute("ATTR_NAME_PRODUCT_ID", PRODUCT_ID_SEFRA));
    }

    // The enclosure processor answers both pages with these types, but the unreadable one
    // (0x01 or 0x07; 0: none) with an I/O error.
    void answer(const std::vector<ElementType>& types, const std::string& revision, std::uint8_t unreadable = 0)
    {
        using namespace Emu::FaultActions;
        const Emu::Model::FaultAction failed = errnoValue(EIO);
        m_server.server().faults().on(diagnosticPage(0x01)).always().then(
            unreadable == 0x01 ? failed : replace(configurationPage(types, revision)));
        m_server.server().faults().on(diagnosticPage(0x07)).always().then(
            unreadable == 0x07 ? failed : replace(elementDescriptorPage(types)));
    }

    std::map<std::string, std::string> versions()
    {
        std::map<std::string, std::string> found;
        for (Core::AttributeMap::const_iterator a = m_sep->AttributesBegin(); a != m_sep->AttributesEnd(); ++a) {
            const std::string name = a->first;
            if (name.size() > 8 && name.compare(name.size() - 8, 8, "_VERSION") == 0)
                found[name] = m_sep->GetAttributeString(name);
        }
        return found;
    }

    DiscoveryServer m_server{"demo"};
    DiscoveryTest::ScopedReportDiscovery m_operations;
    Common::shared_ptr<Core::Device> m_sep;
};

} // namespace

TEST_F(SEPSubcomponentVersionsTest, TheTwentyTwoCategoriesComeFromTheElementDescriptors)
{
    answer(elementTypes(), "R1.5");
    const std::map<std::string, std::string> before = versions();
    Operations::readSEPSubcomponentVersions(m_sep);
    std::map<std::string, std::string> expected = before;
    const std::map<std::string, std::string> published = {
        {"ATTR_NAME_SEP_VERSION", "(1) 1.5"},
        {"ATTR_NAME_POWER_SUPPLY_VERSION", "(1) 1.10, (2) 1.12"},
        {"ATTR_NAME_FAN_MODULE_1_VERSION", "(1) 2.05"},
        {"ATTR_NAME_FAN_MODULE_2_VERSION", "(1) 3.1"},
        {"ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION", "(1) 5.00"},
        {"ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION", "(1) 0100"},
        {"ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION", "(1) 5.00"},
        {"ATTR_NAME_LED_CONTROL_PSOC_VERSION", "(1) 1.1, (2) 1.2, (3) 1.3"},
    };
    for (const auto& version : published)
        expected[version.first] = version.second;
    EXPECT_EQ(expected, versions());
}

// The descriptor page cannot be read: the SEP version from the configuration page stays, and
// none of the categories is published.
TEST_F(SEPSubcomponentVersionsTest, AnUnreadableDescriptorPageLeavesTheSEPVersionAlone)
{
    answer(elementTypes(), "rev.", 0x07);
    std::map<std::string, std::string> expected = versions();
    Operations::readSEPSubcomponentVersions(m_sep);
    expected["ATTR_NAME_SEP_VERSION"] = "(1) .";
    EXPECT_EQ(expected, versions());
}

// Without the configuration page nothing at all is published.
TEST_F(SEPSubcomponentVersionsTest, AnUnreadableConfigurationPagePublishesNothing)
{
    answer(elementTypes(), "R1.5", 0x01);
    const std::map<std::string, std::string> before = versions();
    Operations::readSEPSubcomponentVersions(m_sep);
    EXPECT_EQ(before, versions());
}
