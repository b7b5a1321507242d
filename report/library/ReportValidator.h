#pragma once

#include <string>

#include <minizip/unzip.h>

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
    // The checksum member's bytes; false when it is missing, empty, unreadable or too large.
    bool ReadChecksumMember(std::string& text);
    bool CheckMember(const std::string& name, const std::string& lengthText, const std::string& checksumText);
    void SetStatus(int status);

    std::string m_path;
    unzFile m_reader;
    bool m_checkDone;
    bool m_opened;
    int m_status;
    std::string m_message;
};

} // namespace YLMSDL_PRIVATE
