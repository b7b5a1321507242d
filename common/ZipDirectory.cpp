/*
 * Reads a zip file's end record and central directory directly to build a name-sorted index of
 * members. Each entry holds the position minizip needs to jump to the member and its uncompressed
 * size. ZipMemberIndex tries readDirectory first and walks the entries through minizip when that
 * fails. Either way the entries are then sorted, so locate can binary-search a name and move the
 * reader straight to the member.
 */
#include "common/ZipDirectory.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const size_t kEndRecordBytes = 22;
const size_t kLongestComment = 0xFFFF;
const char kEndSignature[] = "PK\x05\x06";
const size_t kEntryBytes = 46;
const char kEntrySignature[] = "PK\x01\x02";

// Member names are at most 65535 bytes: the field that holds their length has 16 bits.
const unsigned long kLongestName = 0xFFFF;
// Fields of this value defer to the 64-bit extension.
const unsigned long kWide16 = 0xFFFF;
const unsigned long kWide32 = 0xFFFFFFFF;

unsigned long LittleEndian(const unsigned char* bytes, int count)
{
    unsigned long value = 0;
    // Least significant byte first: {0x34, 0x12} with count 2 gives 0x1234.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Byte order, as memcmp compares.
bool NameLess(const char* a, size_t aLength, const char* b, size_t bLength)
{
    const int order = std::memcmp(a, b, std::min(aLength, bLength));
    // On a common prefix the shorter name sorts first: "ab" before "abc".
    return order < 0 || (order == 0 && aLength < bLength);
}

bool ReadAt(std::FILE* file, unsigned long long offset, std::vector<unsigned char>& bytes)
{
    const ssize_t got = pread(fileno(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    return got >= 0 && static_cast<size_t>(got) == bytes.size();
}

bool FindEndRecord(std::FILE* file, ZipEndRecord& record)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return false;
    const off_t size = ftello(file);
    if (size < 4)
        return false;
    // The record is 22 bytes and its comment at most 65535, so its signature must lie within this
    // tail.
    std::vector<unsigned char> tail(std::min<size_t>(static_cast<size_t>(size), kEndRecordBytes + kLongestComment));
    const unsigned long long tailStart = static_cast<unsigned long long>(size) - tail.size();
    if (!ReadAt(file, tailStart, tail))
        return false;
    // Scanning backward, the last signature in the file wins.
    for (size_t at = tail.size() - 4;; --at) {
        if (std::memcmp(&tail[at], kEndSignature, 4) == 0) {
            // A signature too close to the end to hold a whole record ends the search rather than
            // trying an earlier one.
            if (tail.size() - at < kEndRecordBytes)
                return false;
            record.entries = LittleEndian(&tail[at + 10], 2);
            record.directorySize = LittleEndian(&tail[at + 12], 4);
            record.directoryOffset = LittleEndian(&tail[at + 16], 4);
            record.recordOffset = tailStart + at;
            return true;
        }
        if (at == 0)
            return false;
    }
}

} // namespace

bool ZipReadEndRecord(const char* path, ZipEndRecord& record)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    const bool found = FindEndRecord(file, record);
    std::fclose(file);
    return found;
}

ZipMemberIndex::ZipMemberIndex(const char* path, unzFile reader)
{
    if (reader && !readDirectory(path))
        walk(reader);
    sort();
}

void ZipMemberIndex::add(const char* name, size_t length, const unz64_file_pos& position, unsigned long size)
{
    // Names are concatenated into one string and entries keep offsets, which stay valid when the
    // string reallocates.
    m_entries.push_back(Entry{m_names.size(), length, position, size});
    m_names.append(name, length);
}

void ZipMemberIndex::sort()
{
    const char* names = m_names.data();
    // Stable, so members with equal names keep archive order and lower_bound finds the first of
    // them.
    std::stable_sort(m_entries.begin(), m_entries.end(), [names](const Entry& a, const Entry& b) {
        return NameLess(names + a.nameStart, a.nameLength, names + b.nameStart, b.nameLength);
    });
}

// Places as minizip keeps them: an entry's offset counts from where the end record says the
// directory starts, whatever precedes the archive in the file.
bool ZipMemberIndex::readDirectory(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    ZipEndRecord end;
    // Fields at their maximum value defer to zip64 records, which are not read here; the directory
    // must also end at or before the record.
    bool read = FindEndRecord(file, end) && end.entries != kWide16 && end.directorySize != kWide32 &&
                end.directoryOffset != kWide32 && end.recordOffset >= end.directoryOffset + end.directorySize;
    std::vector<unsigned char> directory;
    if (read)
        directory.resize(end.directorySize);
    if (read) {
        // Bytes in front of the archive: a record at 1000 with a 300-byte directory recorded at
        // 600 gives 100, so the read starts at 700.
        const unsigned long long before = end.recordOffset - (end.directoryOffset + end.directorySize);
        read = ReadAt(file, before + end.directoryOffset, directory);
    }
    std::fclose(file);
    if (read) {
        // The reservation is capped by what the directory could hold at 46 bytes an entry, so a
        // bogus count reserves no more than that.
        m_entries.reserve(std::min<size_t>(end.entries, directory.size() / kEntryBytes));
        m_names.reserve(directory.size());
    }
    size_t at = 0;
    for (unsigned long entry = 0; read && entry < end.entries; ++entry) {
        const unsigned char* fields = directory.data() + at;
        read = directory.size() - at >= kEntryBytes && std::memcmp(fields, kEntrySignature, 4) == 0;
        if (!read)
            break;
        // Offsets 24, 28, 30 and 32 hold the uncompressed size and the name, extra field and
        // comment lengths.
        const unsigned long size = LittleEndian(fields + 24, 4);
        const size_t nameLength = LittleEndian(fields + 28, 2);
        const size_t entryLength = kEntryBytes + nameLength + LittleEndian(fields + 30, 2) + LittleEndian(fields + 32, 2);
        read = size != kWide32 && directory.size() - at >= entryLength;
        if (read)
            add(reinterpret_cast<const char*>(fields + kEntryBytes), nameLength, {end.directoryOffset + at, entry}, size);
        at += entryLength;
    }
    // A partly read directory is dropped whole, so the constructor falls back to minizip's walk.
    if (!read) {
        m_entries.clear();
        m_names.clear();
    }
    return read;
}

void ZipMemberIndex::walk(unzFile reader)
{
    if (unzGoToFirstFile(reader) != UNZ_OK)
        return;
    // One byte more than the longest possible name, so any name fits.
    std::vector<char> name(kLongestName + 1);
    unz_file_info64 info;
    unz64_file_pos place;
    do {
        if (unzGetCurrentFileInfo64(reader, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzGetFilePos64(reader, &place) != UNZ_OK)
            return;
        const size_t length = std::min<size_t>(info.size_filename, kLongestName);
        add(name.data(), length, place, static_cast<unsigned long>(info.uncompressed_size));
    } while (unzGoToNextFile(reader) == UNZ_OK);
}

bool ZipMemberIndex::locate(unzFile reader, const std::string& name, unsigned long& size) const
{
    const char* names = m_names.data();
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), name, [names](const Entry& entry, const std::string& wanted) {
        return NameLess(names + entry.nameStart, entry.nameLength, wanted.data(), wanted.size());
    });
    // lower_bound gives the first name not less than the one wanted; only an exact byte match of
    // equal length counts.
    if (!reader || found == m_entries.end() || found->nameLength != name.size() ||
        name.compare(0, name.size(), names + found->nameStart, found->nameLength) != 0)
        return false;
    if (unzGoToFilePos64(reader, &found->position) != UNZ_OK)
        return false;
    size = found->size;
    return true;
}
