#pragma once

#include <ctime>
#include <string>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "common/ByteRange.h"
#include "common/List.h"
#include "common/ZipDirectory.h"
#include "common/ZipInMemoryFile.h"

// The program's wrappers over minizip. Handles and codes are minizip's own,
// passed through unchanged; a null handle means the open failed.

zipFile ZipOpenWriterInMemory(Common::Compression::_ZipInMemoryFile& file);
zipFile ZipOpenWriter(const char* path);

// Opens one deflated member dated with the local time of *when (now when null); the
// member's bytes follow through zipWriteInFileInZip, then zipCloseFileInZip.
int ZipOpenMember(zipFile writer, const char* name, const time_t* when);

// Adds one deflated member dated with the local time of *when (now when null).
// Returns ZIP_OK, or the first error of opening, writing or closing the member.
int ZipAddMember(zipFile writer, const char* name, const time_t* when,
                 const Common::ByteRange& buffer);

// Writes the central directory and closes the archive.
int ZipCloseWriter(zipFile writer);

// Null unless the file ends with a whole end record and minizip opens it (an archive of no
// member is one minizip does not open).
unzFile ZipOpenReader(const char* path);
unzFile ZipOpenReaderInMemory(Common::Compression::_ZipInMemoryFile& file);
void ZipCloseReader(unzFile reader);

// Lookups by name start from the first entry: their answers never depend on
// earlier calls on the same reader.

// True with the member's uncompressed size when the member exists (exact name).
bool ZipMemberSize(unzFile reader, const char* name, unsigned long& size);

// Reads the member's first buffer.length bytes into the buffer. The whole
// member is decompressed and its CRC checked; UNZ_OK only when every byte was
// read and the CRC matched, otherwise minizip's error code (UNZ_CRCERROR,
// UNZ_BADZIPFILE for a member shorter than recorded, UNZ_END_OF_LIST_OF_FILE
// when absent, which leaves the buffer untouched).
int ZipExtractMember(unzFile reader, const char* name, const Common::ByteRange& buffer);

// Replaces names with the members' names in archive order (each cut to 1023
// bytes). Returns UNZ_END_OF_LIST_OF_FILE after a complete walk, or the error
// that stopped it.
int ZipListMembers(unzFile reader, Common::list<std::string>& names);
