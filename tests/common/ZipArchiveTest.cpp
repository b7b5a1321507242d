/*
 * Exercises the zip helpers end to end. Archives are written with ZipOpenWriterInMemory or
 * ZipOpenWriter, ZipAddMember and ZipCloseWriter, then read back through ZipOpenReaderInMemory or
 * ZipOpenReader with ZipListMembers, ZipMemberSize and ZipExtractMember. Most tests build one
 * image with BuildImage, load it into a fresh _ZipInMemoryFile with Load or write it to disk, and
 * compare what the readers answer with the source members. Damage tests alter single bytes, fields
 * or lengths of that image and require a reader to refuse to open, report an error, or return
 * exactly the original bytes. One test also hands the archive to the external unzip and python3
 * tools when they are installed.
 */
#include "common/ZipArchive.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PatternBytes.h"
#include "RecordingStream.h"
#include "tests/common/TempDirectory.h"

using Common::ByteRange;
using Common::Compression::_ZipInMemoryFile;

namespace {

// One archive entry: the name it is stored under and its exact uncompressed bytes, which may
// contain NUL bytes.
struct Member
{
    std::string name;
    std::string bytes;
};

// Numbers every line so no two are equal, each ending in CR LF; a line is 30 bytes for one-digit
// numbers up to 33 for four digits, so Text(8000) yields about 263,000 bytes of repetitive text.
std::string Text(size_t lines)
{
    std::string text;
    for (size_t i = 0; i < lines; ++i)
        text += "line " + std::to_string(i) + ": controller status OK\r\n";
    return text;
}

// Built once, on first use, and shared read-only by several tests; its binary member has embedded
// NULs before 70000 pattern bytes, and one member is empty.
const std::vector<Member>& SampleMembers()
{
    static const std::vector<Member> members = {
        {"KRUReport.txt", Text(8000)},      // several times the first 4096-byte image
        {"logs/serial_log_slot_1.txt", "serial\n"},
        {"empty.bin", ""},
        {"binary.bin", std::string("\0\x01\xff\0PK\x03\x04", 8) + PatternBytes(70000, 5)},
        {"report.checksum", "0000001c 1a2b3c4d KRUReport.txt\n"},
    };
    return members;
}

// Views the string's own storage without copying; the const_cast only satisfies ByteRange's
// non-const pointer, and the size is narrowed to unsigned, so the string must outlive the range.
ByteRange RangeOf(const std::string& bytes)
{
    return ByteRange{reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                     static_cast<unsigned>(bytes.size())};
}

// 2001-09-09 01:46:40 UTC; odd seconds check the DOS two-second rounding.
const time_t kWhen = 1000000001;

// Every member gets the same timestamp kWhen. A failed ASSERT_EQ here returns only from this
// helper, and its message names the member that was refused.
void AddMembers(zipFile writer, const std::vector<Member>& members)
{
    for (const Member& m : members)
        ASSERT_EQ(ZipAddMember(writer, m.name.c_str(), &kWhen, RangeOf(m.bytes)), ZIP_OK) << m.name;
}

// EXPECT is used rather than ASSERT because gtest's fatal assertions need a void function. Closing
// the writer must also close the in-memory file before its image is copied out.
std::string BuildImage(const std::vector<Member>& members)
{
    _ZipInMemoryFile file;
    zipFile writer = ZipOpenWriterInMemory(file);
    EXPECT_NE(writer, nullptr);
    EXPECT_TRUE(file.isOpen());
    AddMembers(writer, members);
    EXPECT_EQ(ZipCloseWriter(writer), ZIP_OK);
    EXPECT_FALSE(file.isOpen());
    std::string image;
    file.copyImage(image);
    return image;
}

// Puts arbitrary bytes into a file, as a writer would have left them.
void Load(_ZipInMemoryFile& file, const std::string& bytes)
{
    // Drives the file's own I/O table as a writer would: one create-mode open, one write of all
    // the bytes, then a close, which keeps the image in the file for later readers.
    zlib_filefunc_def* t = file.getFileFunctions();
    voidpf stream = t->zopen_file(t->opaque, "", ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(t->zwrite_file(t->opaque, stream, bytes.data(), bytes.size()), bytes.size());
    t->zclose_file(t->opaque, stream);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), bytes.size());
    ASSERT_TRUE(out.good());
}

// Asks the shell whether the tool is on PATH; command -v exits 0 only when it finds it, and all
// its output is discarded.
bool HaveTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Collects all of the command's standard output; status is pclose's result, 0 for a command that
// exited with 0, or -1 when the pipe could not be started.
std::string Capture(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    status = ::pclose(pipe);
    return output;
}

// Formats kWhen in local time the way the Python check prints date_time, with seconds rounded down
// to even because DOS timestamps hold two-second steps; e.g. a local time ending in :41 is
// expected as :40.
std::string ExpectedStamp()
{
    struct tm local;
    localtime_r(&kWhen, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec / 2 * 2);
    return text;
}

// Returns what ZipListMembers left in the list, with its return code in rc. The stale seed entry
// means a caller that checks the count also shows the listing replaced the old contents instead of
// appending to them.
std::vector<std::string> Names(unzFile reader, int& rc)
{
    Common::list<std::string> names;
    names.push_back("stale entry");
    rc = ZipListMembers(reader, names);
    return std::vector<std::string>(names.begin(), names.end());
}

// The member's bytes, or the extraction error.
struct Extracted
{
    int rc;
    std::string bytes;
};

// The buffer is exactly length bytes prefilled with 'Z', so bytes the extraction did not write
// stay visible; e.g. a 4-byte buffer for an absent member comes back as "ZZZZ".
Extracted Extract(unzFile reader, const std::string& name, size_t length)
{
    Extracted out{0, std::string(length, '\x5a')};
    out.rc = ZipExtractMember(reader, name.c_str(), RangeOf(out.bytes));
    return out;
}

// Extracts every member that can be found; an extraction must either fail or
// give the original bytes. Returns the number of failures.
size_t ExtractionErrors(unzFile reader, const std::vector<Member>& members)
{
    int rc = 0;
    // Walks the whole listing first and ignores its result, so the lookups below run on a reader
    // whose directory walk may have stopped at damage.
    Names(reader, rc);
    size_t errors = 0;
    for (const Member& m : members) {
        unsigned long size = 0;
        // Skips members the damaged directory no longer finds and claimed sizes above 1u << 20 =
        // 1048576 bytes, so a corrupted size field never leads to a huge buffer; the largest
        // member here is about 263,000 bytes.
        if (!ZipMemberSize(reader, m.name.c_str(), size) || size > (1u << 20))
            continue;
        const Extracted got = Extract(reader, m.name, size);
        // An extraction that claims success must give back the member's exact bytes; any other
        // return code counts as a detected error.
        if (got.rc == UNZ_OK)
            EXPECT_EQ(got.bytes, m.bytes) << m.name;
        else
            ++errors;
    }
    return errors;
}

// Takes the archive path and a directory holding each member's expected bytes in a file named by
// its position, 0, 1, 2 and on. It prints a line only if testzip finds a CRC failure, then per
// member its name, length, whether the bytes match, its stored date and time, and its compression
// method.
const char* kPythonCheck = R"(
import os, sys, zipfile
archive, expected = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive) as z:
    bad = z.testzip()
    if bad is not None:
        print('CRC failure', bad)
    for info in z.infolist():
        data = z.read(info.filename)
        with open(os.path.join(expected, str(z.infolist().index(info))), 'rb') as f:
            same = f.read() == data
        print(info.filename, len(data), 'same' if same else 'DIFFERENT',
              '%04d-%02d-%02d %02d:%02d:%02d' % info.date_time, info.compress_type)
)";

} // namespace

TEST(ZipArchive, InMemoryArchivePassesUnzipAndPython)
{
    // The test is skipped only when both tools are missing; whichever is present is checked on its
    // own.
    const bool haveUnzip = HaveTool("unzip"), havePython = HaveTool("python3");
    if (!haveUnzip && !havePython)
        GTEST_SKIP() << "neither unzip nor python3 is installed";

    TempDirectory dir;
    const auto& members = SampleMembers();
    _ZipInMemoryFile file;
    zipFile writer = ZipOpenWriterInMemory(file);
    ASSERT_NE(writer, nullptr);
    AddMembers(writer, members);
    ASSERT_TRUE(file.isOpen());
    ASSERT_EQ(ZipCloseWriter(writer), ZIP_OK);

    // The archive leaves memory in one write, as the report file does.
    RecordingStream out;
    // Streaming the file writes its image; the single recorded write is the exact byte sequence
    // saved to disk.
    out << file;
    ASSERT_EQ(out.m_writes.size(), 1u);
    const std::string archive = dir.path("report.zip");
    WriteFile(archive, out.m_writes[0]);

    int status = 0;
    if (haveUnzip) {
        // unzip -t checks every member's CRC without extracting; its combined output is kept for
        // the failure message.
        const std::string log = Capture("unzip -t '" + archive + "' 2>&1", status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_NE(log.find("No errors detected"), std::string::npos) << log;
    }
    if (havePython) {
        std::string expected;
        // Member i's bytes go to a file named i, matching the script's lookup by position in
        // infolist; each expected line ends in compression method 8, deflate, so every member, the
        // empty one included, must be stored deflated.
        for (size_t i = 0; i < members.size(); ++i) {
            WriteFile(dir.path(std::to_string(i)), members[i].bytes);
            expected += members[i].name + " " + std::to_string(members[i].bytes.size()) + " same " +
                        ExpectedStamp() + " 8\n";
        }
        WriteFile(dir.path("check.py"), kPythonCheck);
        const std::string log =
            Capture("python3 '" + dir.path("check.py") + "' '" + archive + "' '" + dir.path() + "' 2>&1", status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_EQ(log, expected);
    }
}

TEST(ZipArchive, ReadsBackMemberByMember)
{
    TempDirectory dir;
    const auto& members = SampleMembers();
    const std::string image = BuildImage(members);

    // The same image through both readers: from memory and from disk.
    _ZipInMemoryFile file;
    Load(file, image);
    const std::string path = dir.path("archive.zip");
    WriteFile(path, image);
    // Each reader must list the members in the order they were written and give back every size
    // and byte sequence exactly.
    for (unzFile reader : {ZipOpenReaderInMemory(file), ZipOpenReader(path.c_str())}) {
        ASSERT_NE(reader, nullptr);
        int rc = 0;
        const std::vector<std::string> names = Names(reader, rc);
        // A complete listing ends with UNZ_END_OF_LIST_OF_FILE rather than UNZ_OK.
        EXPECT_EQ(rc, UNZ_END_OF_LIST_OF_FILE);
        ASSERT_EQ(names.size(), members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            SCOPED_TRACE(members[i].name);
            EXPECT_EQ(names[i], members[i].name);
            // Seeded with a wrong value so the size check also shows that ZipMemberSize wrote the
            // result.
            unsigned long size = 12345;
            ASSERT_TRUE(ZipMemberSize(reader, members[i].name.c_str(), size));
            ASSERT_EQ(size, members[i].bytes.size());
            const Extracted got = Extract(reader, members[i].name, size);
            EXPECT_EQ(got.rc, UNZ_OK);
            EXPECT_EQ(got.bytes, members[i].bytes);
        }
        ZipCloseReader(reader);
    }
}

TEST(ZipArchive, DiskWriterMatchesInMemoryWriter)
{
    TempDirectory dir;
    const std::string path = dir.path("disk.zip");
    zipFile writer = ZipOpenWriter(path.c_str());
    ASSERT_NE(writer, nullptr);
    AddMembers(writer, SampleMembers());
    ASSERT_EQ(ZipCloseWriter(writer), ZIP_OK);

    std::ifstream in(path, std::ios::binary);
    std::stringstream disk;
    disk << in.rdbuf();
    // Both writers got the same members and the same kWhen, so the file on disk must match the
    // in-memory image byte for byte.
    EXPECT_EQ(disk.str(), BuildImage(SampleMembers()));
    // Opening a writer fails when the parent directory does not exist.
    EXPECT_EQ(ZipOpenWriter(dir.path("no/such/dir.zip").c_str()), nullptr);
}

TEST(ZipArchive, MembersCarryTheGivenLocalTime)
{
    const std::string image = BuildImage({{"a", "1"}, {"b", "2"}});
    _ZipInMemoryFile file;
    Load(file, image);
    unzFile reader = ZipOpenReaderInMemory(file);
    ASSERT_NE(reader, nullptr);
    struct tm local;
    // The expected fields come from localtime_r, so the stored stamp must be local time, not UTC.
    localtime_r(&kWhen, &local);

    unz_file_info first, second;
    ASSERT_EQ(unzLocateFile(reader, "a", 0), UNZ_OK);
    ASSERT_EQ(unzGetCurrentFileInfo(reader, &first, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    ASSERT_EQ(unzLocateFile(reader, "b", 0), UNZ_OK);
    ASSERT_EQ(unzGetCurrentFileInfo(reader, &second, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    // Members added with the same time carry the same DOS date.
    EXPECT_EQ(first.dosDate, second.dosDate);
    EXPECT_EQ(first.tmu_date.tm_year, static_cast<uInt>(local.tm_year + 1900));
    // tm_mon stays zero-based in tmu_date, as in struct tm, while tm_year is the full year.
    EXPECT_EQ(first.tmu_date.tm_mon, static_cast<uInt>(local.tm_mon));
    EXPECT_EQ(first.tmu_date.tm_mday, static_cast<uInt>(local.tm_mday));
    EXPECT_EQ(first.tmu_date.tm_hour, static_cast<uInt>(local.tm_hour));
    EXPECT_EQ(first.tmu_date.tm_min, static_cast<uInt>(local.tm_min));
    EXPECT_EQ(first.tmu_date.tm_sec, static_cast<uInt>(local.tm_sec / 2 * 2));
    ZipCloseReader(reader);
}

TEST(ZipArchive, AbsentMembersAndNullHandles)
{
    _ZipInMemoryFile file;
    Load(file, BuildImage({{"Present.txt", "here"}}));
    unzFile reader = ZipOpenReaderInMemory(file);
    ASSERT_NE(reader, nullptr);

    // Lookups match whole names exactly, case included: a different case, a prefix, an unrelated
    // name and the empty name all miss.
    for (const char* name : {"present.txt", "Present", "absent", ""}) {
        SCOPED_TRACE(name);
        unsigned long size = 77;
        EXPECT_FALSE(ZipMemberSize(reader, name, size));
        const Extracted got = Extract(reader, name, 4);
        EXPECT_EQ(got.rc, UNZ_END_OF_LIST_OF_FILE);
        EXPECT_EQ(got.bytes, "ZZZZ"); // untouched
    }
    unsigned long size = 0;
    // Null arguments are refused with false or a PARAMERROR code, and ZipCloseReader accepts a
    // null reader.
    EXPECT_FALSE(ZipMemberSize(reader, nullptr, size));
    EXPECT_FALSE(ZipMemberSize(nullptr, "Present.txt", size));
    EXPECT_EQ(Extract(nullptr, "Present.txt", 4).rc, UNZ_PARAMERROR);
    EXPECT_EQ(ZipExtractMember(reader, "Present.txt", ByteRange{nullptr, 4}), UNZ_PARAMERROR);
    Common::list<std::string> names;
    EXPECT_EQ(ZipListMembers(nullptr, names), UNZ_PARAMERROR);
    EXPECT_EQ(ZipAddMember(nullptr, "x", nullptr, ByteRange{nullptr, 0}), ZIP_PARAMERROR);
    EXPECT_EQ(ZipCloseWriter(nullptr), ZIP_PARAMERROR);
    ZipCloseReader(nullptr);
    ZipCloseReader(reader);

    // A file that was never written has no image, so no reader opens on it.
    _ZipInMemoryFile never;
    EXPECT_EQ(ZipOpenReaderInMemory(never), nullptr);
}

TEST(ZipArchive, PartialBufferIsStillChecked)
{
    const std::string content = Text(500);
    std::string image = BuildImage({{"m", content}});
    _ZipInMemoryFile file;
    Load(file, image);
    unzFile reader = ZipOpenReaderInMemory(file);
    ASSERT_NE(reader, nullptr);

    // A buffer shorter than the member receives just its first bytes and still gets UNZ_OK.
    Extracted head = Extract(reader, "m", 10);
    EXPECT_EQ(head.rc, UNZ_OK);
    EXPECT_EQ(head.bytes, content.substr(0, 10));
    // A longer buffer receives the whole member; its last three bytes keep their 'Z' fill.
    Extracted longer = Extract(reader, "m", content.size() + 3);
    EXPECT_EQ(longer.rc, UNZ_OK);
    EXPECT_EQ(longer.bytes, content + "ZZZ");
    ZipCloseReader(reader);
}

TEST(ZipArchive, CrcMismatchIsReported)
{
    const std::string content = Text(50);
    std::string image = BuildImage({{"m", content}});
    // Same wrong CRC in the local header and the central directory, so only the
    // check of the decompressed bytes can notice.
    const size_t central = image.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // The image starts with the first local header, whose CRC-32 field is at offset 14; the
    // central entry's copy is at offset 16. Flipping the lowest bit in both keeps them consistent
    // with each other.
    image[14] ^= 0x01;
    image[central + 16] ^= 0x01;

    _ZipInMemoryFile file;
    Load(file, image);
    unzFile reader = ZipOpenReaderInMemory(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Extract(reader, "m", content.size()).rc, UNZ_CRCERROR);
    // A short buffer does not skip the check: the 5-byte extraction reports the mismatch too.
    EXPECT_EQ(Extract(reader, "m", 5).rc, UNZ_CRCERROR);
    ZipCloseReader(reader);
}

TEST(ZipArchive, ListedNamesAreTerminatedAndBounded)
{
    // 1023 bytes is the longest name the listing keeps whole; the 1500-byte name comes back cut to
    // its first 1023 bytes.
    const std::string longest(1023, 'n'), tooLong(1500, 'o');
    _ZipInMemoryFile file;
    Load(file, BuildImage({{longest, "a"}, {tooLong, "b"}, {"short", "c"}}));
    unzFile reader = ZipOpenReaderInMemory(file);
    ASSERT_NE(reader, nullptr);
    int rc = 0;
    const std::vector<std::string> names = Names(reader, rc);
    EXPECT_EQ(rc, UNZ_END_OF_LIST_OF_FILE);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], longest);
    EXPECT_EQ(names[1], tooLong.substr(0, 1023));
    EXPECT_EQ(names[2], "short");

    unsigned long size = 0;
    EXPECT_FALSE(ZipMemberSize(reader, longest.c_str(), size)); // minizip looks up names below 256 bytes
    EXPECT_TRUE(ZipMemberSize(reader, "short", size));
    ZipCloseReader(reader);
}

// Every truncation is refused at open; after any single damaged byte, an
// extraction either reports an error or yields exactly the original bytes.
TEST(ZipArchive, DamagedImagesAreRejectedCleanly)
{
    const std::vector<Member> members = {{"first.txt", Text(20)}, {"second.bin", PatternBytes(300, 9)}};
    const std::string image = BuildImage(members);

    // Every prefix of the image, from empty to one byte short, must be refused at open; cut 0
    // leaves the file never written.
    for (size_t cut = 0; cut < image.size(); ++cut) {
        _ZipInMemoryFile file;
        if (cut > 0)
            Load(file, image.substr(0, cut));
        EXPECT_EQ(ZipOpenReaderInMemory(file), nullptr) << "cut at " << cut;
    }

    size_t rejected = 0;
    for (size_t at = 0; at < image.size(); ++at) {
        // Each byte is damaged three ways: lowest bit, highest bit and all bits.
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " ^ " << int(flip));
            std::string damaged = image;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            _ZipInMemoryFile file;
            Load(file, damaged);
            unzFile reader = ZipOpenReaderInMemory(file);
            if (!reader) {
                ++rejected;
                continue;
            }
            // An image that still opens adds one to the count for each member whose extraction
            // fails.
            rejected += ExtractionErrors(reader, members);
            ZipCloseReader(reader);
        }
    }
    // There are three trials per byte, so more than image.size() detections means over a third of
    // all trials were noticed.
    EXPECT_GT(rejected, image.size()); // most damage is noticed, not only tolerated
}

namespace {

// Stores value low byte first, as ZIP fields are little-endian; e.g. 0xfff0 becomes bytes 0xf0
// then 0xff.
void PutLittleEndian16(std::string& image, size_t at, unsigned value)
{
    image[at] = static_cast<char>(value & 0xff);
    image[at + 1] = static_cast<char>(value >> 8);
}

// What a reader answers for one member: whether it is found, and the extraction.
struct Answer
{
    bool found;
    unsigned long size;
    Extracted extracted;
};

// Extracts into a buffer of the member's true size even when the lookup fails, so untouched 'Z'
// bytes are compared too.
Answer Ask(unzFile reader, const Member& member)
{
    Answer answer{false, 0, {0, ""}};
    answer.found = ZipMemberSize(reader, member.name.c_str(), answer.size);
    answer.extracted = Extract(reader, member.name, member.bytes.size());
    return answer;
}

} // namespace

// A member list that stops at a damaged entry must not change what later lookups
// on the same reader answer: the same as on a fresh reader, for every member.
TEST(ZipArchive, LookupsAfterAFailedListAnswerAsAFreshReader)
{
    const std::vector<Member> members = {{"a.txt", Text(30)}, {"b.bin", PatternBytes(500, 3)}, {"c.txt", "c"}};
    const std::string image = BuildImage(members);
    // The last central entry, the third member's, and the end-of-central-directory record, each
    // found by searching from the back for its signature.
    const size_t third = image.rfind("PK\x01\x02");
    const size_t end = image.rfind("PK\x05\x06");
    ASSERT_NE(third, std::string::npos);
    ASSERT_NE(end, std::string::npos);

    struct Damage { const char* what; size_t at; unsigned value; };
    // Offset 30 of a central entry is its extra-field length, and 0xfff0 makes that entry reach
    // past the directory; offsets 8 and 10 of the end record are the entry count on this disk and
    // the total.
    const Damage damages[] = {
        {"extra field of the last entry past the directory", third + 30, 0xfff0},
        {"end record counts no entry", end + 8, 0},
        {"end record counts too many entries", end + 8, 9},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string damaged = image;
        PutLittleEndian16(damaged, damage.at, damage.value);
        if (damage.at == end + 8)
            PutLittleEndian16(damaged, end + 10, damage.value); // both counts, or the open refuses it
        _ZipInMemoryFile file;
        Load(file, damaged);
        for (const Member& member : members) {
            SCOPED_TRACE(member.name);
            // A fresh reader per member gives the reference answer; a second reader lists first,
            // then answers the same question.
            unzFile fresh = ZipOpenReaderInMemory(file);
            ASSERT_NE(fresh, nullptr);
            const Answer expected = Ask(fresh, member);
            ZipCloseReader(fresh);

            unzFile listed = ZipOpenReaderInMemory(file);
            ASSERT_NE(listed, nullptr);
            int rc = 0;
            Names(listed, rc);
            EXPECT_NE(rc, UNZ_END_OF_LIST_OF_FILE); // the walk did stop at the damage
            const Answer answer = Ask(listed, member);
            ZipCloseReader(listed);

            EXPECT_EQ(answer.found, expected.found);
            EXPECT_EQ(answer.size, expected.size);
            EXPECT_EQ(answer.extracted.rc, expected.extracted.rc);
            EXPECT_EQ(answer.extracted.bytes, expected.extracted.bytes);
            if (member.name == "a.txt") { // before the damage: always there
                EXPECT_TRUE(answer.found);
                EXPECT_EQ(answer.extracted.rc, UNZ_OK);
                EXPECT_EQ(answer.extracted.bytes, member.bytes);
            }
        }
    }
}

// An archive cut anywhere in its end record is no archive; damage elsewhere may open, but
// never hands out unchecked member bytes.
TEST(ZipArchive, DamagedFilesOnDiskAreRejected)
{
    TempDirectory dir;
    const auto& members = SampleMembers();
    const std::string image = BuildImage(members);
    std::string damagedMember = image;
    damagedMember[image.size() / 3] ^= 0x20;
    // Without a comment the end record is the archive's last 22 bytes, so tail cuts of 1 to 22
    // bytes each remove part or all of it.
    const struct { const char* name; std::string bytes; bool opens; size_t errors; } cases[] = {
        {"truncated.zip", image.substr(0, image.size() / 2), false, 0},
        {"garbage.zip", PatternBytes(5000, 1), false, 0},
        {"empty.zip", "", false, 0},
        {"tail-cut-1.zip", image.substr(0, image.size() - 1), false, 0},
        {"tail-cut-2.zip", image.substr(0, image.size() - 2), false, 0},
        {"tail-cut-3.zip", image.substr(0, image.size() - 3), false, 0},
        {"tail-cut-21.zip", image.substr(0, image.size() - 21), false, 0},
        {"tail-cut-22.zip", image.substr(0, image.size() - 22), false, 0},
        {"damaged-member.zip", damagedMember, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path(c.name);
        WriteFile(path, c.bytes);
        unzFile reader = ZipOpenReader(path.c_str());
        EXPECT_EQ(reader != nullptr, c.opens);
        if (reader) {
            EXPECT_EQ(ExtractionErrors(reader, members), c.errors);
            ZipCloseReader(reader);
        }
    }
    // A path that does not exist yields no reader.
    EXPECT_EQ(ZipOpenReader(dir.path("missing.zip").c_str()), nullptr);
}
