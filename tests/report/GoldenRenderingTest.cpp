/*
 * Renders the sample reports in each format and compares the result with stored golden files. It
 * then checks that rendering does not alter the property tree and that a report kind writes output
 * only in its own formats. The third argument of Render selects the wear-gauge kind.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "SampleReports.h"
#include "common/OutputStreamToBuffer.h"
#include "report/HtmlDeviceSections.h"

using namespace ReportTest;
using namespace YLMSDL_PRIVATE;

TEST(GoldenRendering, DiagnosticReportAsHTML)
{
    // altRowToggle is shared state that changes between renderings, so it is set first to make the
    // HTML match the golden file whatever earlier tests rendered.
    altRowToggle = true;
    EXPECT_TRUE(MatchesGolden(Render(SampleKRUReport(), FormatHTML, false), "kru_report.html"));
}

TEST(GoldenRendering, DiagnosticReportAsText)
{
    EXPECT_TRUE(MatchesGolden(Render(SampleKRUReport(), FormatText, false), "kru_report.txt"));
}

TEST(GoldenRendering, DiagnosticReportAsXML)
{
    EXPECT_TRUE(MatchesGolden(Render(SampleKRUReport(), FormatXML, false), "kru_report.xml"));
}

TEST(GoldenRendering, WearGaugeReportAsJSON)
{
    EXPECT_TRUE(MatchesGolden(Render(SampleWearGaugeReport(), FormatJSON, true), "wear_gauge_report.js"));
}

TEST(GoldenRendering, WearGaugeReportAsText)
{
    EXPECT_TRUE(MatchesGolden(Render(SampleWearGaugeReport(), FormatText, true), "wear_gauge_report.txt"));
}

TEST(GoldenRendering, RenderingLeavesTheTreeAsItWas)
{
    PropertyPtr root = SampleKRUReport();
    const std::string first = Render(root, FormatText, false);
    Render(root, FormatXML, false);
    // A rendering in another format in between must not change what the text rendering produces.
    EXPECT_EQ(first, Render(root, FormatText, false));
    // A caller that still holds a replaced report renders that report.
    NewReport();
    EXPECT_EQ(first, Render(root, FormatText, false));
}

TEST(WriterDispatch, OnlyTheFormatsOfTheReportKindWriteAnything)
{
    PropertyPtr root = SampleKRUReport();
    struct Case {
        int format;
        bool wearGauge;
        bool writes;
    };
    // KRU reports write in formats 0, 2 and 3, and wear-gauge reports write in 1 and 3. Format
    // numbers outside these, such as -1, 4 and 7, write nothing for either kind.
    const Case cases[] = {
        {0, false, true}, {1, false, false}, {2, false, true}, {3, false, true}, {4, false, false},
        {-1, false, false}, {0, true, false}, {1, true, true}, {2, true, false}, {3, true, true},
        {7, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.writes, !Render(root, c.format, c.wearGauge).empty()) << c.format << " " << c.wearGauge;

    // The general JSON entry and the reserved slot do nothing.
    Common::OutputStreamToBuffer out;
    root->WriteJSON(out, 0, 0);
    root->Reserved();
    EXPECT_EQ(0u, out.size());
}
