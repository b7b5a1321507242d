#pragma once

#include "common/List.h"
#include "sysmod/platform/Platform.h"

#include <cstdio>
#include <string>

// One entry of the file system, named by a path, as the sysfs walks use it: its status is read
// lazily (a final symbolic link is not followed) and kept until a caller asks for a refresh.
// Nothing here throws or logs; a status that cannot be read makes the entry count as absent.
class FileEntry {
public:
    FileEntry();
    explicit FileEntry(const std::string& path);
    // A copy never shares the open stream: it carries the path and the status only.
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry();

    const std::string& Path() const { return m_path; }
    int Error() const { return m_error; }

    bool Stat(bool refresh = false);
    bool Exists();
    bool IsRegularFile();
    bool IsDirectory();
    bool IsSymbolicLink();

    bool Open();
    void Close();
    // Reads on from where the stream stands (or from offset when it is not -1) to the first
    // line piece of at most 79 characters that begins with prefix; the piece keeps its newline.
    bool FindLine(const std::string& prefix, std::string& line, long offset = -1);

    // The next line piece of the open stream, as FindLine reads them; false at the end.
    bool ReadPiece(std::string& piece);

    // The first line piece (79 characters at most, newline kept); empty unless a regular file.
    std::string ReadFirstLine();
    // The target of a symbolic link; empty for anything else.
    std::string ReadLink();
    // Replaces the path by its canonical form when the entry exists.
    FileEntry& Resolve();
    // The entries of a directory, named under its canonical path, in the order the file
    // system gives them; "." and ".." left out.
    unsigned List(Common::list<FileEntry>& entries);

    std::string DirName() const;
    std::string BaseName() const;

private:
    Platform::FileStatus::Type Type();

    std::string m_path;
    // Named by a listing under a canonical directory path: when the entry is a directory by its
    // own status (not a link), its path is canonical already.
    bool m_listedUnderCanonical;
    int m_error;
    bool m_statusValid;
    Platform::FileStatus m_status;
    FILE* m_stream;
};
