#pragma once

// Registers, once per process, the formatters by which the structure converter writes member
// values: "BYTE", "WORD", "DWORD", "QWORD" and their arrays as hexadecimal numbers, "char" and
// "char []" as the bytes themselves, "RESERVED" and "RESERVED []" as nothing. A formatter of one
// of these names registered earlier stays.
void registerDiagnosticTypeFormatters();
