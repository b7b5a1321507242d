#include "common/ZipArchive.h"

#include "common/Clock.h"
#include "common/ZipDiskFile.h"

#include <algorithm>
#include <cstring>

namespace {

// minizip counts bytes read in an int; keep every single read well below that.
const unsigned kReadPiece = 1u << 30;

const int kCaseSensitive = 0; // minizip's default comparison, exact on Linux

zip_fileinfo MemberInfo(const time_t* when)
{
    time_t stamp = when ? *when : Common::Clock::current().now();
    struct tm local;
    std::memset(&local, 0, sizeof local);
    localtime_r(&stamp, &local);

    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.tmz_date.tm_sec = local.tm_sec;
    info.tmz_date.tm_min = local.tm_min;
    info.tmz_date.tm_hour = local.tm_hour;
    info.tmz_date.tm_mday = local.tm_mday;
    info.tmz_date.tm_mon = local.tm_mon;
    info.tmz_date.tm_year = local.tm_year;
    return info;
}

// Reads up to length bytes of the open member; the count read, or a negative
// minizip error.
long ReadOpenMember(unzFile reader, unsigned char* destination, unsigned length)
{
    unsigned long total = 0;
    while (total < length) {
        unsigned piece = std::min(length - static_cast<unsigned>(total), kReadPiece);
        int got = unzReadCurrentFile(reader, destination + total, piece);
        if (got < 0)
            return got;
        if (got == 0)
            break;
        total += static_cast<unsigned>(got);
    }
    return static_cast<long>(total);
}

// Decompresses what the caller did not ask for, so that minizip sees the
// member's end and checks its CRC.
long SkipRestOfMember(unzFile reader)
{
    unsigned char scratch[16384];
    long total = 0;
    int got;
    while ((got = unzReadCurrentFile(reader, scratch, sizeof scratch)) > 0)
        total += got;
    return got < 0 ? got : total;
}

int ReadWholeMember(unzFile reader, const Common::ByteRange& buffer)
{
    unz_file_info info;
    int rc = unzGetCurrentFileInfo(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK)
        return rc;
    long read = ReadOpenMember(reader, buffer.data, buffer.length);
    if (read < 0)
        return static_cast<int>(read);
    long rest = SkipRestOfMember(reader);
    if (rest < 0)
        return static_cast<int>(rest);
    // A stream that ends early never reaches minizip's CRC check.
    if (static_cast<unsigned long>(read) + static_cast<unsigned long>(rest) != info.uncompressed_size)
        return UNZ_BADZIPFILE;
    return UNZ_OK;
}

// Every lookup walks from the first entry, so a walk that an earlier call left
// without a current entry (a member list stopped by a damaged entry) cannot change
// the answer: it is the one a fresh reader gives.
int LocateFromFirst(unzFile reader, const char* name)
{
    int rc = unzGoToFirstFile(reader);
    if (rc != UNZ_OK)
        return rc;
    return unzLocateFile(reader, name, kCaseSensitive);
}

} // namespace

zipFile ZipOpenWriterInMemory(Common::Compression::_ZipInMemoryFile& file)
{
    return zipOpen2("", APPEND_STATUS_CREATE, nullptr, file.getFileFunctions());
}

zipFile ZipOpenWriter(const char* path)
{
    return zipOpen(path, APPEND_STATUS_CREATE);
}

int ZipOpenMember(zipFile writer, const char* name, const time_t* when)
{
    if (!writer)
        return ZIP_PARAMERROR;
    zip_fileinfo info = MemberInfo(when);
    return zipOpenNewFileInZip(writer, name, &info, nullptr, 0, nullptr, 0, nullptr,
                               Z_DEFLATED, Z_DEFAULT_COMPRESSION);
}

int ZipAddMember(zipFile writer, const char* name, const time_t* when,
                 const Common::ByteRange& buffer)
{
    int rc = ZipOpenMember(writer, name, when);
    if (rc != ZIP_OK)
        return rc;
    rc = zipWriteInFileInZip(writer, buffer.data, buffer.length);
    int closed = zipCloseFileInZip(writer);
    return rc != ZIP_OK ? rc : closed;
}

int ZipCloseWriter(zipFile writer)
{
    if (!writer)
        return ZIP_PARAMERROR;
    return zipClose(writer, nullptr);
}

unzFile ZipOpenReader(const char* path)
{
    ZipEndRecord end;
    if (!ZipReadEndRecord(path, end))
        return nullptr;
    zlib_filefunc64_def functions = Common::Compression::ZipDiskFileFunctions();
    return unzOpen2_64(path, &functions);
}

unzFile ZipOpenReaderInMemory(Common::Compression::_ZipInMemoryFile& file)
{
    return unzOpen2(nullptr, file.getFileFunctions());
}

void ZipCloseReader(unzFile reader)
{
    if (reader)
        unzClose(reader);
}

bool ZipMemberSize(unzFile reader, const char* name, unsigned long& size)
{
    if (!reader || !name)
        return false;
    if (LocateFromFirst(reader, name) != UNZ_OK)
        return false;
    unz_file_info info;
    if (unzGetCurrentFileInfo(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    size = info.uncompressed_size;
    return true;
}

int ZipExtractMember(unzFile reader, const char* name, const Common::ByteRange& buffer)
{
    if (!reader || !name || (!buffer.data && buffer.length != 0))
        return UNZ_PARAMERROR;
    int rc = LocateFromFirst(reader, name);
    if (rc != UNZ_OK)
        return rc;
    rc = unzOpenCurrentFile(reader);
    if (rc != UNZ_OK)
        return rc;
    rc = ReadWholeMember(reader, buffer);
    int closed = unzCloseCurrentFile(reader);
    return rc != UNZ_OK ? rc : closed;
}

int ZipListMembers(unzFile reader, Common::list<std::string>& names)
{
    names.clear();
    int rc = unzGoToFirstFile(reader);
    if (rc != UNZ_OK)
        return rc;
    char name[1024];
    unz_file_info info;
    do {
        // minizip terminates the name only when it fits; leave room for it.
        std::memset(name, 0, sizeof name);
        rc = unzGetCurrentFileInfo(reader, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK)
            return rc;
        names.push_back(std::string(name));
        rc = unzGoToNextFile(reader);
    } while (rc == UNZ_OK);
    return rc;
}
