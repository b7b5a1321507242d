/*
 * Builds throwaway directory trees for tests. The constructor makes a fresh directory under
 * TMPDIR, or /tmp, and the destructor removes it with everything it holds. Each builder call first
 * makes any missing parent folders, ignores failures, and returns the tree so that calls can be
 * chained. exists and contents read the tree back.
 */
#include "support/FixtureTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string FreshDirectory()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qvtree.XXXXXX";
    // mkdtemp rewrites the X's in place, so it needs a writable, NUL-ended copy of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // On failure the root stays empty, and the destructor then removes nothing.
    if (mkdtemp(name.data()) == nullptr)
        return std::string();
    // canonical resolves any links in the base, so the root is the directory's real path.
    return fs::canonical(name.data()).string();
}

} // namespace

FixtureTree::FixtureTree() : m_root(FreshDirectory()) {}

FixtureTree::~FixtureTree()
{
    std::error_code ignored;
    if (!m_root.empty())
        fs::remove_all(m_root, ignored);
}

FixtureTree& FixtureTree::directory(const std::string& path)
{
    std::error_code ignored;
    fs::create_directories(host(path), ignored);
    return *this;
}

FixtureTree& FixtureTree::file(const std::string& path, const std::string& contents)
{
    directory(fs::path(path).parent_path().string());
    std::ofstream(host(path), std::ios::binary | std::ios::trunc) << contents;
    return *this;
}

FixtureTree& FixtureTree::link(const std::string& path, const std::string& target)
{
    directory(fs::path(path).parent_path().string());
    std::error_code ignored;
    // An entry already at the path is left as it is, and the error is ignored.
    fs::create_symlink(target, host(path), ignored);
    return *this;
}

FixtureTree& FixtureTree::copy(const std::string& systemSource, const std::string& path)
{
    directory(fs::path(path).parent_path().string());
    std::error_code ignored;
    fs::copy_file(systemSource, host(path), fs::copy_options::overwrite_existing, ignored);
    return *this;
}

FixtureTree& FixtureTree::remove(const std::string& path)
{
    std::error_code ignored;
    fs::remove_all(host(path), ignored);
    return *this;
}

bool FixtureTree::exists(const std::string& path) const
{
    std::error_code ignored;
    // symlink_status does not follow the last link, so a dangling link still counts as present.
    return fs::exists(fs::symlink_status(host(path), ignored));
}

std::string FixtureTree::contents(const std::string& path) const
{
    std::ifstream stream(host(path), std::ios::binary);
    // A path that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}
