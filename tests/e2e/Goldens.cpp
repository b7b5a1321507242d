/*
 * Makes a run's console output comparable across runs and checks it against golden files.
 * Normalized first turns CR LF into LF so the remaining CRs mark rewrites, blanks out report
 * times, splits on those CRs, drops bare polling rewrites, marks the rest "[CR]", then trims each
 * line. ConsoleReport and ProgressProblems read the same CR structure on their own.
 * CompareWithGolden reads the file GoldenPath names, or writes it when asked.
 */
#include "Goldens.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "EmulatedRun.h"

namespace EndToEnd {

namespace {

const std::regex ReportTime("[A-Z][a-z]+day [A-Z][a-z]+ [0-9]{2}, [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}[AP]M");
// Used with regex_match on trimmed rewrites, so the whole rewrite must be one of these lines with
// one to five dots.
const std::regex PollingLine("Processing Device [0-9]+ of [0-9]+ \\.{1,5}|Formatting \\.{1,5}");

// Always yields at least one piece: "" gives {""}, and a trailing separator gives an empty last
// piece, e.g. "a\rb\r" gives "a", "b", "".
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

std::string WithoutTrailingBlanks(const std::string& line)
{
    // A line of only blanks becomes "".
    const std::string::size_type last = line.find_last_not_of(' ');
    return last == std::string::npos ? "" : line.substr(0, last + 1);
}

// The rewrites of one console line: what follows each lone "\r".
std::vector<std::string> Rewrites(const std::string& output)
{
    std::vector<std::string> pieces = Split(Replaced(output, "\r\n", "\n"), '\r');
    // The first piece comes before any lone CR, so it is no rewrite; Split always returns one, so
    // the erase cannot meet an empty vector.
    pieces.erase(pieces.begin());
    for (std::string& piece : pieces)
        piece = WithoutTrailingBlanks(piece.substr(0, piece.find('\n')));
    return pieces;
}

} // namespace

std::string Normalized(const std::string& output)
{
    const std::vector<std::string> pieces =
        Split(std::regex_replace(Replaced(output, "\r\n", "\n"), ReportTime, "<time>"), '\r');
    std::string text = pieces.front();
    for (std::size_t piece = 1; piece < pieces.size(); ++piece) {
        const std::string& rewrite = pieces[piece];
        const std::string::size_type lineEnd = rewrite.find('\n');
        const std::string first = WithoutTrailingBlanks(rewrite.substr(0, lineEnd));
        // A polling rewrite is dropped only when no line break follows it in its piece; a rewrite
        // like "Formatting ..\nDone" is kept.
        if (std::regex_match(first, PollingLine) && lineEnd == std::string::npos)
            continue;
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        // Only the rewrite's first line is trimmed here; the lines after it are trimmed by the
        // loop below.
        text += "[CR]" + (lineEnd == std::string::npos ? first : first + rewrite.substr(lineEnd));
    }
    std::ostringstream lines;
    const std::vector<std::string> all = Split(text, '\n');
    for (std::size_t line = 0; line < all.size(); ++line)
        lines << WithoutTrailingBlanks(all[line]) << (line + 1 < all.size() ? "\n" : "");
    return lines.str();
}

std::string ConsoleReport(const std::string& output)
{
    // Scans from the end for a CR not followed by LF; a CR as the last character gives "", and
    // output without one is returned whole.
    for (std::string::size_type at = output.size(); at > 0; --at) {
        const std::string::size_type cr = at - 1;
        if (output[cr] == '\r' && (cr + 1 == output.size() || output[cr + 1] != '\n'))
            return output.substr(cr + 1);
    }
    return output;
}

std::string ProgressProblems(const std::string& output)
{
    const std::vector<std::string> rewrites = Rewrites(output);
    const std::vector<std::string>::const_iterator done = std::find(rewrites.begin(), rewrites.end(), "Done");
    std::string problems;
    if (done == rewrites.end())
        return problems; // no progress shown
    for (std::vector<std::string>::const_iterator rewrite = rewrites.begin(); rewrite != done; ++rewrite) {
        if (!std::regex_match(*rewrite, PollingLine))
            problems += "unexpected progress line: " + *rewrite + "\n";
    }
    return problems;
}

std::string GoldenPath(const std::string& machine, const std::string& caseName)
{
    return std::string(QV_TEST_DATA_DIR) + "/e2e/goldens/" + machine + "/" + caseName + ".golden";
}

std::string CompareWithGolden(const std::string& path, const std::string& text)
{
    // A golden is only ever written when missing, never rewritten.
    if (!std::filesystem::exists(path)) {
        const char* write = std::getenv("QV_E2E_WRITE_GOLDENS");
        if (write == nullptr || std::string(write) != "1")
            return "no golden " + path + ": run with QV_E2E_WRITE_GOLDENS=1, review it against the front end's "
                   "texts, and keep it\n--- actual ---\n" + text;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeFile(path, text);
        return "";
    }
    const std::string expected = readFile(path);
    if (expected == text)
        return "";
    return "differs from " + path + "\n--- expected ---\n" + expected + "\n--- actual ---\n" + text;
}

} // namespace EndToEnd
