/*
 * Turns report text into a scanner over a shared copy of its bytes, loads it into a RISData and
 * writes the chosen format. Failures go to the error stream and nothing reaches out.
 */
#include "report/eventlog/RISDump.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "common/SharedArray.h"
#include "common/SharedPtr.h"
#include "report/Property.h"
#include "report/eventlog/RISData.h"
#include "report/eventlog/TextReportScanner.h"

namespace YLMSDL_PRIVATE {

namespace {

class StandardErrorStream : public Common::OutputStream {
public:
    // Flushes after each write so a failure reason shows at once.
    void write(const char* data, const unsigned& length) override
    {
        std::fwrite(data, 1, length, stderr);
        std::fflush(stderr);
    }
};

}  // namespace

RISDumpResult WriteRISDump(const std::string& reportText, RISDumpFormat format, Common::OutputStream& out,
                           Common::OutputStream& errors)
{
    if (reportText.empty())
        return RISDumpNoReport;
    // The scanner takes an unsigned length, so larger text is refused rather than truncated.
    if (reportText.size() > UINT_MAX) {
        errors << "The report is too large to be read back"
               << "\n";
        return RISDumpLoadFailed;
    }
    const unsigned length = static_cast<unsigned>(reportText.size());
    // The scanner holds this buffer through the shared array, so it outlives reportText's use
    // here.
    Common::shared_array<unsigned char> text(length);
    std::memcpy(text.get(), reportText.data(), length);
    Common::shared_ptr<ReportScanner> scanner(new TextReportScanner(text, length));
    RISData data(scanner);
    if (!data.load()) {
        errors << data.m_error << "\n";
        return RISDumpLoadFailed;
    }
    if (format == RISDumpJSON)
        data.writeJSON(out);
    else
        data.writeText(out);
    return RISDumpWritten;
}

RISDumpResult WriteRISDump(const std::string& reportText, RISDumpFormat format, Common::OutputStream& out)
{
    StandardErrorStream errors;
    return WriteRISDump(reportText, format, out, errors);
}

}  // namespace YLMSDL_PRIVATE
