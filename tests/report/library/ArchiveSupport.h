/*
 * Helpers over the Zip* wrappers and zlib. readMembers and writeMembers move a whole archive to
 * and from a list of name and byte pairs, so a test can read an archive, change members and write
 * it back. checksumLine builds the expected checksum line for a member, and toolInstalled and run
 * call the shell with its output discarded.
 */
#pragma once

// Reading and rewriting ZIP archives in tests, and running the system's archive tools on them
// when they are installed.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "common/ZipArchive.h"

namespace LibraryTest {

// A vector of pairs keeps archive order and allows repeated names, which a map would not.
typedef std::vector<std::pair<std::string, std::string> > Members;

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every member with its bytes, in archive order; empty when the file is no archive.
inline Members readMembers(const std::string& path)
{
    Members members;
    unzFile reader = ZipOpenReader(path.c_str());
    // A null reader means the file could not be opened as an archive, and the empty list is how
    // callers see that.
    if (!reader)
        return members;
    Common::list<std::string> names;
    ZipListMembers(reader, names);
    for (Common::list<std::string>::iterator name = names.begin(); name != names.end(); ++name) {
        unsigned long size = 0;
        ZipMemberSize(reader, name->c_str(), size);
        std::string bytes(size, '\0');
        Common::ByteRange range = {reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<unsigned>(size)};
        // Each string is sized from ZipMemberSize first; extraction is skipped for size zero,
        // leaving an empty member.
        if (size != 0)
            ZipExtractMember(reader, name->c_str(), range);
        members.push_back(std::make_pair(*name, bytes));
    }
    ZipCloseReader(reader);
    return members;
}

inline void writeMembers(const std::string& path, const Members& members)
{
    zipFile writer = ZipOpenWriter(path.c_str());
    for (const auto& member : members) {
        Common::ByteRange range = {reinterpret_cast<unsigned char*>(const_cast<char*>(member.second.data())),
                                   static_cast<unsigned>(member.second.size())};
        // Members are added in list order, so readMembers gives back the order written.
        ZipAddMember(writer, member.first.c_str(), nullptr, range);
    }
    ZipCloseWriter(writer);
}

inline std::vector<std::string> names(const Members& members)
{
    std::vector<std::string> list;
    for (const auto& member : members)
        list.push_back(member.first);
    return list;
}

// The checksum member's line of a member, computed here with zlib.
inline std::string checksumLine(const std::string& name, const std::string& bytes)
{
    // adler32(0, Z_NULL, 0) yields zlib's initial value, which the second call then runs over
    // every byte of the member.
    const uLong adler = adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                static_cast<uInt>(bytes.size()));
    char numbers[32];
    // Size and checksum become eight upper-case hex digits each, e.g. five bytes give ":00000005:"
    // followed by the checksum and ";\r\n"; the 21 characters fit the 32-byte buffer.
    std::snprintf(numbers, sizeof numbers, ":%08X:%08X;\r\n", static_cast<unsigned>(bytes.size()),
                  static_cast<unsigned>(adler));
    return name + numbers;
}

inline bool toolInstalled(const std::string& tool)
{
    // "command -v" exits with 0 only when the shell finds the tool.
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline int run(const std::string& command)
{
    // Gives back the raw std::system status, not a decoded exit code.
    return std::system((command + " >/dev/null 2>&1").c_str());
}

} // namespace LibraryTest
