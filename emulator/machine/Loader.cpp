/*
 * Turns machine-file text into a Model::Machine in fixed stages: JSON parsing, template expansion,
 * reading the top-level keys through MachineReader, resolving controller ids, validation and
 * derivation. All stages share one JsonReader, and each later stage runs only while it has not
 * failed, so the first failure becomes the error. The machine is built locally and moved into the
 * caller's only on success. parseFaultText reuses the fault reader by wrapping loose fault text as
 * a machine's "faults" list.
 */
#include "emulator/machine/Loader.h"

#include "emulator/machine/Derivation.h"
#include "emulator/machine/MachineReader.h"
#include "emulator/machine/Templates.h"
#include "emulator/machine/Validator.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <sstream>
#include <utility>

namespace Emu {

namespace {

typedef nlohmann::json Json;
typedef JsonReader R;

// Returns false and fails the reader on malformed text, so callers can chain the following stages
// on its result.
bool parse(const std::string& text, JsonReader& reader, Json& json)
{
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library reports a bad file by exception; it goes no further than here.
        reader.fail("", std::string("not JSON: ") + e.what());
        return false;
    }
    return true;
}

// The node roles whose requests are commands to a device (reads of memory are not).
const char* const COMMAND_ROLES[] = {"controller", "volume", "scsi", "disk", "csmi", "nvme", "namespace"};
// A command that takes longer is a hang, which the fault rules model.
const uint64_t LONGEST_COMMAND_MS = 60000;

void readCommandTimes(JsonReader& r, const Json& j, const std::string& path, Model::CommandTimes& times)
{
    if (!r.isObject(j, path))
        return;
    // Stops at the first failure. "note" keys are skipped, so a file can annotate its times.
    for (auto it = j.begin(); it != j.end() && !r.failed(); ++it) {
        if (it.key() == "note")
            continue;
        const std::string at = R::member(path, it.key());
        // A key must be a listed role or "default". Any other key fails the whole read.
        const bool role = std::find(std::begin(COMMAND_ROLES), std::end(COMMAND_ROLES), it.key()) != std::end(COMMAND_ROLES);
        if (!role && it.key() != "default") {
            r.fail(at, "expected \"default\" or a node role: controller, volume, scsi, disk, csmi, nvme or namespace");
            return;
        }
        uint64_t milliseconds = 0;
        // The bound rejects, for example, 60001, which keeps the casts below lossless.
        if (!r.numberValue(it.value(), at, milliseconds, LONGEST_COMMAND_MS))
            return;
        if (role)
            times.byRole[it.key()] = static_cast<unsigned>(milliseconds);
        else
            times.defaultMs = static_cast<unsigned>(milliseconds);
    }
}

void readTop(JsonReader& r, const Json& j, Model::Machine& m)
{
    using namespace MachineReader;
    // If only reports a failure, no member is filled.
    if (!r.only(j, "", {"schema", "name", "start", "commandMs", "hostile", "host", "controllers", "hbas", "nvme",
                        "faults"}))
        return;
    // An absent "schema" counts as 1.
    uint64_t schema = 1;
    r.number(j, "", "schema", schema);
    if (schema != 1)
        r.fail("schema", "this emulator reads schema 1 only");
    r.text(j, "", "name", m.name);
    r.flag(j, "", "hostile", m.hostile);
    std::string start;
    r.text(j, "", "start", start);
    // An empty or absent "start" leaves m.start at its default of 0.
    if (!start.empty() && !parseUtc(start, m.start))
        r.fail("start", "expected a UTC time such as \"2024-05-01T10:00:00Z\"");
    if (j.contains("commandMs"))
        readCommandTimes(r, j["commandMs"], "commandMs", m.commandTimes);
    if (j.contains("host"))
        readHost(r, j["host"], "host", m.host);
    readList(r, j, "", "controllers", m.controllers, readController);
    readList(r, j, "", "hbas", m.hbas, readHba);
    readList(r, j, "", "nvme", m.nvme, readNvme);
    readList(r, j, "", "faults", m.faults, readFault);
}

} // namespace

bool MachineReader::parseUtc(const std::string& text, time_t& seconds)
{
    struct tm fields = {};
    char zone = 0;
    char rest = 0;
    // Exactly seven conversions are required: "2024-05-01T10:00:00Z" gives seven with zone 'Z', a
    // missing Z gives six, and any character after the Z makes eight.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%c", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &zone, &rest) != 7 ||
        zone != 'Z')
        return false;
    // Day 31 passes for every month, and timegm carries it over, so 2024-02-31 becomes 2024-03-02.
    // A second of 60 allows a leap second.
    if (fields.tm_mon < 1 || fields.tm_mon > 12 || fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 ||
        fields.tm_min > 59 || fields.tm_sec > 60)
        return false;
    // struct tm counts years from 1900 and months from 0, so 2024-05 becomes 124 and 4.
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    seconds = timegm(&fields);
    return true;
}

bool loadMachineText(const std::string& text, const std::string& source, const LoadOptions& options,
                     Model::Machine& machine, std::string& error)
{
    JsonReader reader(source);
    Json json;
    Model::Machine loaded;
    loaded.source = source;
    if (parse(text, reader, json) && expandTemplates(json, "", reader))
        readTop(reader, json, loaded);
    // This check runs after reading, because only then is the file's "hostile" flag known.
    if (!reader.failed() && loaded.hostile && !options.allowHostile)
        reader.fail("hostile", "a hostile machine loads only when the caller allows hostile machines");
    if (!reader.failed())
        resolveControllerIds(loaded, reader);
    // Hostile machines skip validation but are still derived.
    if (!reader.failed() && !loaded.hostile)
        validateMachine(loaded, reader);
    if (!reader.failed())
        deriveMachine(loaded, reader);
    if (reader.failed()) {
        error = reader.error();
        return false;
    }
    // On any failure above, the caller's machine is left unchanged.
    machine = std::move(loaded);
    return true;
}

bool loadMachineFile(const std::string& path, const LoadOptions& options, Model::Machine& machine,
                     std::string& error)
{
    // Binary mode passes the bytes through without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": (top): cannot read the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadMachineText(text.str(), path, options, machine, error);
}

bool parseFaultText(const std::string& text, const std::string& source, std::vector<Model::FaultRule>& rules,
                    std::string& error)
{
    JsonReader reader(source);
    Json json;
    std::vector<Model::FaultRule> parsed;
    if (parse(text, reader, json)) {
        // A single rule object becomes a one-element array, so readList treats both forms alike.
        if (json.is_object())
            json = Json::array({json});
        Json holder = {{"faults", json}};
        MachineReader::readList(reader, holder, "", "faults", parsed, MachineReader::readFault);
    }
    if (reader.failed()) {
        error = reader.error();
        return false;
    }
    // Rules are appended and earlier ones are kept. A failing text adds none of its rules.
    rules.insert(rules.end(), parsed.begin(), parsed.end());
    return true;
}

} // namespace Emu
