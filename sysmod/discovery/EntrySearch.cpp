/*
 * Implements the wildcard searches by listing a directory with FileEntry::List and testing each
 * base name with fnmatch.
 */
#include "sysmod/discovery/EntrySearch.h"

#include <fnmatch.h>

namespace {

bool Matches(const std::string& pattern, const std::string& name)
{
    // FNM_PATHNAME keeps a wildcard from matching a slash; a return of 0 means a match.
    return fnmatch(pattern.c_str(), name.c_str(), FNM_PATHNAME) == 0;
}

} // namespace

std::string FindFirstEntry(FileEntry& directory, const std::string& pattern, bool recursive)
{
    Common::list<FileEntry> entries;
    directory.List(entries);
    for (FileEntry& entry : entries) {
        const std::string name = entry.BaseName();
        if (Matches(pattern, name))
            return directory.Path() + "/" + name;
    }
    if (!recursive)
        return std::string();
    // An entry is walked with the status its test just read: each directory is read once.
    for (FileEntry& entry : entries) {
        if (!entry.IsDirectory())
            continue;
        const std::string found = FindFirstEntry(entry, pattern, true);
        if (!found.empty())
            return found;
    }
    return std::string();
}

unsigned FindEntries(FileEntry& directory, const std::string& pattern, Common::list<FileEntry>& found,
                     bool recursive, bool firstOnly)
{
    Common::list<FileEntry> entries;
    directory.List(entries);
    unsigned count = 0;
    for (FileEntry& entry : entries) {
        if (Matches(pattern, entry.BaseName())) {
            // A fresh entry is stored from the path alone, so its status is read again when asked.
            found.push_back(FileEntry(entry.Path()));
            ++count;
            // firstOnly ends the loop at this level only; sub-directories walked before the match
            // have already added theirs.
            if (firstOnly)
                break;
        } else if (recursive && entry.IsDirectory()) {
            count += FindEntries(entry, pattern, found, true, firstOnly);
        }
    }
    return count;
}
