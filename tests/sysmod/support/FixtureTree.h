#pragma once

#include <string>

// A server's file tree built under a fresh temporary root, with real directories, files and
// symbolic links, removed with everything in it when the test ends. Paths are given as the
// program means them ("/sys/bus/pci/devices/..."); a link target is written as given, so an
// absolute target names a path inside the tree once the tree is seen through a rooted
// platform.
class FixtureTree {
public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    const std::string& root() const { return m_root; }
    // The system path of a path inside the tree.
    std::string host(const std::string& path) const { return m_root + path; }

    FixtureTree& directory(const std::string& path);
    // Parent directories are made as needed.
    FixtureTree& file(const std::string& path, const std::string& contents);
    FixtureTree& link(const std::string& path, const std::string& target);
    // A copy of a file of the real system (a built library, say).
    FixtureTree& copy(const std::string& systemSource, const std::string& path);
    FixtureTree& remove(const std::string& path);

    bool exists(const std::string& path) const;
    std::string contents(const std::string& path) const;

private:
    std::string m_root;
};
