#pragma once

#include <memory>
#include <string>

#include <minizip/unzip.h>

class ZipMemberIndex;

namespace YLMSDL_PRIVATE {

// Checks a report archive against its checksum member, once: every entry of
// "report.checksum" must name a member whose length and Adler-32 match.
class ReportValidator {
public:
    explicit ReportValidator(const std::string& path);
    ~ReportValidator();

    // True for a valid archive (status 0).
    bool Validate(unsigned& status, std::string& message);

    ReportValidator(const ReportValidator&) = delete;
    ReportValidator& operator=(const ReportValidator&) = delete;

private:
    void CheckArchive();
    // The checksum member's bytes, and the status they allow: 0 when read, 4 when missing or
    // empty, 3 when unreadable (a failed read or CRC), 1 when too large to be one.
    int ReadChecksumMember(std::string& text);
    bool CheckMember(const std::string& name, const std::string& lengthText, const std::string& checksumText);
    void SetStatus(int status);

    std::string m_path;
    unzFile m_reader;
    // Built once on opening: every lookup of the walk is then constant time.
    std::unique_ptr<ZipMemberIndex> m_index;
    bool m_checkDone;
    bool m_opened;
    int m_status;
    std::string m_message;
};

} // namespace YLMSDL_PRIVATE
