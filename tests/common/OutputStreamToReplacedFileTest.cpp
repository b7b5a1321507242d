#include "common/OutputStreamToReplacedFile.h"

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TempDirectory.h"

namespace {

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

mode_t ModeOf(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

// Every mode the process could give a new file, as an administrator's shell might set it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(umask(mask)) {}
    ~ScopedUmask() { umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

// A writer that prepares its data leaves nothing in the folder until its first write.
TEST(OutputStreamToReplacedFile, TheTemporaryIsMadeByTheFirstWriteAndRenamedByCommit)
{
    TempDirectory folder;
    const std::string target = folder.path("report.zip");
    Common::OutputStreamToReplacedFile file(target);
    EXPECT_TRUE(Names(folder.path()).empty());
    file.write("PK", 2);
    const std::vector<std::string> during = Names(folder.path());
    ASSERT_EQ(1u, during.size());
    EXPECT_NE("report.zip", during[0]);
    EXPECT_EQ(0, file.commit());
    EXPECT_EQ(std::vector<std::string>{"report.zip"}, Names(folder.path()));
    EXPECT_EQ("PK", Read(target));
}

// Any name the folder allows can be written: the temporary's name does not grow with it.
TEST(OutputStreamToReplacedFile, TheLongestNamesAreWritten)
{
    TempDirectory folder;
    for (size_t length : {251u, 255u}) {
        const std::string target = folder.path(std::string(length, 'r'));
        Common::OutputStreamToReplacedFile file(target);
        file.write("data", 4);
        EXPECT_EQ(0, file.commit()) << length;
        EXPECT_EQ("data", Read(target)) << length;
    }
    Common::OutputStreamToReplacedFile tooLong(folder.path(std::string(256, 'r')));
    tooLong.write("data", 4);
    EXPECT_NE(0, tooLong.commit());
    EXPECT_EQ(2u, Names(folder.path()).size());
}

// Reports carry secrets: a new file is its owner's alone, and its owner can always read and
// write it, even where the file it replaces denied that.
TEST(OutputStreamToReplacedFile, NewFilesAreTheOwnersAloneToReadAndWrite)
{
    TempDirectory folder;
    ScopedUmask mask(022);
    const struct {
        const char* what;
        bool exists;
        mode_t before;
        mode_t after;
    } cases[] = {
        {"new", false, 0, 0600},        {"was 0644", true, 0644, 0600}, {"was 0666", true, 0666, 0600},
        {"was 0640", true, 0640, 0600}, {"was 0600", true, 0600, 0600}, {"was 0400", true, 0400, 0600},
        {"was 0200", true, 0200, 0600}, {"was 0000", true, 0000, 0600}, {"was 0066", true, 0066, 0600},
        {"was 0755", true, 0755, 0600},
    };
    for (const auto& c : cases) {
        const std::string target = folder.path("r.zip");
        std::filesystem::remove(target);
        if (c.exists) {
            Write(target, "old");
            ASSERT_EQ(0, chmod(target.c_str(), c.before));
        }
        Common::OutputStreamToReplacedFile file(target);
        file.write("new", 3);
        EXPECT_EQ(0, file.commit()) << c.what;
        EXPECT_EQ(c.after, ModeOf(target)) << c.what;
    }
}

// An interrupted or terminated run removes its temporary and still ends by the signal.
TEST(OutputStreamToReplacedFileDeathTest, SignalsRemoveTheTemporary)
{
    for (int signal : {SIGINT, SIGTERM}) {
        TempDirectory folder;
        const std::string target = folder.path("logs.zip");
        Write(target, "old");
        EXPECT_EXIT(
            {
                Common::OutputStreamToReplacedFile file(target);
                file.write("partial", 7);
                raise(signal);
            },
            testing::KilledBySignal(signal), "")
            << strsignal(signal);
        EXPECT_EQ(std::vector<std::string>{"logs.zip"}, Names(folder.path())) << strsignal(signal);
        EXPECT_EQ("old", Read(target));
    }
}
