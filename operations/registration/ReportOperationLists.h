#pragma once

// The framework's entry points as the report library brings it up: each registers what it
// needs once per process, then switches on by name the operations a report uses.
void initializeFramework();
void registerReportOperationCreators();
void registerDiagnosticOperationCreators();

// The 55 (device kind, operation) pairs of the full report.
void enableReportOperations();
// The 23 pairs of the diagnostic additions; operations not registered change nothing.
void enableDiagnosticOperations();
// Remote-volume discovery and the bootable status on array controllers; no report runs it.
void enableExtraControllerOperations();
