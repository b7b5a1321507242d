/*
 * Implements FileEntry over the platform file system. Status comes from lstat and is cached until
 * a refresh, reads go through C streams, and List builds child entries under a canonical directory
 * path.
 */
#include "sysmod/discovery/FileEntry.h"

#include "sysmod/discovery/PathFunctions.h"

#include <cerrno>
#include <vector>

namespace {

// sysfs attributes are read in pieces of 79 characters, as the callers expect.
const int LINE_PIECE = 80;

Platform::FileSystem& Files()
{
    return Platform::current().fs;
}

} // namespace

FileEntry::FileEntry()
    : m_path(), m_listedUnderCanonical(false), m_error(0), m_statusValid(false), m_status(), m_stream(nullptr)
{
}

FileEntry::FileEntry(const std::string& path)
    : m_path(path), m_listedUnderCanonical(false), m_error(0), m_statusValid(false), m_status(), m_stream(nullptr)
{
}

FileEntry::FileEntry(const FileEntry& other)
    : m_path(other.m_path), m_listedUnderCanonical(other.m_listedUnderCanonical), m_error(other.m_error),
      m_statusValid(other.m_statusValid),
      m_status(other.m_status), m_stream(nullptr)
{
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    if (this != &other) {
        // Any stream this entry had open is closed first; the other entry's stream is never taken
        // over.
        Close();
        m_path = other.m_path;
        m_listedUnderCanonical = other.m_listedUnderCanonical;
        m_error = other.m_error;
        m_statusValid = other.m_statusValid;
        m_status = other.m_status;
    }
    return *this;
}

FileEntry::~FileEntry()
{
    Close();
}

bool FileEntry::Stat(bool refresh)
{
    if (m_statusValid && !refresh)
        return true;
    Platform::FileStatus status;
    // lstat reports a symbolic link as itself, so IsDirectory is false for a link to a directory.
    const int error = Files().lstat(m_path, status);
    if (error != 0) {
        // A failed read records the error and drops the cached status, so the next query tries
        // again.
        m_error = error;
        m_statusValid = false;
        m_status = Platform::FileStatus();
        return false;
    }
    m_error = 0;
    m_statusValid = true;
    m_status = status;
    return true;
}

bool FileEntry::Exists()
{
    // Always refreshes, so a file removed since the last query is seen as absent.
    return Stat(true);
}

Platform::FileStatus::Type FileEntry::Type()
{
    return Stat() ? m_status.type : Platform::FileStatus::Missing;
}

bool FileEntry::IsRegularFile()
{
    return Type() == Platform::FileStatus::Regular;
}

bool FileEntry::IsDirectory()
{
    return Type() == Platform::FileStatus::Directory;
}

bool FileEntry::IsSymbolicLink()
{
    return Type() == Platform::FileStatus::Symlink;
}

bool FileEntry::Open()
{
    if (!IsRegularFile())
        return false;
    // Any earlier stream is closed before the new one replaces it.
    Close();
    m_stream = Files().openStream(m_path, "r");
    return true;
}

void FileEntry::Close()
{
    if (m_stream != nullptr) {
        fclose(m_stream);
        m_stream = nullptr;
    }
}

bool FileEntry::FindLine(const std::string& prefix, std::string& line, long offset)
{
    if (m_stream == nullptr)
        return false;
    if (offset != -1)
        fseek(m_stream, offset, SEEK_SET);
    for (;;) {
        std::string piece;
        const bool read = ReadPiece(piece);
        // An empty prefix never matches. Each piece of a long line is tested on its own, so a
        // continuation piece can match.
        const bool matched = read && !prefix.empty() && piece.compare(0, prefix.size(), prefix) == 0;
        if (matched)
            line = piece;
        // At the end of the stream, a match on the last piece is still reported.
        if (feof(m_stream))
            return matched;
        if (matched)
            return true;
        if (!read)
            return false;
    }
}

bool FileEntry::ReadPiece(std::string& piece)
{
    char buffer[LINE_PIECE];
    if (m_stream == nullptr || fgets(buffer, sizeof buffer, m_stream) == nullptr)
        return false;
    piece = buffer;
    return true;
}

std::string FileEntry::ReadFirstLine()
{
    if (!IsRegularFile())
        return std::string();
    // Opens a separate stream, so a stream opened by Open keeps its position.
    FILE* stream = Files().openStream(m_path, "r");
    if (stream == nullptr)
        return std::string();
    char piece[LINE_PIECE];
    std::string line;
    if (fgets(piece, sizeof piece, stream) != nullptr)
        line = piece;
    fclose(stream);
    return line;
}

std::string FileEntry::ReadLink()
{
    if (!IsSymbolicLink())
        return std::string();
    std::string target;
    if (Files().readLink(m_path, target) != 0)
        return std::string();
    return target;
}

FileEntry& FileEntry::Resolve()
{
    if (Stat()) {
        m_path = RealPath(m_path);
        // Status is read again because the canonical path names the link's target, whose status
        // differs.
        Stat(true);
    }
    return *this;
}

unsigned FileEntry::List(Common::list<FileEntry>& entries)
{
    entries.clear();
    if (!Stat())
        return 0;
    if (m_status.type != Platform::FileStatus::Directory) {
        m_error = ENOTDIR;
        return 0;
    }
    std::vector<std::string> names;
    const int error = Files().listDirectory(m_path, names);
    if (error != 0) {
        m_error = error;
        return 0;
    }
    // An entry listed under a canonical base skips RealPath. If RealPath yields nothing, the given
    // path is used and the children are not marked canonical.
    std::string base = m_listedUnderCanonical ? m_path : RealPath(m_path);
    const bool canonical = !base.empty();
    if (!canonical)
        base = m_path;
    // Root becomes empty so children are named "/name" rather than "//name".
    if (base == "/")
        base.clear();
    unsigned count = 0;
    for (const std::string& name : names) {
        if (name == "." || name == "..")
            continue;
        FileEntry entry(base + "/" + name);
        entry.m_listedUnderCanonical = canonical;
        entries.push_back(entry);
        ++count;
    }
    return count;
}

std::string FileEntry::DirName() const
{
    return ::DirName(m_path);
}

std::string FileEntry::BaseName() const
{
    return ::BaseName(m_path);
}
