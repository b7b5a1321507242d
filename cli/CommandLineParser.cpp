#include "cli/CommandLineParser.h"

#include "common/Map.h"

namespace QVORDIAGCLI_PRIVATE {

namespace {

typedef Common::set<std::string> NameSet;

// The state of the last parse, emptied when the next one starts.
std::vector<std::string> selectedModes;
Common::map<std::string, unsigned int> modeRowByName;
NameSet givenOptions;
std::string parseProblem;

// Records the problem of a refused command line; always false.
bool Refuse(const std::string& problem)
{
    parseProblem = "Error: " + problem;
    return false;
}

// A mode as the user typed it: the unnamed one is a lone "-".
std::string ModeText(const std::string& name)
{
    return name.empty() ? "\"-\"" : "-" + name;
}

// The options' problems name the mode they belong to; with the unnamed one, options alone
// ask for the report archive that "-f" names.
std::string ForMode(const std::string& name)
{
    return name.empty() ? "without a mode" : "with " + ModeText(name);
}

template <class Row>
bool FindRow(const std::string& name, const Row* rows, int count, int& index)
{
    index = 0;
    for (int row = 0; row < count; ++row) {
        if (rows[row].name == name) {
            index = row;
            return true;
        }
    }
    return false;
}

void AddNames(const std::string& joined, NameSet& names)
{
    if (joined.empty())
        return;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type bar = joined.find('|', start);
        names.insert(joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return;
        start = bar + 1;
    }
}

bool Holds(const NameSet& names, const std::string& name)
{
    return names.find(name) != names.end();
}

void checkModeOptions(const std::string& name, unsigned int row, const ModeEntry* modes, NameSet& required,
                      NameSet& allowed)
{
    selectedModes.push_back(name);
    modeRowByName[name] = row;
    AddNames(modes[row].requiredOptions, required);
    AddNames(modes[row].requiredOptions, allowed);
    AddNames(modes[row].allowedOptions, allowed);
}

// A further mode must occur in the combinable text of every mode before it. The unnamed
// mode (a lone "-") never follows another: its empty name would occur in any text, and with
// "-val -f r.zip -" a report archive would overwrite the file about to be validated. False
// with the first selected mode that refuses it.
bool MayFollowSelectedModes(const std::string& name, const ModeEntry* modes, std::string& refusing)
{
    for (const std::string& selected : selectedModes) {
        const ModeEntry& row = modes[modeRowByName[selected]];
        if (name.empty() || row.combinableModes.find(name) == std::string::npos) {
            refusing = selected;
            return false;
        }
    }
    return true;
}

// A token that names a mode or an option cannot be an option's value.
bool NamesAnything(const std::string& token, const ModeEntry* modes, int modeCount, const FlagOptionEntry* flags,
                   int flagCount, const ValueOptionEntry* values, int valueCount)
{
    if (token.empty() || token[0] != '-')
        return false;
    const std::string name = token.substr(1);
    int index = 0;
    return FindStringIndex(name, modes, modeCount, index) || FindFlagOptionIndex(name, flags, flagCount, index) ||
           FindValueOptionIndex(name, values, valueCount, index);
}

// The first of the wanted names that the names lack; empty when they hold every one.
std::string FirstMissing(const NameSet& names, const NameSet& wanted)
{
    for (NameSet::iterator name = wanted.begin(); name != wanted.end(); ++name) {
        if (!Holds(names, *name))
            return *name;
    }
    return std::string();
}

} // namespace

bool FindStringIndex(const std::string& name, const ModeEntry* rows, int count, int& index)
{
    return FindRow(name, rows, count, index);
}

bool FindFlagOptionIndex(const std::string& name, const FlagOptionEntry* rows, int count, int& index)
{
    return FindRow(name, rows, count, index);
}

bool FindValueOptionIndex(const std::string& name, const ValueOptionEntry* rows, int count, int& index)
{
    return FindRow(name, rows, count, index);
}

bool parseCommandLine(const std::vector<std::string>& tokens, const ModeEntry* modes, int modeCount,
                      const FlagOptionEntry* flags, int flagCount, const ValueOptionEntry* values,
                      int valueCount)
{
    selectedModes.clear();
    modeRowByName.clear();
    givenOptions = NameSet();
    parseProblem.clear();
    NameSet required;
    NameSet allowed;

    bool valueExpected = false;
    int pendingValue = 0;
    for (const std::string& token : tokens) {
        if (valueExpected) {
            // Any token is the value, one that begins with "-" included, unless it names a
            // mode or an option: then the value is missing.
            if (NamesAnything(token, modes, modeCount, flags, flagCount, values, valueCount))
                return Refuse("-" + values[pendingValue].name + " needs a value.");
            *values[pendingValue].target = token;
            givenOptions.insert(values[pendingValue].name);
            valueExpected = false;
            continue;
        }
        if (token.empty() || token[0] != '-')
            return Refuse("Unexpected argument \"" + token + "\".");
        const std::string name = token.substr(1);
        int index = 0;
        if (FindStringIndex(name, modes, modeCount, index)) {
            if (modeRowByName.find(name) != modeRowByName.end())
                return Refuse(ModeText(name) + " is given twice.");
            std::string refusing;
            if (!MayFollowSelectedModes(name, modes, refusing))
                return Refuse(ModeText(name) + " cannot be combined with " + ModeText(refusing) + ".");
            checkModeOptions(name, static_cast<unsigned int>(index), modes, required, allowed);
        } else if (FindFlagOptionIndex(name, flags, flagCount, index)) {
            givenOptions.insert(name);
            *flags[index].target = true;
        } else if (FindValueOptionIndex(name, values, valueCount, index)) {
            pendingValue = index;
            valueExpected = true;
        } else {
            return Refuse("Unknown option \"" + token + "\".");
        }
    }
    if (valueExpected)
        return Refuse("-" + values[pendingValue].name + " needs a value.");

    int unnamed = 0;
    if (selectedModes.empty() && !givenOptions.empty() && FindStringIndex("", modes, modeCount, unnamed))
        checkModeOptions("", static_cast<unsigned int>(unnamed), modes, required, allowed);
    const std::string mode = selectedModes.empty() ? std::string() : selectedModes.back();
    const std::string missing = FirstMissing(givenOptions, required);
    if (!missing.empty())
        return Refuse("-" + missing + " is needed " + ForMode(mode) + ".");
    const std::string refused = FirstMissing(allowed, givenOptions);
    if (!refused.empty())
        return Refuse("-" + refused + " cannot be used " + ForMode(mode) + ".");
    return true;
}

std::string getParseProblem()
{
    return parseProblem;
}

void getParseResults(std::vector<std::string>& modes, Common::set<std::string>& options)
{
    modes = selectedModes;
    for (NameSet::iterator name = givenOptions.begin(); name != givenOptions.end(); ++name)
        options.insert(*name);
}

} // namespace QVORDIAGCLI_PRIVATE
