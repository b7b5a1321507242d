#pragma once

#include <string>

// Path texts, for the sysfs walks.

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
