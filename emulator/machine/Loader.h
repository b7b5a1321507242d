#pragma once

#include "emulator/machine/Model.h"

#include <string>
#include <vector>

namespace Emu {

struct LoadOptions {
    // A machine that says "hostile": true loads only with this set; it is then not validated.
    bool allowHostile = false;
};

// Reads, expands and validates a machine file and derives its numbers and addresses. On
// failure the machine is left as it was and error holds "<file>: <key path>: <what>".
bool loadMachineFile(const std::string& path, const LoadOptions& options, Model::Machine& machine,
                     std::string& error);
// The same on text in hand; source names it in messages.
bool loadMachineText(const std::string& text, const std::string& source, const LoadOptions& options,
                     Model::Machine& machine, std::string& error);

// Fault rules as the faults text writes them: a JSON array of rules, or one rule (the form of
// a machine file's "faults").
bool parseFaultText(const std::string& text, const std::string& source, std::vector<Model::FaultRule>& rules,
                    std::string& error);

} // namespace Emu
