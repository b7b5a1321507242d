#pragma once

#include <map>
#include <string>

#include "common/NonCopyable.h"
#include "common/OutputStream.h"
#include "common/OutputStreamToFile.h"
#include "common/Vector.h"
#include "report/library/ReportLibrary.h"

namespace QVORDIAGCLI_PRIVATE {

// The report library's calls that the modes make. Each forwards to the library; tests
// install a stand-in that answers for it (ScopedLibraryCalls).
class LibraryCalls {
public:
    virtual ~LibraryCalls();

    virtual void Initialize(const std::string& version);
    virtual Common::vector<std::string> GetDeviceList(const std::string& deviceClass);
    virtual void SelectAllDevices(const std::string& deviceClass);
    virtual bool SelectDevice(const std::string& uniqueId);
    virtual std::map<std::string, std::string> GetSelectedDeviceProperties();
    virtual void StartKRUReport(bool archive, YLMSDL::ReportCallback callback, void* userData);
    virtual void StartSSDReport(bool archive, YLMSDL::ReportCallback callback, void* userData);
    virtual void StartConsoleReport(YLMSDL::ReportCallback callback, void* userData);
    virtual YLMSDL::ReportStatus GetReportStatus();
    virtual std::string GetReportText(int format);
    virtual void WriteReportArchive(Common::OutputStreamToFile& out);
    virtual void WriteRISText(Common::OutputStream& out);
    virtual void WriteRISJSON(Common::OutputStream& out);
    virtual YLMSDL::ValidationResult ValidateReportFile(const std::string& path);
    virtual bool CaptureLogs(Common::OutputStreamToFile& out);

    // The installed calls, else the library's own.
    static LibraryCalls& current();

private:
    friend class ScopedLibraryCalls;
    static LibraryCalls* sm_installed;
};

// Installs calls for the lifetime of a scope and then restores the previous ones.
class ScopedLibraryCalls : private Common::NonCopyable {
public:
    explicit ScopedLibraryCalls(LibraryCalls& calls);
    ~ScopedLibraryCalls() override;

private:
    LibraryCalls* m_previous;
};

} // namespace QVORDIAGCLI_PRIVATE
