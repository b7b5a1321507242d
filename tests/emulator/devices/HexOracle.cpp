/*
 * Runs an installed decoding tool on bytes written as hex to a temporary file and returns
 * everything it prints; available looks for the tool only in /usr/bin, /usr/sbin and /bin.
 */
#include "HexOracle.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace HexOracle {

bool available(const std::string& tool)
{
    for (const char* directory : {"/usr/bin/", "/usr/sbin/", "/bin/"})
        if (access((directory + tool).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::string decode(const std::string& tool, const std::vector<uint8_t>& bytes, const std::string& arguments)
{
    char name[] = "/tmp/qvemu-oracle-XXXXXX";
    const int fd = mkstemp(name);
    // If no temporary file can be made, the result is "" and no tool runs.
    if (fd < 0)
        return "";
    const bool words = tool == "hdparm";
    std::string hex;
    if (words) {
        // hdparm reads IDENTIFY as the 16-bit words it prints itself, eight a line.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            char word[8];
            // Each word prints its byte pair swapped, high byte first, so bytes 0x40, 0x42 print
            // as "4240"; an odd last byte is dropped.
            std::snprintf(word, sizeof word, "%02x%02x%c", bytes[i + 1], bytes[i], (i / 2 % 8 == 7) ? '\n' : ' ');
            hex += word;
        }
    } else {
        for (size_t i = 0; i < bytes.size(); ++i) {
            char two[4];
            std::snprintf(two, sizeof two, "%02x%c", bytes[i], (i % 16 == 15) ? '\n' : ' ');
            hex += two;
        }
    }
    const bool written = write(fd, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size());
    close(fd);
    std::string output;
    if (written) {
        const std::string input = words                         ? std::string(" --Istdin <") + name
                                  : tool == "sg_decode_sense" ? std::string(" --file=") + name
                                                              : std::string(" --inhex=") + name;
        // Standard error goes into the same pipe, so a tool's complaint shows in the output the
        // tests search.
        FILE* pipe = popen((tool + input + " " + arguments + " 2>&1").c_str(), "r");
        char buffer[512];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        if (pipe != nullptr)
            pclose(pipe);
    }
    // The file is removed whether or not the tool ran.
    unlink(name);
    return output;
}

} // namespace HexOracle
