#pragma once

#include "common/List.h"
#include "sysmod/discovery/FileEntry.h"

#include <string>

// Pattern searches over directory trees, for the sysfs walks. Patterns are shell wildcards
// matched against an entry's base name alone, a slash matching only a slash.

// The first entry whose name matches: every entry of a level is tested before the level's
// sub-directories are entered (depth-first, never through a symbolic link). A top-level match
// is named under the directory's path as given, deeper ones under canonical paths.
std::string FindFirstEntry(FileEntry& directory, const std::string& pattern, bool recursive);

// Appends every match (at most one per directory with firstOnly) and returns how many were
// appended; a matching directory is not entered and links are not followed.
unsigned FindEntries(FileEntry& directory, const std::string& pattern, Common::list<FileEntry>& found,
                     bool recursive, bool firstOnly);
