#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// A fresh directory under the system's temporary directory, removed with everything in it
// when the test ends. It can stand for a server's "/": paths inside are written as the program
// means them ("/sys/bus/pci/devices/..."), a leading slash being optional; parent directories
// are made as needed, and a link target is written as given, so an absolute target names a
// path inside the tree once the tree is seen through a rooted platform.
class TempDirectory {
public:
    TempDirectory() : m_path(fresh()) {}

    ~TempDirectory()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // The directory itself, canonical; empty when it could not be made.
    const std::string& path() const { return m_path; }
    // The system path of a path inside the directory; empty, so that nothing is written
    // anywhere, when the directory could not be made.
    std::string path(const std::string& inside) const
    {
        if (m_path.empty())
            return std::string();
        return inside.empty() || inside[0] != '/' ? m_path + "/" + inside : m_path + inside;
    }

    TempDirectory& directory(const std::string& inside)
    {
        std::error_code ignored;
        std::filesystem::create_directories(path(inside), ignored);
        return *this;
    }

    TempDirectory& file(const std::string& inside, const std::string& contents)
    {
        makeParent(inside);
        std::ofstream(path(inside), std::ios::binary | std::ios::trunc) << contents;
        return *this;
    }

    TempDirectory& link(const std::string& inside, const std::string& target)
    {
        makeParent(inside);
        std::error_code ignored;
        std::filesystem::create_symlink(target, path(inside), ignored);
        return *this;
    }

    // A copy of a file of the real system (a built library, say).
    TempDirectory& copy(const std::string& systemSource, const std::string& inside)
    {
        makeParent(inside);
        std::error_code ignored;
        std::filesystem::copy_file(systemSource, path(inside), std::filesystem::copy_options::overwrite_existing,
                                   ignored);
        return *this;
    }

    TempDirectory& remove(const std::string& inside)
    {
        std::error_code ignored;
        std::filesystem::remove_all(path(inside), ignored);
        return *this;
    }

    // Whether anything, a dangling link included, stands at the path.
    bool exists(const std::string& inside) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(path(inside), ignored));
    }

    std::string contents(const std::string& inside) const
    {
        std::ifstream stream(path(inside), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

private:
    static std::string fresh()
    {
        const char* base = std::getenv("TMPDIR");
        const std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qvtest.XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr)
            return std::string();
        std::error_code ignored;
        return std::filesystem::canonical(name.data(), ignored).string();
    }

    void makeParent(const std::string& inside) const
    {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path(inside)).parent_path(), ignored);
    }

    std::string m_path;
};
