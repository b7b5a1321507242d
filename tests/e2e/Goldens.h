#pragma once

#include <string>

// Expected console output kept in files under tests/e2e/goldens/<machine>/<case>.golden: the
// exit code on the first line ("exit N"), then the run's standard output as Normalized() makes
// it, its standard error when it wrote any ("--- stderr ---" and the text), then each output
// file the case names ("--- file NAME ---" and its normalized content).
namespace EndToEnd {

// What may differ between two correct runs made readable and equal: the report's times of
// generation become "<time>", CR LF line ends become LF, each progress rewrite ("\r") starts
// a line of its own marked "[CR]" without the blanks that pad it, and the polling lines,
// whose number depends on timing, are left out (ProgressProblems checks them).
std::string Normalized(const std::string& output);

// What a console run printed of its report: its standard output after the last progress
// rewrite (a lone "\r"), so without the banner and the progress lines.
std::string ConsoleReport(const std::string& output);

// The rewrites before the report's "Done" that are no polling line the front end prints.
std::string ProgressProblems(const std::string& output);

std::string GoldenPath(const std::string& machine, const std::string& caseName);

// "" when the golden holds the text; otherwise a description of the difference. A missing
// golden is a difference too, unless QV_E2E_WRITE_GOLDENS=1 is in the environment: then it is
// written from the text, to be reviewed and kept.
std::string CompareWithGolden(const std::string& path, const std::string& text);

} // namespace EndToEnd
