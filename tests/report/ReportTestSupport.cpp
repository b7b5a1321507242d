/*
 * Implements the helpers declared in ReportTestSupport.h: building nodes and trees, rendering a
 * node into a string, reading fixtures and golden files below QV_TEST_DATA_DIR, and running shell
 * commands for tests that need external programs.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "common/OutputStreamToBuffer.h"
#include "report/PropertyFactory.h"

namespace ReportTest {

using YLMSDL_PRIVATE::PropertyPtr;

PropertyPtr Node(const std::string& name, Attributes attributes)
{
    // Attributes are copied in list order, so a repeated key keeps its last value.
    PropertyPtr node(new YLMSDL_PRIVATE::PropertyComposite(name));
    for (const auto& attribute : attributes)
        node->m_attributes[attribute.first] = attribute.second;
    return node;
}

PropertyPtr Add(const PropertyPtr& parent, const PropertyPtr& child)
{
    // The static cast requires parent to be a PropertyComposite, as every node from Node is.
    static_cast<YLMSDL_PRIVATE::PropertyComposite*>(parent.get())->AddChild(child);
    return child;
}

PropertyPtr NewReport(const std::string& name) { return YLMSDL_PRIVATE::PropertyFactory::CreateProperty(name); }

std::string Render(const PropertyPtr& node, int format, bool wearGauge)
{
    Common::OutputStreamToBuffer buffer;
    node->Write(buffer, format, wearGauge, 0);
    return buffer.getBuffer();
}

std::string ReadFixture(const std::string& relativePath)
{
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/" + relativePath, std::ios::binary);
    std::ostringstream content;
    // If the file cannot be opened nothing is streamed, so a missing fixture reads as an empty
    // string.
    content << file.rdbuf();
    return content.str();
}

::testing::AssertionResult MatchesGolden(const std::string& text, const std::string& goldenName)
{
    const std::string path = std::string(QV_TEST_DATA_DIR) + "/report/golden/" + goldenName;
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        // In update mode the golden file is rewritten and the comparison passes without checking.
        std::ofstream(path, std::ios::binary) << text;
        return ::testing::AssertionSuccess();
    }
    const std::string expected = ReadFixture("report/golden/" + goldenName);
    // An empty golden file counts as missing, which also covers a path that does not exist.
    if (expected.empty())
        return ::testing::AssertionFailure() << "missing golden file " << path;
    if (text == expected)
        return ::testing::AssertionSuccess();
    // Finds the first differing byte; when one text is a prefix of the other, this is the shorter
    // length.
    size_t at = 0;
    while (at < text.size() && at < expected.size() && text[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << goldenName << " differs at byte " << at << ": got \""
                                         << text.substr(at, 60) << "\", expected \"" << expected.substr(at, 60)
                                         << "\"";
}

int RunWithInput(const std::string& command, const std::string& text)
{
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return -1;
    fwrite(text.data(), 1, text.size(), pipe);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveProgram(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace ReportTest
