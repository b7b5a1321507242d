#pragma once

// Makes the diagnostic module's operations known to the framework, none enabled: an enable
// list switches them on by name. Acts once per process.
void registerDiagnosticOperations();
