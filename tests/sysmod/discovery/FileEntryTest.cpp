/*
 * Exercises FileEntry and the path helpers on a temporary tree from RootedMachine. It covers
 * reading a first line in fixed pieces and FindLine as a search that keeps its place in an open
 * stream. It also covers List with canonical paths and errno reporting, status cached until Stat,
 * reading and resolving links, and copies that carry no stream. The later tests check DirName and
 * BaseName, PathDepth and AncestorPath on resolved paths, and the FindFirstEntry and FindEntries
 * searches, which test a level's names before entering subdirectories and do not follow links.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "support/RootedMachine.h"
#include "sysmod/discovery/FileEntry.h"
#include "sysmod/discovery/EntrySearch.h"
#include "sysmod/discovery/PathFunctions.h"

namespace {

std::vector<std::string> Paths(const Common::list<FileEntry>& entries)
{
    std::vector<std::string> paths;
    for (const FileEntry& entry : entries)
        paths.push_back(entry.Path());
    return paths;
}

// Set form, so listings compare equal whatever order the directory yields its entries in.
std::set<std::string> PathSet(const Common::list<FileEntry>& entries)
{
    const std::vector<std::string> paths = Paths(entries);
    return std::set<std::string>(paths.begin(), paths.end());
}

class FileEntryTest : public ::testing::Test {
protected:
    TempDirectory& tree() { return m_machine.tree(); }

    RootedMachine m_machine;
};

TEST_F(FileEntryTest, FirstLineIsOnePieceWithItsNewline)
{
    // A 100-character line comes back as its first 79 characters with no newline; an empty file, a
    // directory, a link and a missing path all give an empty string.
    const std::string longLine(100, 'x');
    tree().file("/a/vendor", "0x1000\nsecond\n").file("/a/long", longLine + "\n").file("/a/empty", "");
    tree().directory("/a/dir").link("/a/link", "/a/vendor");
    const struct {
        const char* path;
        std::string first;
    } cases[] = {
        {"/a/vendor", "0x1000\n"},
        {"/a/long", std::string(79, 'x')},
        {"/a/empty", ""},
        {"/a/dir", ""},
        {"/a/link", ""}, // the link itself is not a regular file
        {"/a/missing", ""},
    };
    for (const auto& c : cases) {
        FileEntry entry(c.path);
        EXPECT_EQ(c.first, entry.ReadFirstLine()) << c.path;
    }
}

TEST_F(FileEntryTest, FindLineSeesLongLinesAsPiecesAndReadsOn)
{
    // The 79 'a's fill the first piece, so the second piece begins at the needle and the returned
    // line is that piece through the newline.
    const std::string longLine = std::string(79, 'a') + "needle" + std::string(15, 'b');
    tree().file("/db", "1000  Vendor\n" + longLine + "\n\t00ff  Device\nlast");
    FileEntry db("/db");
    ASSERT_TRUE(db.Open());
    std::string line;
    EXPECT_TRUE(db.FindLine("needle", line));
    EXPECT_EQ("needle" + std::string(15, 'b') + "\n", line);
    // A second search goes on from there.
    EXPECT_TRUE(db.FindLine("\t00ff", line));
    EXPECT_EQ("\t00ff  Device\n", line);
    // The stream is already past the first line, so without an offset it is not found.
    EXPECT_FALSE(db.FindLine("1000", line));
    // An offset starts again; a match on the last, unterminated line still counts.
    EXPECT_TRUE(db.FindLine("1000", line, 0));
    EXPECT_EQ("1000  Vendor\n", line);
    EXPECT_TRUE(db.FindLine("las", line));
    EXPECT_EQ("last", line);
    // An empty pattern does not match, even from the start.
    EXPECT_FALSE(db.FindLine("", line, 0));
    db.Close();
    // After Close no search succeeds, even with an offset.
    EXPECT_FALSE(db.FindLine("1000", line, 0));

    FileEntry directory("/");
    EXPECT_FALSE(directory.Open());
    EXPECT_FALSE(directory.FindLine("1000", line));
}

TEST_F(FileEntryTest, ListNamesEntriesUnderTheCanonicalPath)
{
    tree().file("/sys/devices/pci0/a", "").directory("/sys/devices/pci0/b").link("/sys/bus/devs", "../devices");
    tree().file("/plain", "x");

    // Reached through the link /sys/bus/devs, the listing still names its entries under
    // /sys/devices.
    FileEntry below("/sys/bus/devs/pci0");
    Common::list<FileEntry> entries;
    EXPECT_EQ(2u, below.List(entries));
    EXPECT_EQ((std::set<std::string>{"/sys/devices/pci0/a", "/sys/devices/pci0/b"}), PathSet(entries));
    // A directory listed that way lists its own entries under the same canonical path.
    tree().directory("/sys/devices/pci0/b/c");
    Common::list<FileEntry> deeper;
    for (FileEntry& entry : entries) {
        if (entry.IsDirectory()) {
            EXPECT_EQ(1u, entry.List(deeper));
        }
    }
    EXPECT_EQ((std::set<std::string>{"/sys/devices/pci0/b/c"}), PathSet(deeper));
    // A link is not a directory by its own status.
    FileEntry link("/sys/bus/devs");
    EXPECT_EQ(0u, link.List(entries));
    // The output list is cleared even when listing fails, so the two entries from before are gone.
    EXPECT_TRUE(entries.empty());

    FileEntry plain("/plain");
    EXPECT_EQ(0u, plain.List(entries));
    EXPECT_TRUE(entries.empty());
    // Error holds the errno of the failed call.
    EXPECT_EQ(ENOTDIR, plain.Error());

    FileEntry missing("/missing");
    EXPECT_EQ(0u, missing.List(entries));
    EXPECT_EQ(ENOENT, missing.Error());
}

TEST_F(FileEntryTest, StatusIsKeptUntilARefresh)
{
    tree().file("/f", "x");
    FileEntry entry("/f");
    EXPECT_TRUE(entry.IsRegularFile());
    // The status read at the first query stays in use until Stat refreshes it; Stat then returns
    // true while Exists is false and Error is ENOENT.
    tree().remove("/f");
    EXPECT_TRUE(entry.Stat());
    EXPECT_FALSE(entry.Exists());
    EXPECT_EQ(ENOENT, entry.Error());
    EXPECT_FALSE(entry.IsRegularFile());
}

TEST_F(FileEntryTest, ReadLinkAndResolve)
{
    // A 300-character target must be read back whole.
    const std::string longTarget = "/" + std::string(299, 't');
    tree().link("/l/long", longTarget).link("/l/empty-size", "x").file("/l/file", "");
    tree().directory("/real/dir").link("/l/dir", "../real/dir");
    EXPECT_EQ(longTarget, FileEntry("/l/long").ReadLink());
    EXPECT_EQ("x", FileEntry("/l/empty-size").ReadLink());
    // A regular file and a missing path both give an empty target.
    EXPECT_EQ("", FileEntry("/l/file").ReadLink());
    EXPECT_EQ("", FileEntry("/l/none").ReadLink());

    FileEntry dir("/l/dir");
    EXPECT_TRUE(dir.IsSymbolicLink());
    EXPECT_EQ("/real/dir", dir.Resolve().Path());
    EXPECT_TRUE(dir.IsDirectory());
    FileEntry none("/l/none");
    // A path that cannot be resolved keeps its own text.
    EXPECT_EQ("/l/none", none.Resolve().Path());
}

TEST_F(FileEntryTest, CopyCarriesNoStream)
{
    tree().file("/f", "one\ntwo\n");
    FileEntry original("/f");
    ASSERT_TRUE(original.Open());
    FileEntry copy(original);
    std::string line;
    // The copy gets no open stream, so searches on it fail, by copy or by assignment; the
    // original's stream keeps its place and still finds the next line.
    EXPECT_FALSE(copy.FindLine("one", line));
    copy = original;
    EXPECT_FALSE(copy.FindLine("one", line));
    EXPECT_TRUE(original.FindLine("two", line));
}

// The expected results follow POSIX dirname and basename: a trailing slash is dropped, a bare name
// has directory '.', and the empty path gives '.' for both.
TEST(PathTexts, DirNameAndBaseNameFollowPosix)
{
    const struct {
        const char* path;
        const char* dir;
        const char* base;
    } cases[] = {
        {"/sys/bus/pci", "/sys/bus", "pci"},
        {"/sys/class/scsi_host/host3", "/sys/class/scsi_host", "host3"},
        {"/a/b/", "/a", "b"},
        {"pci", ".", "pci"},
        {"", ".", "."},
        {"/", "/", "/"},
        {"/a", "/", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dir, DirName(c.path)) << c.path;
        EXPECT_EQ(c.base, BaseName(c.path)) << c.path;
    }
}

TEST_F(FileEntryTest, DepthAndAncestorsOfCanonicalPaths)
{
    tree().directory("/sys/bus/pci/devices").directory("/x/y").link("/short", "/x/y");
    const struct {
        const char* path;
        unsigned depth;
    } depths[] = {{"/", 0}, {"/sys/bus/pci/devices", 4}, {"/short", 2}, {"/missing/path", 1}};
    for (const auto& c : depths)
        EXPECT_EQ(c.depth, PathDepth(c.path)) << c.path;

    // On the resolved /x/y, level 0 is the base name, level 1 the parent, and any level past the
    // top gives '/'.
    EXPECT_EQ("y", AncestorPath("/short", 0));
    EXPECT_EQ("/x", AncestorPath("/short", 1));
    EXPECT_EQ("/", AncestorPath("/short", 2));
    EXPECT_EQ("/", AncestorPath("/short", 5));
    EXPECT_EQ("y", RealBaseName("/short"));
}

TEST_F(FileEntryTest, FindFirstEntryTestsALevelBeforeEnteringIt)
{
    tree().file("/top/sub/class", "").file("/top/class", "").file("/top/other/deep/c0d0", "");
    tree().directory("/elsewhere/c1d0").link("/top/linked", "/elsewhere");
    FileEntry top("/top");
    // /top/class is found before /top/sub is entered. With the recursive flag off, the deeper c0d0
    // is not found, and c1d0 lies only behind a link, which is not followed.
    EXPECT_EQ("/top/class", FindFirstEntry(top, "class", true));
    EXPECT_EQ("/top/other/deep/c0d0", FindFirstEntry(top, "c*d0", true));
    EXPECT_EQ("", FindFirstEntry(top, "c*d0", false));
    EXPECT_EQ("", FindFirstEntry(top, "c1d0", true)); // only through the link
    EXPECT_EQ("/top/linked", FindFirstEntry(top, "link*", false));

    // Only a slash in the pattern matches a slash, so a name never matches a path pattern.
    tree().file("/names/block:tciss!c0d0", "");
    FileEntry names("/names");
    EXPECT_EQ("/names/block:tciss!c0d0", FindFirstEntry(names, "block:tciss!c*d0", false));
    EXPECT_EQ("", FindFirstEntry(names, "*/*", false));
}

TEST_F(FileEntryTest, FindEntriesCollectsOnePerDirectoryWithFirstOnly)
{
    tree().file("/t/a/sg1", "").file("/t/a/sg2", "").file("/t/b/sg3", "").file("/t/sg0/inner/sg9", "");
    tree().directory("/far/sg5").link("/t/via", "/far");
    FileEntry t("/t");

    Common::list<FileEntry> found;
    // At most one match per directory: sg0 at the top, sg3 in b, and whichever of sg1 and sg2
    // comes first in a. sg0 is a matching directory and is not entered, so sg9 is never reached.
    EXPECT_EQ(3u, FindEntries(t, "sg*", found, true, true));
    const std::set<std::string> paths = PathSet(found);
    EXPECT_EQ(1u, paths.count("/t/sg0")); // a matching directory is not entered
    EXPECT_EQ(1u, paths.count("/t/b/sg3"));
    EXPECT_EQ(1u, paths.count("/t/a/sg1") + paths.count("/t/a/sg2"));

    Common::list<FileEntry> all;
    all.push_back(FileEntry("/kept"));
    // Without the one-per-directory limit, sg0 through sg3 give four matches, added after /kept;
    // /far/sg5 stays out because the link /t/via is not followed.
    EXPECT_EQ(4u, FindEntries(t, "sg*", all, true, false));
    EXPECT_EQ(5u, all.size()); // appended, never cleared
    EXPECT_EQ(0u, PathSet(all).count("/far/sg5"));

    Common::list<FileEntry> flat;
    // With both flags off, only the top level is searched, finding sg0.
    EXPECT_EQ(1u, FindEntries(t, "sg*", flat, false, false));
}

} // namespace
