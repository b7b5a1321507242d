#pragma once

#include <ctime>
#include <map>
#include <string>

#include "common/OutputStream.h"
#include "common/OutputStreamToFile.h"
#include "common/Vector.h"

// The report library as the command line reaches it: initialisation, the controller lists
// and the selection, the reports with their progress and results, archive validation, the
// console monitor and the log capture. Every function runs on the caller's thread, throws
// nothing and prints nothing; failures are results.
namespace YLMSDL {

// The classes of devices that the listing and selection accept.
extern const std::string SDLClassAllDevices;
extern const std::string SDLClassKRUReport;
extern const std::string SDLClassSSDReport;
extern const std::string SDLClassHasConsole;

// Initialisation and selection.

// Always 1; only the first call does anything. version null: the built-in 2.40.13.0.
int Initialize(bool verbose, bool keepControllerMask, bool applyDiscoverySettings, const char* version);
// The unique ids of the array controllers; empty for an unknown class or before Initialize.
Common::vector<std::string> GetDeviceList(const std::string& deviceClass);
// 1 after selecting every top-level device of the class; 0 for an unknown class or before
// Initialize, the selection then empty.
int SelectAllDevices(const std::string& deviceClass);
// True when a listing registered the id; the selection is then that id alone.
bool SelectDevice(const std::string& uniqueId);
void ClearSelection();
// "SLOT" and "LABEL" of a selection of exactly one array controller; empty otherwise.
std::map<std::string, std::string> GetSelectedDeviceProperties();

// Reports.

typedef void (*ReportCallback)(void* userData);

struct ReportStatus {
    // 0 generating, 1 assembling the output, 2 no report running, 3 cancelled.
    int state;
    std::string deviceText;
    std::string stepText;
    unsigned stepIndex;
    unsigned stepCount;
    unsigned deviceIndex;
    unsigned deviceCount;
};

// With a callback the report runs in a worker thread and the start returns at once; a start
// while a report runs is then ignored. Without one the start returns when the report is done.
void StartKRUReport(bool archive, ReportCallback callback, void* userData);
void StartSSDReport(bool archive, ReportCallback callback, void* userData);
void StartConsoleReport(ReportCallback callback, void* userData);
ReportStatus GetReportStatus();
void CancelReport();
// The last report as 0 HTML, 1 JSON, 2 XML, 3 text; any other format gives "".
std::string GetReportText(int format);
void WriteRISText(Common::OutputStream& out);
void WriteRISJSON(Common::OutputStream& out);

// The outcome of writing an output file: a failure leaves the target as it was.
struct WriteResult {
    bool ok;
    std::string message;
};

// Writes the finished archive image to the stream; nothing when no complete archive is held.
Common::OutputStreamToFile& WriteReportArchive(Common::OutputStreamToFile& out);
// Writes the finished archive to the path through a temporary file beside it, which replaces
// the target only once every byte is on disk.
WriteResult WriteReportArchiveFile(const std::string& path);

// Validation.

struct ValidationResult {
    bool ok;
    // 0 valid, 1 checksum member corrupt, 2 not a ZIP archive, 3 a member failed, 4 no
    // checksum member.
    unsigned status;
    std::string message;
};

ValidationResult ValidateReportFile(const std::string& path);

// Console monitor and log capture.

typedef void (*ConsoleCallback)(void* userData, const char* text, unsigned length);

void StartConsoleMonitor(bool drain, ConsoleCallback callback, void* userData);
bool SendConsoleCommand(const std::string& command);
void StopConsoleMonitor();

struct LogFile {
    std::string name;
    time_t time;
    std::string data;
};

// The serial console log and the base-code log of every selected controller as one archive.
// False when nothing was selected, the archive could not be built or the stream is not open.
bool CaptureLogs(Common::OutputStreamToFile& out);
// The same written to the path as WriteReportArchiveFile does.
WriteResult CaptureLogsToFile(const std::string& path);
Common::vector<LogFile> CaptureSerialLog(bool live);

// The status messages of the selected controller's devices.
struct ErrorReportDevice {
    std::string deviceId;
    // 0 "Critical", 1 "Warning", 2 "Info".
    int severity;
    std::string message;
};

Common::vector<ErrorReportDevice> GetErrorReportDevices();

} // namespace YLMSDL
