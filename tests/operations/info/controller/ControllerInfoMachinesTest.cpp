#include "ControllerInfoSupport.h"

#include "report/presenter/DeviceMessages.h"
#include "tests/operations/discovery/DiscoveryServer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Whole re-enumerations of the bundled machines: what the controller information read leaves on
// each array controller and the status messages the report gives those controllers, compared with
// goldens reviewed against the machine files (tests/fixtures/controller-info/<machine>.txt;
// QV_UPDATE_GOLDEN=1 writes them instead).

using namespace ControllerInfoTest;
using DiscoveryTest::DiscoveryServer;

namespace {

std::string goldenPath(const std::string& machine)
{
    return std::string(QV_TEST_DATA_DIR) + "/fixtures/controller-info/" + machine + ".txt";
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Each array controller by key: its attributes, then the report's messages for it.
std::string controllersText(Core::Device& root)
{
    std::map<std::string, std::string> byKey;
    for (Core::DeviceList::iterator it = root.ChildrenBegin(); it != root.ChildrenEnd(); ++it) {
        if (!dynamic_cast<Schema::ArrayController*>(it->get()))
            continue;
        std::string text = (*it)->GetKey() + "\n";
        for (const auto& attribute : textsOf(**it))
            text += "  " + attribute.first + " = " + escaped(attribute.second) + "\n";
        YLMSDL_PRIVATE::DeviceMessageMap messages;
        YLMSDL_PRIVATE::getDeviceMessages(*it, messages);
        for (auto message = messages.begin(); message != messages.end(); ++message)
            text += "  message " + message->second + ": " + message->first + "\n";
        byKey[(*it)->GetKey()] = text;
    }
    std::string text;
    for (const auto& entry : byKey)
        text += entry.second;
    return text;
}

std::string compareWithGolden(const std::string& machine, const std::string& text)
{
    const std::string path = goldenPath(machine);
    if (std::getenv("QV_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "missing golden " + path;
    std::stringstream golden;
    golden << in.rdbuf();
    return golden.str() == text ? "" : "differs from " + path + ":\n" + text;
}

// Whether a controller can be the boot controller is its own machine's answer: the server
// forgets the system ROM's library another machine offered (ScopedBootTables).
class ControllerInfoGolden : public testing::TestWithParam<const char*> {};

} // namespace

// Every command the read sends is answered and nothing fails.
TEST_P(ControllerInfoGolden, ControllersMatchTheReviewedGolden)
{
    DiscoveryServer server(GetParam());
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_EQ("", server.reenumerate());
    EXPECT_EQ("", server.strictProblems());
    EXPECT_EQ("", compareWithGolden(GetParam(), controllersText(*server.root())));
}

INSTANTIATE_TEST_SUITE_P(Machines, ControllerInfoGolden, testing::Values("demo", "mixed", "large"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Counts and sizes past their arrays, a question without its end, a failing last read: the run
// reads nothing outside the replies and leaves the controller marked.
TEST(ControllerInfoHostile, ReadsCleanlyAndMarksTheController)
{
    DiscoveryServer server(DiscoveryTest::MachineOptions{"hostile", "", true});
    ASSERT_TRUE(server.started()) << server.error();
    const std::string failures = server.reenumerate();
    EXPECT_NE(std::string::npos, failures.find("OPERATION_READ_ARRAY_CONTROLLER_INFO on AC:")) << failures;
    EXPECT_EQ("", compareWithGolden("hostile", controllersText(*server.root())));
}
