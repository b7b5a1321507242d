/*
 * Checks the two HTML viewer pages the library carries: KRUViewerTemplate and
 * WearGaugeViewerTemplate must equal the page files below QV_TEST_DATA_DIR byte for byte, the
 * first must hold its placeholder once inside its container with CR LF line ends throughout, and
 * both must contain the functions, styles and labels listed. When node is installed, helper
 * scripts also check the page scripts.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ReportTestSupport.h"
#include "report/ViewerPages.h"

using namespace ReportTest;
using namespace YLMSDL_PRIVATE;

namespace {

// Both paths are relative to the test data folder, which ReadFixture and DataPath put in front.
const std::string KRUPageFile = "../report/viewer/KRUReport.htm";
const std::string WearGaugePageFile = "../report/viewer/PlumexWearGaugeReport.htm";

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    // Searching again from at + 1 also counts overlapping occurrences.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

std::string DataPath(const std::string& relative) { return std::string(QV_TEST_DATA_DIR) + "/" + relative; }

}  // namespace

TEST(ViewerPages, LibraryCarriesThePagesAsTheyStand)
{
    EXPECT_EQ(ReadFixture(KRUPageFile), KRUViewerTemplate());
    EXPECT_EQ(ReadFixture(WearGaugePageFile), WearGaugeViewerTemplate());
    EXPECT_FALSE(KRUViewerTemplate().empty());
    EXPECT_FALSE(WearGaugeViewerTemplate().empty());
}

TEST(ViewerPages, KRUPageHoldsThePlaceholderOnceInsideTheContainer)
{
    const std::string& page = KRUViewerTemplate();
    EXPECT_EQ("<!.DiagHtmlOutput>", std::string(KRUViewerPlaceholder));
    EXPECT_EQ(1u, Count(page, KRUViewerPlaceholder));
    const size_t placeholder = page.find(std::string("\r\n   ") + KRUViewerPlaceholder + "\r\n");
    ASSERT_NE(std::string::npos, placeholder);
    const size_t container = page.find("<div id=\"KRU_CONTAINER_AREA\"");
    ASSERT_NE(std::string::npos, container);
    EXPECT_LT(container, placeholder);
    // The placeholder match starts at the CR LF before it: 2 for that, 3 blanks, 18 for
    // "<!.DiagHtmlOutput>" and 2 for the closing CR LF land on the container's first "</div>", so
    // the placeholder is the container's only content.
    EXPECT_EQ(placeholder + 2 + 3 + 18 + 2, page.find("</div>", container));
    // Every line ends in CR LF.
    EXPECT_EQ(Count(page, "\n"), Count(page, "\r\n"));
    EXPECT_EQ("\r\n", page.substr(page.size() - 2));
}

TEST(ViewerPages, KRUPageDefinesWhatTheRenderingCalls)
{
    const std::string& page = KRUViewerTemplate();
    const char* const pieces[] = {
        "<title>KRU Report Viewer</title>",
        "function onLoadHandler()",
        "function onResizeHandler()",
        "function AsyncLoadXML(documentXMLPath, documentXSLPath, documentDOMID)",
        "function ResetKRUReportSections()",
        "function ScrollToKRUReportTop()",
        "function ScrollToKRUReportDevice(sID)",
        "function ScrollToKRUReportDeviceSection(sID, sectionID)",
        "function AddFilterToIcon(parentID, iconFileName, iconHeight, iconWidth, iconClass, iconID)",
        "\r\n.dataTable {", "\r\ntr.captionRow th {", "\r\ntr.altRowColor td {", "\r\n.nestedTable {",
        "\r\ncaption {", "onload=\"onLoadHandler();\"", "onresize=\"onResizeHandler();\"",
        "MSXML2.FreeThreadedDOMDocument", "MSXML2.DOMDocument", "MSXML2.XSLTemplate", "Internal XML Error",
        "createDocument(\"\", \"KRUReportXSL\", null)", "createDocument(\"\", \"KRUReportXML\", null)",
    };
    for (const char* piece : pieces)
        EXPECT_NE(std::string::npos, page.find(piece)) << piece;
}

TEST(ViewerPages, WearGaugePageLoadsItsDataFromBesideItself)
{
    const std::string& page = WearGaugeViewerTemplate();
    const char* const pieces[] = {
        "<title>Plumex Wear Gauge Report</title>",
        "<script type=\"text/javascript\" src=\"PlumexWearGaugeReport.js\"></script>",
        "<div id=\"PlumexWearGaugeReport\"></div>",
        "typeof PlumexWearGaugeReportJSON === \"undefined\"",
        "PlumexWearGaugeReportJSON.PlumexWearGaugeReport",
        "window.parent.globalCallFromApp === true",
        "\"SSDs Overall Status\"", "\"Solid State Drives and Devices\"", "\"View Summary\"",
        "\"Plumex Wear Gauge Summary\"", "\"Veltra Controllers\"",
        "#CE0000", "#FFD600", "#258DED", "#40D929", "#F4F4F4",
    };
    for (const char* piece : pieces)
        EXPECT_NE(std::string::npos, page.find(piece)) << piece;
}

TEST(ViewerPages, ScriptsCompile)
{
    // Without node on the PATH the test is skipped rather than failed.
    if (!HaveProgram("node"))
        GTEST_SKIP() << "node not installed";
    // The checker script gets both page paths and must exit with status 0.
    EXPECT_EQ(0, std::system(("node " + DataPath("report/CheckPageScripts.js") + " " + DataPath(KRUPageFile) + " " +
                              DataPath(WearGaugePageFile))
                                 .c_str()));
}

TEST(ViewerPages, WearGaugePageReadsTheRenderedData)
{
    if (!HaveProgram("node"))
        GTEST_SKIP() << "node not installed";
    // Runs the page logic against the golden wear-gauge data file; passing needs exit status 0.
    EXPECT_EQ(0, std::system(("node " + DataPath("report/WearGaugePageLogic.js") + " " + DataPath(WearGaugePageFile) +
                              " " + DataPath("report/golden/wear_gauge_report.js"))
                                 .c_str()));
}
