/*
 * Builds the report archive in memory for SDReportHelper. WriteArchiveMembers opens a zip writer
 * on m_archiveFile and writes either the KRU members (viewer page, text and XML renderings, serial
 * output files, crash dumps) or the Plumex wear-gauge members, collecting a checksum line for
 * each. FinishArchive then closes the writer once, and TakeArchiveImage or WriteArchive hand out
 * the image only when every step succeeded. m_zipWriter and m_archiveComplete carry the state
 * between these calls, so WriteArchiveMembers must run before the image is taken.
 */
#include "report/library/ReportArchive.h"

#include "common/Checksum.h"
#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "common/OutputStreamFilters.h"
#include "common/ZipArchive.h"
#include "common/ZipMemberStream.h"
#include "core/OperationReturn.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "report/PropertyComposite.h"
#include "report/ViewerPages.h"
#include "report/library/ArchiveNames.h"
#include "report/library/DeviceKinds.h"
#include "operations/DiscoverySettings.h"
#include "report/library/OperationArguments.h"
#include "report/library/OutputFile.h"
#include "report/library/SDLGlobals.h"
#include "report/library/SerialOutputFiles.h"

// The report archives: deflated members that all carry the report's time stamp, then the
// checksum member listing every other member with its length and Adler-32.
namespace YLMSDL_PRIVATE {

namespace {

using namespace Interface::DiagnosticMod::ArrayController;

const char* const ChecksumMemberName = "report.checksum";
const char* const SaveReportSentence = "by clicking on the \"Save Report\" button below";
const char* const SaveReportReplacement = "in KRUReport.xml";

// Takes bytes and keeps none.
class DiscardingStream : public Common::OutputStream {
public:
    void write(const char*, const unsigned&) override {}
};

// The viewer page with the report in place of its placeholder, pointing readers of the
// reserved-information note at the archive's XML member.
void WriteKRUViewerPage(CReportGenerator& generator, Common::OutputStream& out)
{
    // Every byte of the page passes through this filter, which puts SaveReportReplacement where
    // SaveReportSentence appears, in the template and the rendered report alike.
    Common::OutputStreamReplacingText page(out, SaveReportSentence, SaveReportReplacement);
    const std::string& viewer = KRUViewerTemplate();
    const std::string placeholder = KRUViewerPlaceholder;
    const std::string::size_type at = viewer.find(placeholder);
    if (at == std::string::npos) {
        // The rendering still runs: the HTML rendering carries state from one report to the next.
        DiscardingStream nowhere;
        generator.RenderReport(FormatHTML, nowhere);
        page << viewer;
    } else {
        // Example: a 3-character placeholder found at 100 gives template bytes 0 to 99, then the
        // report, then the template from 103 on.
        const std::string::size_type rest = at + placeholder.size();
        page.write(viewer.data(), static_cast<unsigned>(at));
        generator.RenderReport(FormatHTML, page);
        page.write(viewer.data() + rest, static_cast<unsigned>(viewer.size() - rest));
    }
    page.finish();
}

// The crash dump the controller still holds, read without clearing it; false when there is none.
bool ReadCrashDump(const Common::shared_ptr<Core::Device>& controller, std::string& dump)
{
    // Callers pass only controllers that offer the debug-log read.
    Common::shared_ptr<Core::DeviceOperation> operation = controller->GetOperation(OPERATION_READ_DEBUG_LOG);
    if (!operation)
        return false;
    ApplyArgument(operation, ATTR_NAME_LOG_TYPE, ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP);
    ApplyArgument(operation, ATTR_NAME_CLEAR_CRASH_DUMP_LOG, ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE);
    const Core::OperationReturn result = controller->PerformOperation(operation);
    if (!result.IsSuccess() || !result.HasAttribute(ATTR_NAME_DEBUG_LOG_SIZE))
        return false;
    // Example: a stated size of 10 with a 25-character text keeps the first 10 characters; a text
    // shorter than the size is kept whole.
    const unsigned size = ToNumber<unsigned>(result.GetAttributeString(ATTR_NAME_DEBUG_LOG_SIZE));
    if (size == 0)
        return false;
    // Never more bytes than the text holds, whatever size the result states.
    dump = result.GetAttributeString(ATTR_NAME_DEBUG_LOG_TEXT).substr(0, size);
    return true;
}

} // namespace

void AppendChecksumLine(std::string& checksumText, const std::string& name, const unsigned char* data,
                        unsigned length)
{
    // Computes the Adler-32 of the bytes and formats the line through the other overload.
    AppendChecksumLine(checksumText, name, length, Adler32OfBuffer(data, length));
}

void AppendChecksumLine(std::string& checksumText, const std::string& name, unsigned length, unsigned long adler)
{
    // Each line is the name, the length and the Adler-32, the numbers as toHexString text,
    // separated by colons and ended by ';' and CR LF.
    checksumText += name + ":" + Common::toHexString(static_cast<unsigned int>(length)) + ":" +
                    Common::toHexString(static_cast<unsigned int>(adler)) + ";\r\n";
}

// Moves the text before the first comma into item and keeps the rest in list, turning more false
// at the last item. "a,b" gives "a" then "b", and a trailing comma as in "a," ends after "a".
// Called on an empty list, it gives an empty item.
void popListItem(bool& more, std::string& list, std::string& item)
{
    const std::string::size_type comma = list.find(',');
    if (comma == std::string::npos) {
        item = list;
        more = false;
        return;
    }
    item = list.substr(0, comma);
    if (comma + 1 < list.size())
        list = list.substr(comma + 1);
    else
        more = false;
}

void SDReportHelper::AddArchiveMember(const std::string& name, const time_t* timeStamp, const unsigned char* data,
                                      unsigned length, zipFile writer)
{
    // Nothing is added unless the in-memory file is open. A non-null writer replaces m_zipWriter,
    // and a null data pointer gives a zero-length member backed by a static byte. Any failed add
    // clears m_archiveComplete, which FinishArchive reports.
    if (!m_archiveFile.isOpen())
        return;
    if (writer)
        m_zipWriter = writer;
    static const unsigned char nothing = 0;
    const Common::ByteRange bytes = {const_cast<unsigned char*>(data ? data : &nothing), data ? length : 0};
    if (ZipAddMember(m_zipWriter, name.c_str(), timeStamp, bytes) != ZIP_OK)
        m_archiveComplete = false;
}

void SDReportHelper::WriteMember(const std::string& name, const std::string& bytes, time_t timeStamp,
                                 std::string& checksums)
{
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned length = static_cast<unsigned>(bytes.size());
    AddArchiveMember(name, &timeStamp, data, length, m_zipWriter);
    // The checksum line is appended even when the archive was not open or the add failed.
    AppendChecksumLine(checksums, name, data, length);
}

void SDReportHelper::WriteRenderedMember(const std::string& name, const MemberRendering& render, time_t timeStamp,
                                         std::string& checksums)
{
    // The writer is null when the file is not open. Even then render runs, and the stream's length
    // and Adler-32 still go into the checksum line.
    Common::ZipMemberStream member(m_archiveFile.isOpen() ? m_zipWriter : nullptr, name.c_str(), &timeStamp);
    render(member);
    if (member.close() != ZIP_OK)
        m_archiveComplete = false;
    AppendChecksumLine(checksums, name, member.length(), member.adler32());
}

void SDReportHelper::WriteSerialOutputMembers(const std::string& idList, time_t timeStamp, std::string& checksums)
{
    std::vector<std::string> ids;
    std::string list = idList;
    // An empty id text yields no ids. Otherwise each comma-separated piece is one id, empty ones
    // included: "a,,b" gives "a", "" and "b".
    bool more = !list.empty();
    while (more) {
        ids.emplace_back();
        popListItem(more, list, ids.back());
    }
    for (const SerialOutputFileNames& files : GetSerialOutputFileNames(ids)) {
        // The current and old file of each controller, each added only if it could be read.
        for (const std::string& name : {files.fileName, files.oldFileName}) {
            std::string bytes;
            if (ReadFileToBuffer(files.directory, name, bytes))
                WriteMember(name, bytes, timeStamp, checksums);
        }
    }
}

void SDReportHelper::WriteCrashDumpMembers(const std::string& idList, time_t timeStamp, std::string& checksums)
{
    const Common::shared_ptr<Core::Device> root = SDLGlobals.m_root;
    if (!root)
        return;
    // Cache settings and re-enumeration come first, so the controller list below is taken from the
    // refreshed children.
    ApplyCommandCacheSettings(root);
    YLMCOMMON::TopLevelReenumeratePredicate predicate(root);
    root->Reenumerate(predicate);
    Core::DeviceList controllers;
    for (Core::DeviceList::iterator child = root->ChildrenBegin(); child != root->ChildrenEnd(); ++child) {
        // A child qualifies when it is an array controller, its unique id is listed in idList and
        // it offers the debug-log read.
        if (isKind(**child, Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) && IsListed(idList, deviceUniqueId(**child)) &&
            (*child)->HasOperation(OPERATION_READ_DEBUG_LOG))
            controllers.push_back(*child);
    }
    // Each dump read becomes a LockupDetails member; a controller without one adds nothing.
    for (Core::DeviceList::iterator controller = controllers.begin(); controller != controllers.end(); ++controller) {
        std::string dump;
        if (ReadCrashDump(*controller, dump))
            WriteMember("LockupDetails_" + ControllerMemberPart(**controller) + ".bin", dump, timeStamp, checksums);
    }
}

SDReportHelper::MemberRendering SDReportHelper::Rendering(int format)
{
    // The function captures this, so it must be called while the helper lives.
    return [this, format](Common::OutputStream& out) { m_generator.RenderReport(format, out); };
}

void SDReportHelper::WriteKRUMembers(const std::string& idList, time_t timeStamp, std::string& checksums)
{
    WriteRenderedMember("KRUReport.htm", [this](Common::OutputStream& out) { WriteKRUViewerPage(m_generator, out); },
                        timeStamp, checksums);
    WriteRenderedMember("KRUReport.txt", Rendering(FormatText), timeStamp, checksums);
    WriteRenderedMember("KRUReport.xml", Rendering(FormatXML), timeStamp, checksums);
    WriteSerialOutputMembers(idList, timeStamp, checksums);
    WriteCrashDumpMembers(idList, timeStamp, checksums);
}

void SDReportHelper::WritePlumexMembers(time_t timeStamp, std::string& checksums)
{
    WriteRenderedMember("PlumexWearGaugeReport.txt", Rendering(FormatText), timeStamp, checksums);
    // The HTML member here is the fixed template, not a rendering.
    WriteMember("PlumexWearGaugeReport.htm", WearGaugeViewerTemplate(), timeStamp, checksums);
    WriteRenderedMember("PlumexWearGaugeReport.js", Rendering(FormatJSON), timeStamp, checksums);
}

void SDReportHelper::WriteArchiveMembers(const std::string& idList, bool ssdFlag, time_t timeStamp)
{
    // A writer left from an earlier archive is closed first, its result ignored, and the new
    // writer goes on the same m_archiveFile.
    if (m_zipWriter)
        ZipCloseWriter(m_zipWriter);
    m_zipWriter = ZipOpenWriterInMemory(m_archiveFile);
    // Completeness restarts with each archive and starts true only if the writer opened.
    m_archiveComplete = m_zipWriter != nullptr;
    if (!m_zipWriter)
        return;
    std::string checksums;
    if (ssdFlag)
        WritePlumexMembers(timeStamp, checksums);
    else
        WriteKRUMembers(idList, timeStamp, checksums);
    // Added last, this member holds the lines collected above and has no line of its own.
    AddArchiveMember(ChecksumMemberName, &timeStamp, reinterpret_cast<const unsigned char*>(checksums.data()),
                     static_cast<unsigned>(checksums.size()), m_zipWriter);
}

bool SDReportHelper::FinishArchive()
{
    // Closed only once: clearing m_zipWriter makes a later call skip the close and return the same
    // verdict.
    if (m_archiveFile.isOpen() && m_zipWriter) {
        if (ZipCloseWriter(m_zipWriter) != ZIP_OK)
            m_archiveComplete = false;
        m_zipWriter = nullptr;
    }
    // True only when nothing failed, the file is no longer open and it holds bytes.
    return m_archiveComplete && !m_archiveFile.isOpen() && m_archiveFile.getLength() != 0;
}

bool SDReportHelper::TakeArchiveImage(std::string& image)
{
    image.clear();
    if (!FinishArchive())
        return false;
    m_archiveFile.copyImage(image);
    return true;
}

Common::OutputStreamToFile& SDReportHelper::WriteArchive(Common::OutputStreamToFile& out)
{
    // Nothing is written when the archive is not finished and complete; out comes back either way.
    if (FinishArchive())
        m_archiveFile.writeTo(out);
    return out;
}

} // namespace YLMSDL_PRIVATE

namespace YLMSDL {

Common::OutputStreamToFile& WriteReportArchive(Common::OutputStreamToFile& out)
{
    return YLMSDL_PRIVATE::SDLGlobals.m_report.WriteArchive(out);
}

WriteResult WriteReportArchiveFile(const std::string& path)
{
    std::string image;
    // A missing or incomplete archive gives a failure message and writes nothing.
    if (!YLMSDL_PRIVATE::SDLGlobals.m_report.TakeArchiveImage(image))
        return WriteResult{false, "No complete report archive to write."};
    return YLMSDL_PRIVATE::WriteWholeFile(path, image);
}

} // namespace YLMSDL
