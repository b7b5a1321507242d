/*
 * Captures controller logs for the caller. BuildLogArchive makes an in-memory zip that holds, for
 * each selected controller found in the device index, its drained serial console text and its
 * base-code log read through the debug-log operation. CaptureLogs and CaptureLogsToFile then write
 * that image whole. CaptureSerialLog instead returns the serial log of a single selected
 * controller, either from a live console monitor or from its current and old serial output files.
 */
#include "common/Clock.h"
#include "common/NumberParsing.h"
#include "common/OutputStreamToBuffer.h"
#include "common/ZipArchive.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "report/library/ArchiveNames.h"
#include "report/library/ConsoleMonitor.h"
#include "report/library/OutputFile.h"
#include "report/library/SDLGlobals.h"
#include "report/library/LogCapture.h"
#include "report/library/OperationArguments.h"
#include "report/library/SerialOutputFiles.h"

// The controllers' serial console log and base-code log, as one archive.
namespace YLMSDL_PRIVATE {

namespace {

using namespace Interface::DiagnosticMod::ArrayController;

// The console text the controller still holds queued; nothing while another monitor runs.
std::string DrainConsole(const Common::shared_ptr<Core::Device>& controller)
{
    Common::OutputStreamToBuffer buffer;
    if (!SDLGlobals.m_consoleMonitor) {
        ConsoleMonitor monitor(controller, true, AppendConsoleText, &buffer);
        // The monitor is joined only when Start returned 0; otherwise the buffer stays empty.
        if (monitor.Start() == 0)
            monitor.Join();
    }
    return buffer.getBuffer();
}

bool AddMember(zipFile writer, const std::string& name, time_t when, const std::string& data)
{
    // ZipAddMember takes a mutable byte pointer and an unsigned length, hence the casts.
    const Common::ByteRange bytes = {reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())),
                                     static_cast<unsigned>(data.size())};
    return ZipAddMember(writer, name.c_str(), &when, bytes) == ZIP_OK;
}

// The archive image of every selected controller's logs; false when it could not be built.
bool BuildLogArchive(std::string& image)
{
    image.clear();
    // With no selection no archive is made, and the callers report failure.
    if (SDLGlobals.m_selectedIds.empty())
        return false;
    Common::Compression::_ZipInMemoryFile file;
    zipFile writer = ZipOpenWriterInMemory(file);
    if (!writer)
        return false;
    // A failed member does not stop the others, but any failure, the close included, makes the
    // whole build return false.
    bool complete = true;
    for (Common::vector<std::string>::iterator id = SDLGlobals.m_selectedIds.begin();
         id != SDLGlobals.m_selectedIds.end(); ++id) {
        DeviceIndex::iterator entry = SDLGlobals.m_deviceById.lookup(id->second);
        // Ids missing from the device index, or mapped to a null device, are skipped.
        if (entry == SDLGlobals.m_deviceById.end() || !entry->second)
            continue;
        const Common::shared_ptr<Core::Device> controller = entry->second;
        const std::string console = DrainConsole(controller);
        // The console member is added even when nothing was drained, stamped with the current
        // time.
        complete &= AddMember(writer, "serial_log_" + ControllerMemberPart(*controller) + ".txt",
                              Common::Clock::current().now(), console);
        const YLMSDL::LogFile basecode = CaptureBasecodeLog(controller);
        // The base-code member is added only when the log was read, which an empty name marks.
        if (!basecode.name.empty())
            complete &= AddMember(writer, basecode.name, basecode.time, basecode.data);
    }
    complete &= ZipCloseWriter(writer) == ZIP_OK;
    if (!complete)
        return false;
    // An archive with an empty image also counts as a failure.
    file.copyImage(image);
    return !image.empty();
}

} // namespace

YLMSDL::LogFile CaptureBasecodeLog(Common::shared_ptr<Core::Device> controller)
{
    // Time 0, with an empty name and empty data, until the read succeeds.
    YLMSDL::LogFile log = {std::string(), 0, std::string()};
    if (!controller || !controller->HasOperation(OPERATION_READ_DEBUG_LOG))
        return log;
    Common::shared_ptr<Core::DeviceOperation> operation = controller->GetOperation(OPERATION_READ_DEBUG_LOG);
    ApplyArgument(operation, ATTR_NAME_LOG_TYPE, ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG);
    const Core::OperationReturn result = controller->PerformOperation(operation);
    // A failed operation, or a return without the size attribute, leaves the log unnamed.
    if (!result.IsSuccess() || !result.HasAttribute(ATTR_NAME_DEBUG_LOG_SIZE))
        return log;
    log.time = Common::Clock::current().now();
    log.name = "basecode_log_" + ControllerMemberPart(*controller) + ".bin";
    // A stated size of 0 keeps the name and time but leaves the data empty, so the archive still
    // gets a zero-length member.
    if (ToNumber<unsigned>(result.GetAttributeString(ATTR_NAME_DEBUG_LOG_SIZE)) != 0)
        log.data = result.GetAttributeString(ATTR_NAME_DEBUG_LOG_TEXT);
    return log;
}

} // namespace YLMSDL_PRIVATE

namespace YLMSDL {

using YLMSDL_PRIVATE::SDLGlobals;

bool CaptureLogs(Common::OutputStreamToFile& out)
{
    // Built whole before the first write: a file that is made by its first write (a replaced
    // file) then exists only while the archive goes into it.
    std::string image;
    if (!YLMSDL_PRIVATE::BuildLogArchive(image))
        return false;
    out.write(image.data(), static_cast<unsigned>(image.size()));
    // Success is judged by the stream still having a file after the write.
    return out.m_file != nullptr;
}

WriteResult CaptureLogsToFile(const std::string& path)
{
    std::string image;
    if (!YLMSDL_PRIVATE::BuildLogArchive(image))
        return WriteResult{false, "No controller logs could be captured."};
    return YLMSDL_PRIVATE::WriteWholeFile(path, image);
}

Common::vector<LogFile> CaptureSerialLog(bool live)
{
    Common::vector<LogFile> logs;
    // Anything other than exactly one selected id gives an empty list.
    if (SDLGlobals.m_selectedIds.size() != 1)
        return logs;
    if (live) {
        const std::map<std::string, std::string> properties = GetSelectedDeviceProperties();
        std::map<std::string, std::string>::const_iterator slot = properties.find("SLOT");
        // The live log needs the selected device's SLOT property for its file name.
        if (slot == properties.end())
            return logs;
        Common::OutputStreamToBuffer buffer;
        StartConsoleMonitor(true, YLMSDL_PRIVATE::AppendConsoleText, &buffer);
        // The log takes whatever the monitor appended to the buffer by the time
        // StartConsoleMonitor returned.
        const LogFile log = {"serial_log_slot_" + YLMSDL_PRIVATE::SafeMemberText(slot->second) + ".txt",
                             Common::Clock::current().now(), buffer.getBuffer()};
        logs.push_back(log);
        return logs;
    }
    std::string directory, fileName, oldFileName;
    if (!YLMSDL_PRIVATE::GetSerialOutputFileNames(SDLGlobals.m_selectedIds[0], directory, fileName, oldFileName))
        return logs;
    // Both the current and the old serial output file are tried. Each becomes a log only if it
    // could be read, so zero, one or two logs come back.
    for (const std::string& name : {fileName, oldFileName}) {
        LogFile log = {name, Common::Clock::current().now(), std::string()};
        if (YLMSDL_PRIVATE::ReadFileToBuffer(directory, name, log.data))
            logs.push_back(log);
    }
    return logs;
}

} // namespace YLMSDL
