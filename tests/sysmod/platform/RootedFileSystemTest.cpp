/*
 * Tests RootedFileSystem, which serves program paths such as "/sys/bus/..." from a host directory
 * taken as "/". Links are followed inside that directory, absolute targets are read against it,
 * and a path that climbs above it is refused. Each test builds its own RootedFileSystem on the
 * RootedTree fixture's path. It checks results against the tree or, where the links stay inside,
 * against the system's own lstat. Status calls give 0 or a positive errno, and realPath gives an
 * empty string for a path it cannot resolve. keepLookups keeps resolved folders, and forgetLookups
 * drops them after the tree changes from outside.
 */
#include <gtest/gtest.h>

#include "sysmod/platform/RootedFileSystem.h"
#include "tests/common/TempDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace {

// A small sysfs-like tree: relative links as the kernel makes them, an absolute link that
// names the tree as a server would, links that climb out of the tree, and a link loop.
class RootedTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.file("/sys/devices/pci0000:00/0000:05:00.0/vendor", "0x1a2b\n");
        root.directory("/sys/devices/pci0000:00/0000:05:00.0/host3");
        // From /sys/bus/pci/devices the three .. steps reach /sys, so this link leads to the
        // device folder.
        root.link("/sys/bus/pci/devices/0000:05:00.0", "../../../devices/pci0000:00/0000:05:00.0");
        // The absolute target is read against the root; on the host the same link would point into
        // the system's /sys.
        root.link("/sys/bus/pci/drivers/qvra/0000:05:00.0", "/sys/bus/pci/devices/0000:05:00.0");
        // From the device folder three .. steps reach /sys again, so driver leads to the qvra
        // folder, which holds the absolute link back to the device.
        root.link("/sys/devices/pci0000:00/0000:05:00.0/driver", "../../../bus/pci/drivers/qvra");
        // From /sys/escape, the first .. reaches /sys, the second reaches "/", and the third would
        // leave the tree.
        root.link("/sys/escape/up", "../../../etc");
        // This link names the tree by its host path; readLink strips the root from it.
        root.link("/sys/escape/absolute", root.path() + "/sys/devices");
        // a and b point at each other, so resolving either ends in ELOOP.
        root.link("/sys/loop/a", "b");
        root.link("/sys/loop/b", "a");
        root.file("/etc/text", "line one\nline two\n");
    }

    TempDirectory root;
};

TEST_F(RootedTree, RealPathsResolveInsideTheRootAndCarryNoTraceOfIt)
{
    Platform::RootedFileSystem files(root.path());
    const struct {
        std::string path;
        std::string real;
    } rows[] = {
        {"/sys/bus/pci/devices/0000:05:00.0", "/sys/devices/pci0000:00/0000:05:00.0"},
        {"/sys/bus/pci/devices/0000:05:00.0/host3/..", "/sys/devices/pci0000:00/0000:05:00.0"},
        {"/sys/bus/pci/drivers/qvra/0000:05:00.0/vendor", "/sys/devices/pci0000:00/0000:05:00.0/vendor"},
        {"/sys/bus/pci/devices/0000:05:00.0/driver", "/sys/bus/pci/drivers/qvra"},
        {"//sys/./bus/../bus/pci", "/sys/bus/pci"},
        {"/", "/"},
        {"/sys/escape/up", ""},
        {"/..", ""},
        {"/sys/loop/a", ""},
        {"/sys/missing", ""},
    };
    // Each unresolvable row (an escape, a climb above "/", a loop or a missing path) gives "", and
    // "/.." is not taken as "/" the way the system takes it.
    for (const auto& row : rows)
        EXPECT_EQ(row.real, files.realPath(row.path)) << row.path;
}

TEST_F(RootedTree, NothingOutsideTheRootIsReached)
{
    Platform::RootedFileSystem files(root.path());
    std::string contents;
    // A link out of the tree and .. steps above "/" both give EACCES, the loop gives ELOOP, and
    // openStream reports a refusal as a null stream.
    EXPECT_EQ(EACCES, files.readFile("/sys/escape/up/passwd", contents, 100));
    EXPECT_EQ(EACCES, files.readFile("/../../etc/passwd", contents, 100));
    EXPECT_EQ(ELOOP, files.readFile("/sys/loop/a", contents, 100));
    EXPECT_EQ(nullptr, files.openStream("/sys/escape/up/passwd", "r"));
    std::vector<std::string> names;
    EXPECT_EQ(EACCES, files.listDirectory("/sys/escape/up", names));
}

TEST_F(RootedTree, LinksReadBackAsWrittenWithTheRootStripped)
{
    Platform::RootedFileSystem files(root.path());
    std::string target;
    ASSERT_EQ(0, files.readLink("/sys/bus/pci/devices/0000:05:00.0", target));
    // A relative target comes back exactly as stored.
    EXPECT_EQ("../../../devices/pci0000:00/0000:05:00.0", target);
    ASSERT_EQ(0, files.readLink("/sys/escape/absolute", target));
    EXPECT_EQ("/sys/devices", target);
    EXPECT_EQ(EINVAL, files.readLink("/etc/text", target));
    // A path that is not a link gives EINVAL and also clears the target left by the earlier call.
    EXPECT_EQ("", target);
}

TEST_F(RootedTree, StatusDoesNotFollowTheLastLink)
{
    Platform::RootedFileSystem files(root.path());
    const struct {
        std::string path;
        Platform::FileStatus::Type type;
        int error;
    } rows[] = {
        {"/sys/bus/pci/devices/0000:05:00.0", Platform::FileStatus::Symlink, 0},
        {"/sys/bus/pci/devices/0000:05:00.0/vendor", Platform::FileStatus::Regular, 0},
        {"/sys/bus/pci/devices/0000:05:00.0/host3", Platform::FileStatus::Directory, 0},
        {"/sys/missing", Platform::FileStatus::Missing, ENOENT},
    };
    // lstat reports the last component itself, so a link is Symlink, but links before it are
    // followed, so vendor and host3 are reached through the device link.
    for (const auto& row : rows) {
        Platform::FileStatus status;
        EXPECT_EQ(row.error, files.lstat(row.path, status)) << row.path;
        // A missing path still sets type to Missing along with ENOENT.
        EXPECT_EQ(row.type, status.type) << row.path;
    }
    Platform::FileStatus status;
    ASSERT_EQ(0, files.lstat("/etc/text", status));
    // "line one\n" and "line two\n" are nine bytes each, so the size is 18.
    EXPECT_EQ(18u, status.size);
}

// "link/" names what the link leads to, so its status is the directory's; the system's own
// lstat on the same tree is the measure where the tree's links stay inside it.
TEST_F(RootedTree, ATrailingSlashFollowsTheLastLinkAsTheSystemDoes)
{
    Platform::RootedFileSystem files(root.path());
    const struct {
        std::string path;
        Platform::FileStatus::Type type;
        int error;
        // This is false where the host would resolve differently. The absolute qvra link would
        // follow into the system's /sys. escape/up would be looked up beside the tree instead of
        // being refused.
        bool sameOnTheSystem;
    } rows[] = {
        {"/sys/bus/pci/devices/0000:05:00.0/", Platform::FileStatus::Directory, 0, true},
        {"/sys/bus/pci/devices/0000:05:00.0//", Platform::FileStatus::Directory, 0, true},
        {"/sys/bus/pci/devices/0000:05:00.0/.", Platform::FileStatus::Directory, 0, true},
        {"/sys/bus/pci/devices/0000:05:00.0/driver/", Platform::FileStatus::Directory, 0, true},
        {"/sys/bus/pci/devices/0000:05:00.0/host3/", Platform::FileStatus::Directory, 0, true},
        {"/sys/bus/pci/devices/0000:05:00.0/vendor/", Platform::FileStatus::Missing, ENOTDIR, true},
        {"/etc/text/.", Platform::FileStatus::Missing, ENOTDIR, true},
        {"/sys/missing/", Platform::FileStatus::Missing, ENOENT, true},
        {"/sys/loop/a/", Platform::FileStatus::Missing, ELOOP, true},
        {"/sys/bus/pci/drivers/qvra/0000:05:00.0/", Platform::FileStatus::Directory, 0, false},
        {"/sys/escape/up/", Platform::FileStatus::Missing, EACCES, false},
    };
    for (const auto& row : rows) {
        Platform::FileStatus status;
        EXPECT_EQ(row.error, files.lstat(row.path, status)) << row.path;
        EXPECT_EQ(row.type, status.type) << row.path;
        if (row.sameOnTheSystem) {
            struct stat system;
            // errno is read only when the system's lstat fails, and it must equal the error that
            // the rooted call gave for the same path.
            EXPECT_EQ(row.error, ::lstat(root.path(row.path).c_str(), &system) == 0 ? 0 : errno) << row.path;
        }
    }
    std::string target;
    // With the trailing slash the path names the directory the link leads to, which is not a link,
    // so readLink gives EINVAL.
    EXPECT_EQ(EINVAL, files.readLink("/sys/bus/pci/devices/0000:05:00.0/", target));
    EXPECT_EQ("/sys/devices/pci0000:00/0000:05:00.0", files.realPath("/sys/bus/pci/devices/0000:05:00.0/"));
    EXPECT_EQ("", files.realPath("/etc/text/"));
}

TEST_F(RootedTree, FilesAreReadUpToTheLimitAndWrittenOnlyWhenPresent)
{
    Platform::RootedFileSystem files(root.path());
    std::string contents;
    // The limit of 8 stops the read right after "line one", before the newline.
    ASSERT_EQ(0, files.readFile("/etc/text", contents, 8));
    EXPECT_EQ("line one", contents);
    // Without O_TRUNC the single byte overwrites the first one, and the rest of the file stays as
    // it was.
    ASSERT_EQ(0, files.writeFile("/etc/text", "1", O_WRONLY | O_SYNC));
    ASSERT_EQ(0, files.readFile("/etc/text", contents, 100));
    EXPECT_EQ("1ine one\nline two\n", contents);
    // writeFile does not make a missing file even with O_CREAT, as access then confirms.
    EXPECT_EQ(ENOENT, files.writeFile("/etc/new", "1", O_WRONLY | O_CREAT));
    EXPECT_EQ(ENOENT, files.access("/etc/new"));
    EXPECT_EQ(0, files.access("/sys/bus/pci/devices/0000:05:00.0/vendor"));

    FILE* stream = files.openStream("/etc/text", "r");
    ASSERT_NE(nullptr, stream);
    char line[80];
    ASSERT_NE(nullptr, std::fgets(line, sizeof line, stream));
    EXPECT_STREQ("1ine one\n", line);
    std::fclose(stream);
}

TEST_F(RootedTree, DirectoriesListTheirNamesOnly)
{
    Platform::RootedFileSystem files(root.path());
    std::vector<std::string> names;
    ASSERT_EQ(0, files.listDirectory("/sys/bus/pci/devices/0000:05:00.0", names));
    // The order of the listing is not relied on, so names are sorted first, and no "." or ".."
    // entries appear.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"driver", "host3", "vendor"}), names);
    EXPECT_EQ(ENOTDIR, files.listDirectory("/etc/text", names));
}

TEST_F(RootedTree, UnlinkRemovesTheLinkNotItsTarget)
{
    Platform::RootedFileSystem files(root.path());
    // Only the link /sys/escape/up is removed; its sibling absolute link in the same folder is
    // still there.
    ASSERT_EQ(0, files.unlink("/sys/escape/up"));
    Platform::FileStatus status;
    EXPECT_EQ(ENOENT, files.lstat("/sys/escape/up", status));
    EXPECT_EQ(0, files.lstat("/sys/escape/absolute", status));
    EXPECT_EQ(ENOENT, files.unlink("/dev/none"));
}

TEST_F(RootedTree, CharacterDevicesAreMadeInsideTheRoot)
{
    Platform::RootedFileSystem files(root.path());
    root.directory("/dev");
    const int error = files.makeCharDevice("/dev/aac2", 250, 2);
    // Making device nodes needs a privilege the test may lack, so EPERM skips the test rather than
    // failing it.
    if (error == EPERM)
        GTEST_SKIP() << "no permission to make device nodes here";
    ASSERT_EQ(0, error);
    Platform::FileStatus status;
    ASSERT_EQ(0, files.lstat("/dev/aac2", status));
    EXPECT_EQ(Platform::FileStatus::CharDevice, status.type);
    // lstat reports back the major and minor numbers that the node was made with.
    EXPECT_EQ(250u, status.major);
    EXPECT_EQ(2u, status.minor);
}

// Every answer of the fixture's paths, through the calls that resolve them.
std::string answers(Platform::RootedFileSystem& files)
{
    // These paths resolve, climb out, loop, run through a file or a missing folder, and end in a
    // link both with and without a trailing slash.
    static const char* const paths[] = {
        "/sys/bus/pci/devices/0000:05:00.0", "/sys/bus/pci/devices/0000:05:00.0/host3/..",
        "/sys/bus/pci/drivers/qvra/0000:05:00.0/vendor", "/sys/bus/pci/devices/0000:05:00.0/driver",
        "/sys/bus/pci/devices/0000:05:00.0/driver/", "/sys/bus/pci/devices/0000:05:00.0/vendor/",
        "//sys/./bus/../bus/pci", "/", "/sys/escape/up", "/sys/escape/up/passwd", "/sys/escape/absolute/pci0000:00",
        "/..", "/../../etc/passwd", "/sys/loop/a", "/sys/loop/a/b", "/sys/missing", "/sys/missing/more", "/etc/text",
        "/etc/text/more", "/etc/text/.."};
    std::string text;
    for (const char* path : paths) {
        Platform::FileStatus status;
        std::string contents, target;
        std::vector<std::string> names;
        // Each path gives one line holding every result and out-value, so any difference between
        // two objects shows in a single string comparison.
        text += std::string(path) + ": " + files.realPath(path) + " " + std::to_string(files.lstat(path, status)) + " " +
                std::to_string(status.type) + " " + std::to_string(files.readFile(path, contents, 100)) + " " +
                contents + " " + std::to_string(files.readLink(path, target)) + " " + target + " " +
                std::to_string(files.listDirectory(path, names)) + " " + std::to_string(names.size()) + "\n";
    }
    return text;
}

// Folders kept from earlier lookups give every answer a fresh lookup gives, the second time too.
TEST_F(RootedTree, KeptLookupsAnswerAsFreshOnes)
{
    Platform::RootedFileSystem fresh(root.path());
    Platform::RootedFileSystem kept(root.path());
    kept.keepLookups();
    const std::string expected = answers(fresh);
    EXPECT_EQ(expected, answers(kept));
    // The second pass is served from folders kept during the first, and it must still match the
    // fresh answers.
    EXPECT_EQ(expected, answers(kept));
}

// The files of one folder reached through two links: a fresh lookup tests every component of
// each path, a kept one the folder's components once and then only each file.
TEST_F(RootedTree, KeptLookupsResolveEachFolderOnce)
{
    // The path crosses the absolute qvra link, the relative driver link and the absolute device
    // link again, so a fresh lookup resolves many components.
    const std::string folder = "/sys/bus/pci/drivers/qvra/0000:05:00.0/driver/0000:05:00.0";
    const unsigned FILES = 20;
    for (unsigned i = 0; i < FILES; ++i)
        root.file("/sys/devices/pci0000:00/0000:05:00.0/attribute" + std::to_string(i), "1\n");
    Platform::RootedFileSystem fresh(root.path());
    Platform::RootedFileSystem kept(root.path());
    kept.keepLookups();
    for (Platform::RootedFileSystem* files : {&fresh, &kept}) {
        for (unsigned i = 0; i < FILES; ++i) {
            std::string contents;
            ASSERT_EQ(0, files->readFile(folder + "/attribute" + std::to_string(i), contents, 10));
            EXPECT_EQ("1\n", contents);
        }
    }
    // Each fresh read costs the folder's lookups plus one for the file, so dividing by FILES and
    // taking away one leaves the folder's share. For example, 260 lookups over 20 files gives 13,
    // which leaves 12 for the folder. The kept object must then make 12 + 20 = 32.
    const unsigned long long folderLookups = fresh.systemLookups() / FILES - 1;
    // More than ten shows that the folder path really costs many lookups, so the saving of keeping
    // it is visible.
    EXPECT_GT(folderLookups, 10u);
    EXPECT_EQ(folderLookups + FILES, kept.systemLookups());
}

// A change through the file system, or one its owner reports, is seen at the next lookup.
TEST_F(RootedTree, KeptLookupsSeeTheTreesChanges)
{
    Platform::RootedFileSystem files(root.path());
    files.keepLookups();
    std::string contents;
    EXPECT_EQ(ENOENT, files.readFile("/sys/later/inside/file", contents, 10));
    // The file is made directly on the host, apart from the object, so forgetLookups is needed to
    // drop the kept missing folder before the next read.
    root.file("/sys/later/inside/file", "made\n");
    files.forgetLookups();
    EXPECT_EQ(0, files.readFile("/sys/later/inside/file", contents, 10));
    EXPECT_EQ("made\n", contents);

    // A link the program removes no longer leads anywhere.
    EXPECT_EQ(0, files.readFile("/sys/bus/pci/devices/0000:05:00.0/vendor", contents, 10));
    // An unlink through the object updates what it kept, with no forgetLookups call.
    ASSERT_EQ(0, files.unlink("/sys/bus/pci/devices/0000:05:00.0"));
    EXPECT_EQ(ENOENT, files.readFile("/sys/bus/pci/devices/0000:05:00.0/vendor", contents, 10));

    // A file the program makes where a folder was missing stands in the way of that folder.
    EXPECT_EQ(ENOENT, files.readFile("/etc/made/file", contents, 10));
    FILE* made = files.openStream("/etc/made", "w");
    ASSERT_NE(nullptr, made);
    std::fclose(made);
    // The file now made at /etc/made gives ENOTDIR, where the kept lookup had found that folder
    // missing.
    EXPECT_EQ(ENOTDIR, files.readFile("/etc/made/file", contents, 10));
}

TEST(RootedFileSystemTest, TheSystemRootIsTheIdentity)
{
    Platform::RootedFileSystem files("/");
    // With "/" as the root, root() is empty and hostPath returns the path unchanged, .. steps
    // included.
    EXPECT_EQ("", files.root());
    std::string host;
    ASSERT_EQ(0, files.hostPath("/sys/../proc/self", true, host));
    EXPECT_EQ("/sys/../proc/self", host);
    EXPECT_EQ("/", files.realPath("/"));
}

} // namespace
