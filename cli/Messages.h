#pragma once

// The console texts that more than one mode prints.
namespace QVORDIAGCLI_PRIVATE {

const char* const SlotErrorText = "Error: The slot number entered does not identify a valid controller.";
// A report that produced nothing to write or show.
const char* const ReportErrorText = "Error: Unable to create report.";
// Said before a log capture's error when there is no controller to capture from.
const char* const NoControllersText = "No supported controllers were detected.";
// The log capture's output file cannot be made.
const char* const LogFileErrorText = "Error: Unable to create output file at the location provided.";
// An output file that was opened but could not be completed.
const char* const WriteErrorText = "Error: Unable to write ";

// Every run that does not do what was asked ends with ExitFailure; a validation ends with
// its own status.
const int ExitSuccess = 0;
const int ExitFailure = 1;

} // namespace QVORDIAGCLI_PRIVATE
