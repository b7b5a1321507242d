/*
 * Stands in for the report library behind the LibraryCalls interface. A test fills the public
 * fields with controllers, queued statuses and report payloads, and the front end's calls read
 * them back. Listing, select-all, starts, validation and log capture each append a short entry to
 * calls, so a test can compare the exact order of requests. The selected id is shared state: the
 * select calls set or clear it, and both the property lookup and the start entries read it.
 */
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/LibraryCalls.h"

// Answers for the report library as a test sets it up, and records what the front end asked.
class FakeLibrary : public QVORDIAGCLI_PRIVATE::LibraryCalls {
public:
    // One fake device: id is what the listing returns and what SelectDevice matches, and slot
    // becomes the "SLOT" property.
    struct Controller {
        std::string id;
        std::string slot;
        std::string label; // empty: the controller has no "LABEL"
    };

    std::vector<Controller> controllers;
    // Returned by successive polls; once used up, every poll reads "no report running".
    std::deque<YLMSDL::ReportStatus> statuses;
    std::string text;
    std::string archive;
    std::string risText;
    std::string risJson;
    YLMSDL::ValidationResult validation = {true, 0, "Report File is Valid."};
    // When false, CaptureLogs still records the call and the folder snapshot, but returns false
    // without writing anything.
    bool captureWorks = true;
    std::string logs = "PK logs";
    // The names in the working folder when the capture began.
    std::vector<std::string> filesAtCapture;

    // "Initialize 2.40.13.0", "SelectAll SDLClassKRUReport", "StartKRU archive", ...
    std::vector<std::string> calls;
    // Id from the last successful SelectDevice. SelectAllDevices clears it, and start entries then
    // carry no id suffix.
    std::string selected;

    // Only the state and the progress index and count are set; the other fields stay empty or
    // zero. The tests queue state 0 while running and 1 when done; an empty queue answers with 2.
    static YLMSDL::ReportStatus Status(int state, unsigned index = 0, unsigned count = 0)
    {
        return YLMSDL::ReportStatus{state, "", "", 0, 0, index, count};
    }

    void Initialize(const std::string& version) override { calls.push_back("Initialize " + version); }

    Common::vector<std::string> GetDeviceList(const std::string& deviceClass) override
    {
        calls.push_back("List " + deviceClass);
        Common::vector<std::string> ids;
        for (const Controller& controller : controllers)
            ids.push_back(controller.id);
        return ids;
    }

    void SelectAllDevices(const std::string& deviceClass) override
    {
        calls.push_back("SelectAll " + deviceClass);
        selected.clear();
    }

    // An unknown id leaves the earlier selection in place and returns false. This call is not
    // recorded in calls.
    bool SelectDevice(const std::string& uniqueId) override
    {
        for (const Controller& controller : controllers) {
            if (controller.id == uniqueId) {
                selected = uniqueId;
                return true;
            }
        }
        return false;
    }

    // Gives the selected controller's properties, or an empty map when no controller's id equals
    // selected. "LABEL" is left out for an empty label.
    std::map<std::string, std::string> GetSelectedDeviceProperties() override
    {
        std::map<std::string, std::string> properties;
        for (const Controller& controller : controllers) {
            if (controller.id != selected)
                continue;
            properties["SLOT"] = controller.slot;
            if (!controller.label.empty())
                properties["LABEL"] = controller.label;
        }
        return properties;
    }

    void StartKRUReport(bool archiveWanted, YLMSDL::ReportCallback callback, void*) override
    {
        Started("StartKRU", archiveWanted, callback);
    }

    void StartSSDReport(bool archiveWanted, YLMSDL::ReportCallback callback, void*) override
    {
        Started("StartSSD", archiveWanted, callback);
    }

    void StartConsoleReport(YLMSDL::ReportCallback callback, void*) override
    {
        Started("StartConsole", false, callback);
    }

    // Each poll consumes one queued status, so the number queued sets how many polls see a running
    // report.
    YLMSDL::ReportStatus GetReportStatus() override
    {
        if (statuses.empty())
            return Status(2);
        const YLMSDL::ReportStatus status = statuses.front();
        statuses.pop_front();
        return status;
    }

    // Only format 3 yields the configured text. Any other format gets a fixed marker, so asking
    // for the wrong format shows up in the output.
    std::string GetReportText(int format) override { return format == 3 ? text : "other format"; }

    // An empty archive writes nothing, which lets a test simulate a report that produced no
    // output.
    void WriteReportArchive(Common::OutputStreamToFile& out) override
    {
        if (!archive.empty())
            out.write(archive.data(), static_cast<unsigned>(archive.size()));
    }

    void WriteRISText(Common::OutputStream& out) override { out.write(risText.data(), static_cast<unsigned>(risText.size())); }

    void WriteRISJSON(Common::OutputStream& out) override { out.write(risJson.data(), static_cast<unsigned>(risJson.size())); }

    YLMSDL::ValidationResult ValidateReportFile(const std::string& path) override
    {
        calls.push_back("Validate " + path);
        return validation;
    }

    // The folder snapshot is taken before the captureWorks check, so it exists for failed captures
    // too.
    bool CaptureLogs(Common::OutputStreamToFile& out) override
    {
        calls.push_back("CaptureLogs " + selected);
        filesAtCapture.clear();
        for (const auto& entry : std::filesystem::directory_iterator("."))
            filesAtCapture.push_back(entry.path().filename().string());
        if (!captureWorks)
            return false;
        out.write(logs.data(), static_cast<unsigned>(logs.size()));
        return true;
    }

private:
    // Builds entries such as "StartKRU archive c2": the call name, then "archive" or "text", then
    // " blocking" without a callback, then the selected id if any.
    void Started(const std::string& call, bool archiveWanted, YLMSDL::ReportCallback callback)
    {
        // Without a callback the library would run the report on the caller's thread.
        calls.push_back(call + (archiveWanted ? " archive" : " text") + (callback != nullptr ? "" : " blocking") +
                        (selected.empty() ? "" : " " + selected));
    }
};
