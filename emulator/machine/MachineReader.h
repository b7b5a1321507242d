#pragma once

#include "emulator/machine/JsonReader.h"
#include "emulator/machine/Model.h"

// The typed reading of each part of a machine file, on top of JsonReader. Every read names
// its key path, so a wrong value is reported where it stands.
namespace Emu {
namespace MachineReader {

typedef nlohmann::json Json;

void readPci(JsonReader& r, const Json& j, const std::string& path, Model::Pci& pci);
void readBlockView(JsonReader& r, const Json& j, const std::string& path, Model::BlockView& view);
void readDrive(JsonReader& r, const Json& j, const std::string& path, Model::Drive& drive);
void readSep(JsonReader& r, const Json& j, const std::string& path, Model::Sep& sep);
void readExpander(JsonReader& r, const Json& j, const std::string& path, Model::Expander& expander);
void readEnclosure(JsonReader& r, const Json& j, const std::string& path, Model::Enclosure& enclosure);
void readTape(JsonReader& r, const Json& j, const std::string& path, Model::Tape& tape);
void readArray(JsonReader& r, const Json& j, const std::string& path, Model::Array& array);
void readExternal(JsonReader& r, const Json& j, const std::string& path, Model::ExternalController& external);
void readControllerInfo(JsonReader& r, const Json& j, const std::string& path, Model::ControllerInfo& info);
void readController(JsonReader& r, const Json& j, const std::string& path, Model::Controller& controller);
void readHba(JsonReader& r, const Json& j, const std::string& path, Model::Hba& hba);
void readNvme(JsonReader& r, const Json& j, const std::string& path, Model::Nvme& nvme);
void readHost(JsonReader& r, const Json& j, const std::string& path, Model::Host& host);
void readFault(JsonReader& r, const Json& j, const std::string& path, Model::FaultRule& rule);

// Each element of array key through read, appended to out.
template <typename T, typename Read>
void readList(JsonReader& r, const Json& j, const std::string& path, const char* key, std::vector<T>& out, Read read)
{
    if (r.failed() || !j.contains(key))
        return;
    const std::string at = JsonReader::member(path, key);
    if (!r.isArray(j[key], at))
        return;
    for (size_t i = 0; i < j[key].size() && !r.failed(); ++i) {
        T item;
        read(r, j[key][i], JsonReader::element(at, i), item);
        out.push_back(item);
    }
}

// Converts "2024-05-01T10:00:00Z" to calendar seconds; false on any other form.
bool parseUtc(const std::string& text, time_t& seconds);

} // namespace MachineReader
} // namespace Emu
