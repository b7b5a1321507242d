#pragma once

#include <string>

namespace Emu {

// A text listing of a file tree under root, one entry a line in path order, paths as the
// program means them: "d /sys/block", "f /sys/block/sdb/size 1024\n", "l /sys/block/sdb
// ../devices/...". File contents are escaped: "\n", "\\" and "\xHH" for bytes outside printable
// ASCII. Golden tests compare a generated tree with a checked-in manifest.
std::string treeManifest(const std::string& root);

// Escapes a file's bytes as a manifest line writes them.
std::string escapeContent(const std::string& bytes);

} // namespace Emu
