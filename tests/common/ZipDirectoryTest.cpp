#include "common/ZipDirectory.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PatternBytes.h"
#include "common/ZipArchive.h"
#include "tests/common/TempDirectory.h"

namespace {

struct Member {
    std::string name;
    std::string bytes;
};

Common::ByteRange RangeOf(const std::string& bytes)
{
    return Common::ByteRange{reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                             static_cast<unsigned>(bytes.size())};
}

std::string Image(const std::vector<Member>& members)
{
    Common::Compression::_ZipInMemoryFile file;
    zipFile writer = ZipOpenWriterInMemory(file);
    const time_t when = 1000000000;
    for (const Member& member : members)
        EXPECT_EQ(ZIP_OK, ZipAddMember(writer, member.name.c_str(), &when, RangeOf(member.bytes))) << member.name;
    EXPECT_EQ(ZIP_OK, ZipCloseWriter(writer));
    std::string image;
    file.copyImage(image);
    return image;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

// The bytes the index finds under the name, read whole through the reader; "absent" when it
// finds nothing.
std::string Lookup(const ZipMemberIndex& index, unzFile reader, const std::string& name)
{
    unsigned long size = 0;
    if (!index.locate(reader, name, size))
        return "absent";
    std::string bytes(size, '\0');
    if (unzOpenCurrentFile(reader) != UNZ_OK)
        return "unopened";
    const int got = unzReadCurrentFile(reader, &bytes[0], static_cast<unsigned>(bytes.size()));
    const int closed = unzCloseCurrentFile(reader);
    return got == static_cast<int>(size) && closed == UNZ_OK ? bytes : "unread";
}

const std::vector<Member>& Members()
{
    static const std::vector<Member> members = {
        {"KRUReport.txt", std::string(3000, 'k')},
        {std::string(300, 'n'), "a name longer than minizip's own buffers"},
        {"slot.1", PatternBytes(70000, 7)},
        {"empty", ""},
        {"dup", "first"},
        {"dup", "second"},
        {"report.checksum", "text"},
    };
    return members;
}

} // namespace

// The directory read from the file in one piece and the reader's own walk must agree: the same
// members, their sizes and bytes, the first of two with one name, whatever precedes the archive.
TEST(ZipDirectory, IndexFindsEveryMemberAsAWalkWould)
{
    TempDirectory dir;
    const std::string image = Image(Members());
    std::string wrongSignature = image;
    wrongSignature[image.find("PK\x01\x02") + 3] = 0x09; // the first entry: nothing is listed
    const struct {
        const char* what;
        std::string bytes;
        bool listed;
    } cases[] = {
        {"as written", image, true},
        {"behind a stub", std::string(1000, '\x7f') + image, true},
        {"first directory entry damaged", wrongSignature, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.path("archive.zip");
        WriteFile(path, c.bytes);
        unzFile reader = ZipOpenReader(path.c_str());
        ASSERT_NE(nullptr, reader);
        const ZipMemberIndex index(path.c_str(), reader);
        for (const Member& member : Members()) {
            const std::string expected = !c.listed ? "absent" : member.name == "dup" ? "first" : member.bytes;
            EXPECT_EQ(expected, Lookup(index, reader, member.name)) << member.name.substr(0, 20);
        }
        EXPECT_EQ("absent", Lookup(index, reader, "KRUReport"));
        EXPECT_EQ("absent", Lookup(index, reader, "KRUReport.txt "));
        EXPECT_EQ("absent", Lookup(index, reader, std::string(299, 'n')));
        ZipCloseReader(reader);
    }
}

// A directory whose end record promises more entries than it holds is walked by the reader:
// the members it lists before the gap are still found.
TEST(ZipDirectory, AShortDirectoryFallsBackToTheWalk)
{
    TempDirectory dir;
    const std::vector<Member> members = {{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}};
    std::string image = Image(members);
    const size_t second = image.find("PK\x01\x02", image.find("PK\x01\x02") + 4);
    // The second entry's signature broken: the one-piece read stops, the walk stops there too.
    image[second + 2] = 0x07;
    const std::string path = dir.path("archive.zip");
    WriteFile(path, image);
    unzFile reader = ZipOpenReader(path.c_str());
    ASSERT_NE(nullptr, reader);
    const ZipMemberIndex index(path.c_str(), reader);
    EXPECT_EQ("alpha", Lookup(index, reader, "a.txt"));
    EXPECT_EQ("absent", Lookup(index, reader, "b.txt"));
    EXPECT_EQ("absent", Lookup(index, reader, "c.txt"));
    ZipCloseReader(reader);
}

// The end record must be whole: a file that ends inside it is no archive, whatever its size.
TEST(ZipDirectory, EndRecordIsFoundOnlyWhole)
{
    TempDirectory dir;
    const std::string image = Image({{"a.txt", "alpha"}});
    const std::string empty = Image({});
    const struct {
        const char* what;
        std::string bytes;
        bool found;
        unsigned long entries;
    } cases[] = {
        {"whole", image, true, 1},
        {"with a comment", image.substr(0, image.size() - 2) + std::string("\x05\x00", 2) + "hello", true, 1},
        {"cut by 1", image.substr(0, image.size() - 1), false, 0},
        {"cut by 2", image.substr(0, image.size() - 2), false, 0},
        {"cut by 3", image.substr(0, image.size() - 3), false, 0},
        {"cut by 18", image.substr(0, image.size() - 18), false, 0},
        {"only the end record", empty, true, 0},
        {"three bytes", "PK\x05", false, 0},
        {"empty file", "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.path("archive.zip");
        WriteFile(path, c.bytes);
        ZipEndRecord record{99, 99, 99, 99};
        EXPECT_EQ(c.found, ZipReadEndRecord(path.c_str(), record));
        if (c.found) {
            EXPECT_EQ(c.entries, record.entries);
        }
    }
    EXPECT_EQ(22u, empty.size());
    ZipEndRecord record;
    EXPECT_FALSE(ZipReadEndRecord(dir.path("missing.zip").c_str(), record));
    EXPECT_FALSE(ZipReadEndRecord(dir.path("").c_str(), record)); // a directory
}
