#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "EmulatedRun.h"
#include "report/library/ArchiveSupport.h"

namespace EndToEnd {
namespace {

const char* const Machines[] = {"empty", "demo", "mixed", "large", "hostile"};

const char* const ChromiumFlags =
    " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking"
    " --disable-component-update --disable-sync --enable-logging=stderr --log-level=0 --window-size=1280,900";

struct Page {
    std::string dom;
    std::string log;
    int status = -1;
};

// Opens the page in a headless browser with a profile of its own and returns the document as
// the page's scripts left it, with the browser's log.
Page OpenPage(const ScratchFolder& folder, const std::string& page, const std::string& extra)
{
    static int opened = 0;
    const std::string profile = folder.file("profile" + std::to_string(++opened));
    const std::string log = folder.file("browser.log");
    const std::string dom = folder.file("dom.html");
    std::string output;
    Page result;
    result.status = Shell("timeout -k 10 120 chromium" + std::string(ChromiumFlags) + " --user-data-dir='" + profile +
                              "' " + extra + " 'file://" + page + "' > '" + dom + "' 2> '" + log + "'",
                          output);
    result.dom = readFile(dom);
    result.log = readFile(log);
    return result;
}

// The messages the page wrote to its console, errors and uncaught exceptions among them.
std::string ConsoleMessages(const std::string& log)
{
    std::istringstream lines(log);
    std::string line;
    std::string messages;
    while (std::getline(lines, line)) {
        if (line.find(":CONSOLE") != std::string::npos)
            messages += line + "\n";
    }
    return messages;
}

std::vector<std::string> ControllerLabels(const std::string& listing)
{
    std::vector<std::string> labels;
    const std::string heading = "Diagnosable devices:\n";
    const std::string::size_type start = listing.find(heading);
    if (start == std::string::npos)
        return labels;
    std::istringstream lines(listing.substr(start + heading.size()));
    std::string line;
    while (std::getline(lines, line))
        labels.push_back(line);
    return labels;
}

// The names of the report's devices as the XML member holds them, written as a browser
// writes text back out; names with bytes a browser would rewrite are left out.
std::vector<std::string> DeviceNames(const std::string& xml)
{
    std::vector<std::string> names;
    const std::regex attribute("marketingName=\"([^\"]*)\"");
    for (std::sregex_iterator it(xml.begin(), xml.end(), attribute), end; it != end; ++it) {
        std::string name = (*it)[1];
        for (const auto& entity : {std::make_pair("&lt;", "<"), std::make_pair("&gt;", ">"),
                                   std::make_pair("&quot;", "\""), std::make_pair("&apos;", "'")})
            name = Replaced(name, entity.first, entity.second);
        name = Replaced(name, "&amp;", "&");
        bool plain = !name.empty();
        for (unsigned char c : name)
            plain = plain && c >= 0x20 && c < 0x7F;
        if (plain)
            names.push_back(Replaced(Replaced(Replaced(name, "&", "&amp;"), "<", "&lt;"), ">", "&gt;"));
    }
    return names;
}

// Writes the archive's members into the folder, as unpacking it would.
void Extract(const ScratchFolder& folder, const std::string& archive)
{
    for (const auto& member : LibraryTest::readMembers(folder.file(archive)))
        writeFile(folder.file(member.first), member.second);
}

class ViewerPagesTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (MachineFile(GetParam()).empty())
            GTEST_SKIP() << "the machine " << GetParam() << " is not bundled";
        if (!HaveTool("chromium"))
            GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";
        std::filesystem::create_directories(QV_E2E_ARTEFACTS);
    }

    // The page opened from the extracted archive: no console message, its document dumped,
    // and a screenshot kept among the build's test artefacts.
    Page Show(const EmulatedRun& emulated, const std::vector<std::string>& arguments, const std::string& archive,
              const std::string& page)
    {
        const RunResult made = emulated.run(arguments);
        EXPECT_EQ("", Misbehaviour(made));
        EXPECT_EQ(0, made.exitCode) << made.out;
        Extract(emulated.folder(), archive);
        const std::string path = emulated.folder().file(page);
        const Page shown = OpenPage(emulated.folder(), path, "--dump-dom");
        EXPECT_EQ(0, shown.status) << shown.log;
        EXPECT_EQ("", ConsoleMessages(shown.log));
        const std::string screenshot = std::string(QV_E2E_ARTEFACTS) + "/" + GetParam() + "-" +
                                       page.substr(0, page.find('.')) + ".png";
        std::filesystem::remove(screenshot);
        const Page pictured = OpenPage(emulated.folder(), path, "--screenshot='" + screenshot + "'");
        EXPECT_EQ(0, pictured.status) << pictured.log;
        EXPECT_EQ("\x89PNG", readFile(screenshot).substr(0, 4)) << screenshot;
        return shown;
    }
};

TEST_P(ViewerPagesTest, KRUViewerPageShowsTheReportsDevices)
{
    EmulatedRun emulated(GetParam());
    const std::vector<std::string> labels = ControllerLabels(emulated.run({}).out);
    const Page page = Show(emulated, {"-kru", "-f", "r.zip"}, "r.zip", "KRUReport.htm");
    EXPECT_NE(std::string::npos, page.dom.find("Diagnostic Report Information")) << page.dom;
    EXPECT_NE(std::string::npos, page.dom.find("2.40.13.0"));
    const std::vector<std::string> names = DeviceNames(readFile(emulated.folder().file("KRUReport.xml")));
    for (const std::string& name : names)
        EXPECT_NE(std::string::npos, page.dom.find(name)) << name;
    // A controller gets its section from its diagnostic dump; without one the report, and so
    // the page, holds none of the listed controllers and says so.
    if (names.empty()) {
        EXPECT_NE(std::string::npos, page.dom.find("No supported controllers were detected"));
        return;
    }
    // The listing labels a controller "M in Slot n", or "Embedded M (Slot 0)"; the report names it
    // "M in slot n", or "M in Embedded Slot", with the controller's mode between the two where an
    // HBA could run in either mode.
    const auto folded = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string shownText = folded(page.dom);
    const std::string inSlot = " in Slot ", embedded = "Embedded ", slotZero = " (Slot 0)";
    for (const std::string& label : labels) {
        std::string model = label, slot;
        const std::string::size_type at = label.rfind(inSlot);
        if (at != std::string::npos) {
            model = label.substr(0, at);
            slot = label.substr(at);
        } else if (label.size() > embedded.size() + slotZero.size() && label.compare(0, embedded.size(), embedded) == 0 &&
                   label.compare(label.size() - slotZero.size(), slotZero.size(), slotZero) == 0) {
            model = label.substr(embedded.size(), label.size() - embedded.size() - slotZero.size());
            slot = " in Embedded Slot";
        }
        std::vector<std::string> forms = {label};
        if (!slot.empty())
            for (const char* mode : {"", " (HBA Mode)", " (RAID Mode)"})
                forms.push_back(model + mode + slot);
        EXPECT_TRUE(std::any_of(forms.begin(), forms.end(), [&](const std::string& form) {
            return shownText.find(folded(form)) != std::string::npos;
        })) << label;
    }
}

TEST_P(ViewerPagesTest, WearGaugeViewerPageLoadsItsData)
{
    EmulatedRun emulated(GetParam());
    const Page page = Show(emulated, {"-ssd", "-f", "w.zip"}, "w.zip", "PlumexWearGaugeReport.htm");
    // Filled in by the page's scripts from the data member.
    for (const char* text : {"Plumex Wear Gauge Summary", "Total SSDs", "Version: 2.40.13.0"})
        EXPECT_NE(std::string::npos, page.dom.find(text)) << text;
}

INSTANTIATE_TEST_SUITE_P(Machines, ViewerPagesTest, testing::ValuesIn(Machines),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace EndToEnd
