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
    if (fd < 0)
        return "";
    std::string hex;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char two[4];
        std::snprintf(two, sizeof two, "%02x%c", bytes[i], (i % 16 == 15) ? '\n' : ' ');
        hex += two;
    }
    const bool written = write(fd, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size());
    close(fd);
    std::string output;
    if (written) {
        const std::string option = tool == "sg_decode_sense" ? "--file=" : "--inhex=";
        output = run(tool + " " + option + name + " " + arguments);
    }
    unlink(name);
    return output;
}

std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    if (pipe != nullptr)
        pclose(pipe);
    return output;
}

} // namespace HexOracle
