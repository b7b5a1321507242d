#pragma once

#include "common/List.h"
#include "sysmod/discovery/FileEntry.h"

#include <string>

// Path texts and pattern searches over directory trees, for the sysfs walks. Patterns are
// shell wildcards matched against an entry's base name alone, a slash matching only a slash.

// The POSIX directory part ("." for a path without a slash or the empty text, "/" for "/").
std::string DirName(const std::string& path);
// The POSIX last component; trailing slashes are ignored.
std::string BaseName(const std::string& path);
// The canonical absolute path with every link resolved; empty when it cannot be resolved.
std::string RealPath(const std::string& path);
std::string RealBaseName(const std::string& path);
// The number of DirName steps from the canonical path down to "/" or ".".
unsigned PathDepth(const std::string& path);
// The n-th ancestor of the canonical path; n = 0 gives its base name, a depth below n gives "/".
std::string AncestorPath(const std::string& path, unsigned n);

// The first entry whose name matches: every entry of a level is tested before the level's
// sub-directories are entered (depth-first, never through a symbolic link). A top-level match
// is named under the directory's path as given, deeper ones under canonical paths.
std::string FindFirstEntry(FileEntry& directory, const std::string& pattern, bool recursive);

// Appends every match (at most one per directory with firstOnly) and returns how many were
// appended; a matching directory is not entered and links are not followed.
unsigned FindEntries(FileEntry& directory, const std::string& pattern, Common::list<FileEntry>& found,
                     bool recursive, bool firstOnly);
