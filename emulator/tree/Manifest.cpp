/*
 * Renders a directory tree as text, one line per entry, sorted and depth first. A directory gives
 * "d path", a symbolic link "l path target", and anything else "f path content". Paths are
 * relative to the root and start with a slash. Content is escaped so each file stays on a single
 * line.
 */
#include "emulator/tree/Manifest.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace Emu {

namespace {

namespace fs = std::filesystem;

void walk(const fs::path& root, const fs::path& directory, std::string& out)
{
    std::error_code error;
    std::vector<fs::path> entries;
    // Iteration errors end the listing quietly, so an unreadable directory contributes no entries.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // Sorting makes the output independent of the order the file system lists entries.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        const std::string path = "/" + entry.lexically_relative(root).generic_string();
        const fs::file_status status = fs::symlink_status(entry, error);
        // symlink_status does not follow links, so a link to a directory is listed as a link and
        // not descended into.
        if (fs::is_symlink(status)) {
            out += "l " + path + " " + fs::read_symlink(entry, error).string() + "\n";
        } else if (fs::is_directory(status)) {
            out += "d " + path + "\n";
            walk(root, entry, out);
        } else {
            std::ifstream in(entry, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            out += "f " + path + " " + escapeContent(bytes.str()) + "\n";
        }
    }
}

} // namespace

std::string escapeContent(const std::string& bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        // A newline becomes \n, a backslash \\, a tab \x09 and byte 0xFF \xFF. Printable ASCII
        // stays as it is.
        if (c == '\n') {
            text += "\\n";
        } else if (c == '\\') {
            text += "\\\\";
        } else if (c < 0x20 || c > 0x7E) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

std::string treeManifest(const std::string& root)
{
    std::string out;
    walk(fs::path(root), fs::path(root), out);
    return out;
}

} // namespace Emu
