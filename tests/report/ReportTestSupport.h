#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "report/PropertyComposite.h"

namespace ReportTest {

typedef std::initializer_list<std::pair<const char*, std::string>> Attributes;

// A new composite node with the given attributes.
YLMSDL_PRIVATE::PropertyPtr Node(const std::string& name, Attributes attributes = {});

// Adds child under parent and returns the child, so trees read top-down.
YLMSDL_PRIVATE::PropertyPtr Add(const YLMSDL_PRIVATE::PropertyPtr& parent, const YLMSDL_PRIVATE::PropertyPtr& child);

// A new report root held by the factory.
YLMSDL_PRIVATE::PropertyPtr NewReport(const std::string& name = "KRUReport");

// Renders the node with Write and returns what it wrote.
std::string Render(const YLMSDL_PRIVATE::PropertyPtr& node, int format, bool wearGauge);

// Reads a fixture below the test data folder.
std::string ReadFixture(const std::string& relativePath);

// Compares text with the golden file; QV_UPDATE_GOLDEN=1 in the environment rewrites it.
::testing::AssertionResult MatchesGolden(const std::string& text, const std::string& goldenName);

// Runs a shell command with text on its standard input; returns its exit status,
// or -1 when the command could not be started.
int RunWithInput(const std::string& command, const std::string& text);

// True when the program is found on the PATH.
bool HaveProgram(const std::string& program);

}  // namespace ReportTest
