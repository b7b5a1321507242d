/*
 * Reads one fault rule from a faults-file object into a Model::FaultRule. readFault first walks
 * the object's keys to reject unknown ones and to pick the single action key. It then fills the
 * rule's match, its timing conditions and its action, and last its tag. The helpers below each
 * read one part and share the reader, so the first error wins and later reads store nothing. Match
 * keys are read by readMatch at the rule's top level and inside the "after" and hang "until"
 * objects, which is why MATCH_KEYS is checked in all three places.
 */
#include "emulator/machine/MachineReader.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace Emu {
namespace MachineReader {

namespace {

typedef JsonReader R;

// Error names a faults file may use instead of a number; errnoValue searches this table linearly
// and compares names exactly, so case matters.
const struct {
    const char* name;
    int value;
} ERRNO_NAMES[] = {
    {"EIO", EIO},     {"ENODEV", ENODEV}, {"ENXIO", ENXIO},   {"EACCES", EACCES},       {"ENOTTY", ENOTTY},
    {"EINVAL", EINVAL}, {"EBUSY", EBUSY}, {"ETIMEDOUT", ETIMEDOUT}, {"ENOENT", ENOENT}, {"EPERM", EPERM},
    {"EFAULT", EFAULT}, {"ENOMEM", ENOMEM}, {"EAGAIN", EAGAIN},
};

// Keys that readMatch reads; readFault, readWhen and readHang accept keys by checking this list,
// so a new match key must go both here and into readMatch.
const char* const MATCH_KEYS[] = {"device", "node", "op", "request", "bmic", "scsi", "ata", "nvme", "csmi", "smp"};
const char* const WHEN_KEYS[] = {"nth", "from", "count", "always", "after"};
// Every key that makes a rule's action; readFault allows one per rule (check may join
// commandStatus), and readAction has a branch for each, with delay taking the final else.
const char* const ACTION_KEYS[] = {"errno", "check", "unitAttention", "notReady04", "illegal04", "scsiStatus",
                                   "commandStatus", "short", "set", "patch", "replace", "hang", "timeout",
                                   "vanish", "appear", "delay"};

// Exact, case-sensitive membership test over one of the key tables; N comes from the array itself,
// so a table can grow without other changes.
template <size_t N>
bool listed(const char* const (&keys)[N], const std::string& key)
{
    for (const char* known : keys)
        if (key == known)
            return true;
    return false;
}

// Fills the match criteria from whichever keys are present and leaves the rest untouched. The
// bmic, scsi and nvme objects pass only() before their optional is engaged, so a misspelt inner
// key fails and leaves that optional empty; each inner number is bounded by its field's type.
void readMatch(JsonReader& r, const Json& j, const std::string& path, Model::FaultMatch& m)
{
    r.text(j, path, "device", m.device);
    r.text(j, path, "node", m.node);
    r.text(j, path, "op", m.op);
    // An absent or empty op leaves the operation unrestricted; any other value must be one of the
    // three operations.
    if (!m.op.empty() && m.op != "open" && m.op != "ioctl" && m.op != "read")
        r.fail(R::member(path, "op"), "expected \"open\", \"ioctl\" or \"read\"");
    // request is capped at 32 bits, so 0xFFFFFFFF is accepted and 0x100000000 fails.
    r.optionalNumber(j, path, "request", m.request, 0xFFFFFFFFu);
    if (j.contains("bmic") && r.only(j["bmic"], R::member(path, "bmic"), {"opcode", "target", "index"})) {
        m.bmic = Model::FaultMatch::Bmic();
        r.optionalNumber(j["bmic"], R::member(path, "bmic"), "opcode", m.bmic->opcode);
        r.optionalNumber(j["bmic"], R::member(path, "bmic"), "target", m.bmic->target);
        r.optionalNumber(j["bmic"], R::member(path, "bmic"), "index", m.bmic->index);
    }
    if (j.contains("scsi") && r.only(j["scsi"], R::member(path, "scsi"), {"cdb0", "page", "sa"})) {
        m.scsi = Model::FaultMatch::Scsi();
        r.optionalNumber(j["scsi"], R::member(path, "scsi"), "cdb0", m.scsi->cdb0);
        r.optionalNumber(j["scsi"], R::member(path, "scsi"), "page", m.scsi->page);
        r.optionalNumber(j["scsi"], R::member(path, "scsi"), "sa", m.scsi->serviceAction);
    }
    r.optionalNumber(j, path, "ata", m.ata);
    if (j.contains("nvme") && r.only(j["nvme"], R::member(path, "nvme"), {"opcode", "cns", "lid"})) {
        m.nvme = Model::FaultMatch::NvmeAdmin();
        r.optionalNumber(j["nvme"], R::member(path, "nvme"), "opcode", m.nvme->opcode);
        r.optionalNumber(j["nvme"], R::member(path, "nvme"), "cns", m.nvme->cns);
        r.optionalNumber(j["nvme"], R::member(path, "nvme"), "lid", m.nvme->lid);
    }
    // The optional is engaged as an empty string before the read so text() has a string to write
    // into; the key's presence is what turns this criterion on.
    if (j.contains("csmi")) {
        m.csmi = std::string();
        r.text(j, path, "csmi", *m.csmi);
    }
    r.optionalNumber(j, path, "smp", m.smp);
}

// Reads the counting conditions straight into w, keeping its defaults for absent keys. The
// optional "after" object holds a nested match plus its own count, and its keys are checked before
// readMatch runs on it.
void readWhen(JsonReader& r, const Json& j, const std::string& path, Model::FaultWhen& w)
{
    r.number(j, path, "nth", w.nth);
    r.number(j, path, "from", w.from);
    r.number(j, path, "count", w.count);
    r.flag(j, path, "always", w.always);
    if (!j.contains("after"))
        return;
    const std::string at = R::member(path, "after");
    if (!r.isObject(j["after"], at))
        return;
    w.after = Model::FaultWhen::After();
    // Checked by hand instead of with only(), because the allowed set is every match key plus
    // count.
    for (auto it = j["after"].begin(); it != j["after"].end(); ++it)
        if (it.key() != "count" && !listed(MATCH_KEYS, it.key()))
            r.fail(R::member(at, it.key()), "unknown key");
    readMatch(r, j["after"], at, w.after->match);
    r.number(j["after"], at, "count", w.after->count);
}

// Accepts a listed name, a number, or a digit-led string such as "0x5", capped at 4095; any other
// string fails as an unknown name. Example: "EIO" returns the platform's EIO value, "12" returns
// 12, and both "0" and 0 fail.
int errnoValue(JsonReader& r, const Json& value, const std::string& path)
{
    if (value.is_string())
        for (const auto& known : ERRNO_NAMES)
            if (value.get<std::string>() == known.name)
                return known.value;
    uint64_t number = 0;
    // Strings starting with a digit go to numberValue for decimal or 0x parsing; non-strings go
    // there too, so a boolean gets numberValue's type error.
    if (!value.is_string() || (value.get<std::string>().size() > 0 && value.get<std::string>()[0] >= '0' &&
                               value.get<std::string>()[0] <= '9'))
        r.numberValue(value, path, number, 4095);
    else
        r.fail(path, "unknown error name " + value.dump());
    // Checked only when nothing has failed, so a bad value keeps its own error instead of this
    // one.
    if (!r.failed() && number == 0)
        r.fail(path, "an error number must not be 0");
    return static_cast<int>(number);
}

// Sense data comes either as [key, asc, ascq] or as an object. The array form needs exactly three
// elements of at most 255 each and writes nothing otherwise. The object form caps the key at 15,
// leaves absent fields as they were, and defaults to fixed format.
void readCheck(JsonReader& r, const Json& value, const std::string& path, Model::FaultAction& a)
{
    if (value.is_array()) {
        std::vector<uint64_t> parts;
        for (size_t i = 0; i < value.size(); ++i) {
            uint64_t part = 0;
            r.numberValue(value[i], R::element(path, i), part, 255);
            parts.push_back(part);
        }
        // Counted only after every element is read, so [6, 41] fails here with the expected shape,
        // while [6, 300] fails first on its second element.
        if (parts.size() != 3)
            r.fail(path, "expected [key, asc, ascq]");
        else {
            a.senseKey = static_cast<uint8_t>(parts[0]);
            a.asc = static_cast<uint8_t>(parts[1]);
            a.ascq = static_cast<uint8_t>(parts[2]);
        }
        return;
    }
    if (!r.only(value, path, {"key", "asc", "ascq", "format", "information"}))
        return;
    r.number(value, path, "key", a.senseKey, 15);
    r.number(value, path, "asc", a.asc);
    r.number(value, path, "ascq", a.ascq);
    std::string format = "fixed";
    r.text(value, path, "format", format);
    if (format != "fixed" && format != "descriptor")
        r.fail(R::member(path, "format"), "expected \"fixed\" or \"descriptor\"");
    a.descriptor = format == "descriptor";
    r.optionalNumber(value, path, "information", a.information, 0xFFFFFFFFu);
}

// Loads a whole file as bytes. A relative name is resolved against the faults file's directory:
// source "rigs/a.json" with file "b.bin" gives "rigs/b.bin". An absolute name, or a source with no
// slash, is used as written. Returns false only when the file cannot be opened.
bool readFile(const std::string& file, const std::string& source, std::vector<uint8_t>& bytes)
{
    std::string path = file;
    const size_t slash = source.rfind('/');
    if (!file.empty() && file[0] != '/' && slash != std::string::npos)
        path = source.substr(0, slash + 1) + file;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    bytes.assign(text.begin(), text.end());
    return true;
}

// The milliseconds of {"ms": n} or of a bare number.
unsigned milliseconds(JsonReader& r, const Json& value, const std::string& path)
{
    uint64_t ms = 0;
    // The cap of 86400000 ms is one day; the object form rejects any key other than ms.
    if (value.is_object()) {
        if (r.only(value, path, {"ms"}))
            r.number(value, path, "ms", ms, 86400000);
    } else {
        r.numberValue(value, path, ms, 86400000);
    }
    return static_cast<unsigned>(ms);
}

// Each member maps a "STRUCTURE.member" name to any 64-bit number; a name without a dot fails.
void readSet(JsonReader& r, const Json& value, const std::string& path, Model::FaultAction& a)
{
    if (!r.isObject(value, path))
        return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        uint64_t number = 0;
        if (it.key().find('.') == std::string::npos)
            r.fail(R::member(path, it.key()), "expected \"STRUCTURE.member\"");
        r.numberValue(*it, R::member(path, it.key()), number);
        a.set[it.key()] = number;
    }
}

// Three forms: {"until": {match keys}} fills untilCall; {"until": "text"} fills until, which must
// not be empty; anything else, such as 500 or {"ms": 500}, is a length in milliseconds stored in
// a.value.
void readHang(JsonReader& r, const Json& value, const std::string& path, Model::FaultAction& a)
{
    // An object without "until" falls through to milliseconds(), which accepts {"ms": n}.
    if (value.is_object() && value.contains("until")) {
        if (!r.only(value, path, {"until"}))
            return;
        const Json& until = value["until"];
        const std::string at = R::member(path, "until");
        if (until.is_object()) {
            for (auto it = until.begin(); it != until.end(); ++it)
                if (!listed(MATCH_KEYS, it.key()))
                    r.fail(R::member(at, it.key()), "unknown key");
            a.untilCall = Model::FaultMatch();
            readMatch(r, until, at, *a.untilCall);
            return;
        }
        r.text(value, path, "until", a.until);
        if (a.until.empty())
            r.fail(at, "expected the tag or the call that releases the hang");
    } else {
        a.value = milliseconds(r, value, path);
    }
}

// true or false names no device and leaves a.device as it was; any other value is read as a text
// naming the device.
void readDeviceChange(JsonReader& r, const Json& value, const std::string& path, Model::FaultAction& a)
{
    if (value.is_boolean())
        return;
    r.textValue(value, path, a.device);
}

// Sets the action kind from the chosen key and reads that key's value into the fields the kind
// uses. readFault passes only keys from ACTION_KEYS, so the final else handles delay.
void readAction(JsonReader& r, const Json& j, const std::string& path, const std::string& key,
                Model::FaultAction& a)
{
    typedef Model::FaultAction A;
    const Json& v = j[key];
    const std::string at = R::member(path, key);
    uint64_t number = 0;
    if (key == "errno") {
        a.kind = A::Errno;
        a.error = errnoValue(r, v, at);
    } else if (key == "check") {
        a.kind = A::Check;
        readCheck(r, v, at, a);
    } else if (key == "unitAttention" || key == "notReady04" || key == "illegal04") {
        a.kind = A::Check;
        a.senseKey = key == "unitAttention" ? 6 : key == "notReady04" ? 2 : 5;
        a.asc = key == "unitAttention" ? 0x29 : 0x04;
        a.ascq = key == "notReady04" ? 0x01 : 0x00;
    } else if (key == "scsiStatus" || key == "commandStatus" || key == "short") {
        a.kind = key == "scsiStatus" ? A::ScsiStatus : key == "commandStatus" ? A::CommandStatus : A::Short;
        // The cap depends on the kind: scsiStatus fits a byte (0xFF), commandStatus 16 bits
        // (0xFFFF), and short 32 bits.
        r.numberValue(v, at, number, key == "short" ? 0xFFFFFFFFu : key == "scsiStatus" ? 0xFF : 0xFFFF);
        a.value = static_cast<unsigned>(number);
        // readFault folds a check that sits beside commandStatus into this key, so that check is
        // read here into the same action.
        if (key == "commandStatus" && j.contains("check")) {
            a.withCheck = true;
            readCheck(r, j["check"], R::member(path, "check"), a);
        }
    } else if (key == "set") {
        a.kind = A::Set;
        readSet(r, v, at, a);
    } else if (key == "patch") {
        a.kind = A::Patch;
        if (r.only(v, at, {"offset", "hex"})) {
            r.number(v, at, "offset", a.offset);
            r.hexBytes(v, at, "hex", a.bytes);
        }
    } else if (key == "replace") {
        a.kind = A::Replace;
        if (r.only(v, at, {"file"}))
            r.text(v, at, "file", a.file);
        // Skipped after any earlier failure, so a bad or missing file name keeps its own error;
        // the bytes are loaded now, while the file is being read.
        if (!r.failed() && !readFile(a.file, r.source(), a.bytes))
            r.fail(R::member(at, "file"), "cannot read " + a.file);
    } else if (key == "hang") {
        a.kind = A::Hang;
        readHang(r, v, at, a);
    } else if (key == "timeout") {
        a.kind = A::Timeout;
    } else if (key == "vanish" || key == "appear") {
        a.kind = key == "vanish" ? A::Vanish : A::Appear;
        readDeviceChange(r, v, at, a);
    } else {
        a.kind = A::Delay;
        a.value = milliseconds(r, v, at);
    }
}

} // namespace

// Validates every key before reading any value, then reads the match, the timing conditions, the
// one action and the tag into rule.
void readFault(JsonReader& r, const Json& j, const std::string& path, Model::FaultRule& rule)
{
    if (!r.isObject(j, path))
        return;
    std::string actionKey;
    // Stops at the first error, so only the first bad key is reported.
    for (auto it = j.begin(); it != j.end() && !r.failed(); ++it) {
        const std::string& key = it.key();
        if (listed(ACTION_KEYS, key)) {
            // A command status may come with a check condition: the one pair of actions allowed.
            const bool pair = (key == "check" && actionKey == "commandStatus") ||
                              (key == "commandStatus" && actionKey == "check");
            if (pair) {
                actionKey = "commandStatus";
                continue;
            }
            // A second action key fails; for example, errno together with hang reports whichever
            // of the two comes later in iteration order.
            if (!actionKey.empty())
                r.fail(R::member(path, key), "a rule has one action, and this one already has \"" + actionKey + "\"");
            actionKey = key;
        } else if (key != "tag" && key != "note" && !listed(MATCH_KEYS, key) && !listed(WHEN_KEYS, key)) {
            r.fail(R::member(path, key), "unknown key");
        }
    }
    if (actionKey.empty())
        r.fail(path, "a rule needs an action (errno, check, hang, ...)");
    readMatch(r, j, path, rule.match);
    readWhen(r, j, path, rule.when);
    // Guarded so that a rule already failed for having no action does not dispatch on an empty
    // key.
    if (!actionKey.empty())
        readAction(r, j, path, actionKey, rule.action);
    r.text(j, path, "tag", rule.tag);
}

} // namespace MachineReader
} // namespace Emu
