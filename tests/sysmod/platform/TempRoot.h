#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// A directory tree under the system's temporary directory that stands for a machine's "/",
// removed with everything in it when the test ends. Paths given here are the paths as the
// program means them ("/sys/bus/..."); parent directories are made as needed.
class TempRoot {
public:
    TempRoot()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qvroot.XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr)
            m_path = pattern;
    }

    ~TempRoot()
    {
        if (!m_path.empty())
            nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::string& path() const { return m_path; }
    std::string host(const std::string& inside) const { return m_path + inside; }

    void directory(const std::string& inside) const
    {
        std::string partial;
        for (std::string::size_type slash = 1; slash != std::string::npos;) {
            slash = inside.find('/', slash + 1);
            partial = inside.substr(0, slash);
            mkdir(host(partial).c_str(), 0755);
        }
    }

    void file(const std::string& inside, const std::string& contents) const
    {
        directory(parent(inside));
        std::ofstream(host(inside), std::ios::binary) << contents;
    }

    void link(const std::string& inside, const std::string& target) const
    {
        directory(parent(inside));
        symlink(target.c_str(), host(inside).c_str());
    }

private:
    static std::string parent(const std::string& inside) { return inside.substr(0, inside.rfind('/')); }

    static int removeEntry(const char* path, const struct stat*, int, FTW*)
    {
        std::remove(path);
        return 0;
    }

    std::string m_path;
};
