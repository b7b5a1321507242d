#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Emu {

// Writes a server's file tree under a root directory: directories, files and relative
// symbolic links, each given by the path the program means ("/sys/block/sdb"). Remembers which
// top entries belong to which device of the model, so that a device can vanish and come back.
class TreeWriter {
public:
    explicit TreeWriter(const std::string& root) : m_root(root) {}

    const std::string& root() const { return m_root; }
    std::string host(const std::string& path) const { return m_root + path; }

    // Parents are made as needed. False (with error() set) when the system refuses.
    bool directory(const std::string& path);
    bool file(const std::string& path, const std::string& contents);
    // A link at path whose target is written relative to the link's own directory.
    bool relativeLink(const std::string& path, const std::string& target);
    // A link whose target is written as given.
    bool link(const std::string& path, const std::string& target);

    // The entries of a device: what goes when it vanishes.
    void own(const std::string& owner, const std::string& path) { m_owned[owner].push_back(path); }
    const std::map<std::string, std::vector<std::string>>& owned() const { return m_owned; }

    const std::string& error() const { return m_error; }

    // The text of a link from directory "from" to "to" (both absolute, program paths).
    static std::string relative(const std::string& from, const std::string& to);

private:
    bool fail(const std::string& what, const std::string& path);

    std::string m_root;
    std::string m_error;
    std::map<std::string, std::vector<std::string>> m_owned;
    // Folders this writer made or found: a tree's files share few folders.
    std::set<std::string> m_made;
};

} // namespace Emu
