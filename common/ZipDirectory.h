#pragma once

#include <string>
#include <vector>

#include <minizip/unzip.h>

// What a ZIP archive's end record and central directory say, read from the file directly.

// The end-of-central-directory record, found as ZIP readers find it: the last one in the
// file's final 64 KiB and 22 bytes.
struct ZipEndRecord {
    unsigned long entries;
    unsigned long directorySize;
    unsigned long directoryOffset;
    unsigned long long recordOffset; // where the record itself starts in the file
};

// False when the file cannot be read, holds no end record, or ends inside it: an archive cut
// at its end is no archive, though minizip alone would open one cut by a few bytes.
bool ZipReadEndRecord(const char* path, ZipEndRecord& record);

// Every member's place in the central directory by exact name, so that each lookup costs no
// walk of its own. Of two members with one name the first is found, as a walk finds it; a
// damaged entry ends the list, and the members after it are not found.
class ZipMemberIndex {
public:
    // The reader is minizip's on the same file. The directory is read from the file in one
    // piece; an archive with the 64-bit extension, or one whose directory is not as its end
    // record says, is listed by walking the reader instead.
    ZipMemberIndex(const char* path, unzFile reader);

    // Makes the named member the reader's current one, with its uncompressed size; false when
    // the archive has no such member.
    bool locate(unzFile reader, const std::string& name, unsigned long& size) const;

private:
    struct Entry {
        size_t nameStart; // in m_names
        size_t nameLength;
        unz64_file_pos position;
        unsigned long size;
    };

    bool readDirectory(const char* path);
    void walk(unzFile reader);
    void add(const char* name, size_t length, const unz64_file_pos& position, unsigned long size);
    // Orders the entries by name, those of one name in archive order.
    void sort();

    // Every name one after the other: one allocation for the lot.
    std::string m_names;
    std::vector<Entry> m_entries;
};
