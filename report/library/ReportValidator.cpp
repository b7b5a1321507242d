#include "report/library/ReportValidator.h"

#include <algorithm>

#include <zlib.h>

#include "common/HexText.h"
#include "common/ZipArchive.h"
#include "report/library/ReportLibrary.h"

namespace YLMSDL_PRIVATE {

namespace {

const char* const ChecksumMemberName = "report.checksum";
// Names this long are never found: the reader's name buffers are shorter.
const std::string::size_type LongestName = 255;
const unsigned ChunkBytes = 64 * 1024;
// A checksum member holds one short line per member; anything larger is not one.
const std::string::size_type LargestChecksumMember = 16u << 20;

const char* const Messages[] = {
    "Report File is valid.",
    "Report File cannot be validated: Checksum file is corrupt.",
    "Report File cannot be validated: The report file is not a ZIP archive.",
    "Report File is Invalid: The file is either incomplete, or one of the individual files failed the validation tests.",
    "Report File cannot be validated: Checksum file not found.",
};

enum { Valid = 0, ChecksumCorrupt = 1, NotAnArchive = 2, MemberFailed = 3, ChecksumMissing = 4 };

// A whole end record that lists no member: a ZIP archive, just one without a checksum member,
// though minizip opens none such.
bool IsArchiveWithoutMembers(const std::string& path)
{
    ZipEndRecord end;
    return ZipReadEndRecord(path.c_str(), end) && end.entries == 0 && end.directorySize == 0;
}

enum class MemberRead { Missing, Failed, Whole };

// Reads the member through in chunks, handing each to the sink: Whole when every byte arrived,
// the length matched and the CRC held; Failed when a read, the length, the CRC or the sink
// failed. Nothing is allocated by the size the archive claims.
template <typename Sink>
MemberRead StreamMember(unzFile reader, const ZipMemberIndex& index, const std::string& name,
                        unsigned long& length, Sink sink)
{
    unsigned long claimed = 0;
    length = 0;
    if (name.size() > LongestName || !index.locate(reader, name, claimed))
        return MemberRead::Missing;
    if (unzOpenCurrentFile(reader) != UNZ_OK)
        return MemberRead::Failed;
    unsigned char chunk[ChunkBytes];
    int got;
    bool ok = true;
    while ((got = unzReadCurrentFile(reader, chunk, sizeof chunk)) > 0) {
        length += static_cast<unsigned long>(got);
        if (!sink(chunk, static_cast<unsigned>(got))) {
            ok = false;
            break;
        }
    }
    // Closing checks the CRC of a member read to its end.
    const int closed = unzCloseCurrentFile(reader);
    return ok && got == 0 && closed == UNZ_OK && length == claimed ? MemberRead::Whole : MemberRead::Failed;
}

} // namespace

ReportValidator::ReportValidator(const std::string& path)
    : m_path(path), m_reader(nullptr), m_checkDone(false), m_opened(false), m_status(-1)
{
    m_reader = ZipOpenReader(path.c_str());
    m_opened = m_reader != nullptr;
    if (m_opened)
        m_index.reset(new ZipMemberIndex(path.c_str(), m_reader));
}

ReportValidator::~ReportValidator()
{
    ZipCloseReader(m_reader);
}

void ReportValidator::SetStatus(int status)
{
    m_status = status;
    m_message = Messages[status];
}

bool ReportValidator::Validate(unsigned& status, std::string& message)
{
    if (!m_opened)
        SetStatus(IsArchiveWithoutMembers(m_path) ? ChecksumMissing : NotAnArchive);
    else
        CheckArchive();
    status = static_cast<unsigned>(m_status);
    message = m_message;
    return m_status == Valid;
}

int ReportValidator::ReadChecksumMember(std::string& text)
{
    text.clear();
    unsigned long length = 0;
    // Room for what the member claims, within the bound: growing by appends alone would copy
    // the text again and again.
    if (m_index->locate(m_reader, ChecksumMemberName, length))
        text.reserve(std::min<unsigned long>(length, LargestChecksumMember));
    bool tooLarge = false;
    const MemberRead read = StreamMember(m_reader, *m_index, ChecksumMemberName, length,
                                         [&text, &tooLarge](const unsigned char* bytes, unsigned count) {
                                             tooLarge = text.size() + count > LargestChecksumMember;
                                             if (!tooLarge)
                                                 text.append(reinterpret_cast<const char*>(bytes), count);
                                             return !tooLarge;
                                         });
    if (tooLarge)
        return ChecksumCorrupt;
    if (read == MemberRead::Failed)
        return MemberFailed;
    return read == MemberRead::Missing || text.empty() ? ChecksumMissing : Valid;
}

bool ReportValidator::CheckMember(const std::string& name, const std::string& lengthText,
                                  const std::string& checksumText)
{
    uLong adler = adler32(0L, Z_NULL, 0);
    unsigned long length = 0;
    const MemberRead read = StreamMember(m_reader, *m_index, name, length, [&adler](const unsigned char* bytes, unsigned count) {
        adler = adler32(adler, bytes, count);
        return true;
    });
    if (read != MemberRead::Whole || length > 0xFFFFFFFFul)
        return false;
    // An empty member is checked like any other: its entry states length 0 and the Adler-32 1.
    return Common::toHexString(static_cast<unsigned int>(length)) == lengthText &&
           Common::toHexString(static_cast<unsigned int>(adler)) == checksumText;
}

void ReportValidator::CheckArchive()
{
    if (m_checkDone)
        return;
    m_checkDone = true;
    std::string text;
    const int read = ReadChecksumMember(text);
    if (read != Valid) {
        SetStatus(read);
        return;
    }
    std::string::size_type start = 0;
    for (;;) {
        SetStatus(ChecksumCorrupt);
        const std::string::size_type semicolon = text.find(';', start);
        if (semicolon == std::string::npos)
            return;
        const std::string entry = text.substr(start, semicolon - start);
        std::string::size_type resume = text.find_first_not_of(";\r\n", semicolon);
        if (resume == std::string::npos)
            resume = text.size();
        // A single character after the last separators is not an entry.
        const bool more = resume + 1 < text.size();
        if (more)
            start = resume;
        const std::string::size_type colon = entry.find(':');
        if (colon == std::string::npos || colon == 0 || entry.size() != colon + 18 || entry[colon + 9] != ':')
            return;
        if (!CheckMember(entry.substr(0, colon), entry.substr(colon + 1, 8), entry.substr(colon + 10, 8))) {
            SetStatus(MemberFailed);
            return;
        }
        if (!more) {
            SetStatus(Valid);
            return;
        }
    }
}

} // namespace YLMSDL_PRIVATE

namespace YLMSDL {

ValidationResult ValidateReportFile(const std::string& path)
{
    YLMSDL_PRIVATE::ReportValidator validator(path);
    ValidationResult result = {false, 0, std::string()};
    result.ok = validator.Validate(result.status, result.message);
    return result;
}

} // namespace YLMSDL
