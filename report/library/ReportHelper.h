#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <string>

#include <minizip/zip.h>

#include "common/OutputStreamToFile.h"
#include "common/ZipInMemoryFile.h"
#include "report/library/ReportGenerator.h"
#include "report/library/ReportLibrary.h"

namespace YLMSDL_PRIVATE {

class SDReportHelper;

// What a start hands to the report body; the body deletes it.
struct ReportThreadArgs {
    SDReportHelper* owner;
    std::string idList;
    bool consoleFlag;
    bool ssdFlag;
    bool archiveFlag;
    YLMSDL::ReportCallback callback;
    void* userData;
};

// Runs one report at a time, in a worker thread when the caller gives a completion callback,
// keeps its progress for the caller's polls, and holds the archive the report wrote.
//
// The worker and the polling thread share only the three atomic flags and the six progress
// values, which the report-state mutex guards.
class SDReportHelper : public KRUStateReporter {
public:
    SDReportHelper();
    virtual ~SDReportHelper();

    bool UpdateState(int phase, unsigned stepIndex, unsigned stepCount, const std::string& stepText,
                     unsigned deviceIndex, unsigned deviceCount, const std::string& deviceText) override;

    void StartReport(const std::string& idList, bool consoleFlag, bool ssdFlag, bool archiveFlag, bool async,
                     YLMSDL::ReportCallback callback, void* userData);
    static void* GenerateReportThreadFunc(void* args);
    void GetState(std::string& deviceText, std::string& stepText, unsigned& stepIndex, unsigned& stepCount,
                  unsigned& deviceIndex, unsigned& deviceCount);
    void Cancel();
    YLMSDL::ReportStatus GetStatus();

    // The archive.
    void WriteArchiveMembers(const std::string& idList, bool ssdFlag, time_t timeStamp);
    void AddArchiveMember(const std::string& name, const time_t* timeStamp, const unsigned char* data, unsigned length,
                          zipFile writer);
    Common::OutputStreamToFile& WriteArchive(Common::OutputStreamToFile& out);
    // The finished image; false (and nothing) unless every member went in and it was closed.
    bool TakeArchiveImage(std::string& image);

    CReportGenerator m_generator;
    std::string m_deviceText;
    std::string m_stepText;
    unsigned m_stepIndex;
    unsigned m_stepCount;
    unsigned m_deviceIndex;
    unsigned m_deviceCount;
    std::atomic<bool> m_busy;
    std::atomic<bool> m_done;
    std::atomic<bool> m_continue;
    Common::Compression::_ZipInMemoryFile m_archiveFile;
    zipFile m_zipWriter;
    // Every member of this report's archive went in: only then is the image handed out. A
    // report that wrote none (cancelled, failed, no archive asked for) leaves it false, so an
    // earlier report's image is never taken for this one's.
    bool m_archiveComplete;

    SDReportHelper(const SDReportHelper&) = delete;
    SDReportHelper& operator=(const SDReportHelper&) = delete;

private:
    void ResetProgress();
    bool FinishArchive();
    void WriteKRUMembers(const std::string& idList, time_t timeStamp, std::string& checksums);
    void WritePlumexMembers(time_t timeStamp, std::string& checksums);
    void WriteSerialOutputMembers(const std::string& idList, time_t timeStamp, std::string& checksums);
    void WriteCrashDumpMembers(const std::string& idList, time_t timeStamp, std::string& checksums);
    void WriteMember(const std::string& name, const std::string& bytes, time_t timeStamp, std::string& checksums);
    // A member written as it is rendered, never held whole.
    typedef std::function<void(Common::OutputStream&)> MemberRendering;
    MemberRendering Rendering(int format);
    void WriteRenderedMember(const std::string& name, const MemberRendering& render, time_t timeStamp,
                             std::string& checksums);
};

} // namespace YLMSDL_PRIVATE
