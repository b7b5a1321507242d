#pragma once

#include "commands/BmicCommand.h"
#include "sysmod/requests/TransportRoute.h"
#include "tests/schema/RouteAnswer.h"
#include "common/CopyPtr.h"
#include "core/ModRoot.h"
#include "schema/ArrayController.h"
#include "tests/support/ByteFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// Controllers and replies for the tests of the controller information read: a controller under
// a root of its own, hand-written replies from tests/fixtures/bytes with changes written over
// them, and a transport that answers controller commands from a table and records them.
namespace ControllerInfoTest {

typedef std::map<std::string, std::string> Texts;

// A controller of the family under a root of its own, so that searches can start at it.
struct TestController {
    Common::shared_ptr<Core::Device> root{(new Schema::ModRoot())->GetSharedThis()};
    Schema::ArrayController* controller;

    explicit TestController(const std::string& name = "ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2",
                            const std::string& family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL",
                            unsigned short maxLogical = 32, unsigned short maxPhysical = 128)
        : controller(new Schema::ArrayController("c0", 0, maxLogical, maxPhysical, "C0"))
    {
        root->AddDevice(Common::shared_ptr<Core::Device>(controller));
        set("ATTR_NAME_CONTROLLER_NAME", name);
        if (!family.empty())
            set("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", family);
    }

    Schema::ArrayController& operator*() { return *controller; }
    Schema::ArrayController* operator->() { return controller; }

    void set(const std::string& name, const std::string& value)
    {
        controller->SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    }
    std::string text(const std::string& name) const { return controller->GetAttributeString(name); }
    bool has(const std::string& name) const { return controller->HasAttribute(name); }
};

// Every attribute of a device as text, by name.
inline Texts textsOf(const Core::AttributeSource& device)
{
    Texts texts;
    for (Core::AttributeMap::const_iterator it = device.AttributesBegin(); it != device.AttributesEnd(); ++it)
        texts[it->first] = it->second.GetText();
    return texts;
}

// What a table's row expects of an attribute the read leaves out.
const std::string ABSENT = "(absent)";

// One attribute's text, or ABSENT.
inline std::string valueOf(const Texts& texts, const std::string& name)
{
    const auto found = texts.find(name);
    return found == texts.end() ? ABSENT : found->second;
}

// A little-endian number of `width` bytes written at `offset`.
struct Patch {
    std::size_t offset;
    std::uint64_t value;
    std::size_t width;
};

// The bytes of tests/fixtures/bytes/<command>/<name>.hex (a fixture of "" is all zero), never
// fewer than one whole T, with the patches written over them.
template <typename T>
Common::copy_ptr<T> reply(const std::string& command, const std::string& name, const std::vector<Patch>& patches = {})
{
    std::vector<std::uint8_t> bytes;
    if (!name.empty()) {
        const TestSupport::ByteFixture fixture = TestSupport::loadByteFixture(command, name);
        EXPECT_TRUE(fixture.ok()) << command << "/" << name << ": " << fixture.error;
        bytes = fixture.bytes;
    }
    if (bytes.size() < sizeof(T))
        bytes.resize(sizeof(T), 0);
    for (const Patch& patch : patches) {
        if (bytes.size() < patch.offset + patch.width)
            bytes.resize(patch.offset + patch.width, 0);
        for (std::size_t i = 0; i < patch.width; ++i)
            bytes[patch.offset + i] = static_cast<std::uint8_t>(patch.value >> (8 * i));
    }
    Common::copy_ptr<T> held(static_cast<unsigned int>(bytes.size()));
    std::memcpy(held.get(), bytes.data(), bytes.size());
    return held;
}

template <typename T>
Common::copy_ptr<T> zeros(const std::vector<Patch>& patches = {})
{
    return reply<T>("", "", patches);
}

// Answers controller commands by opcode, target and index low byte; a command without an answer
// fails with command status 4. Every command is recorded as "OP/target" in hexadecimal.
class ScriptedRoute : public RefusingRoute {
public:
    void answer(std::uint8_t opcode, std::uint32_t target, std::vector<std::uint8_t> bytes, std::uint8_t indexLow = 0)
    {
        m_answers[std::make_tuple(opcode, target, indexLow)] = std::move(bytes);
    }
    template <typename T>
    void answer(std::uint8_t opcode, std::uint32_t target, const Common::copy_ptr<T>& payload, std::uint8_t indexLow = 0)
    {
        const std::uint8_t* at = reinterpret_cast<const std::uint8_t*>(payload.get());
        answer(opcode, target, std::vector<std::uint8_t>(at, at + payload.byteSize()), indexLow);
    }
    const std::vector<std::string>& sent() const { return m_sent; }

    Completion sendBMIC(const ParsedDeviceAddress&, Interface::SysMod::Command::BMICRequest& request, CacheMode) override
    {
        char name[32];
        std::snprintf(name, sizeof name, "%02X/%X", request.opcode, request.target);
        m_sent.push_back(name);
        const auto found = m_answers.find(std::make_tuple(request.opcode, request.target,
                                                          static_cast<std::uint8_t>(request.index & 0xFF)));
        if (found == m_answers.end()) {
            request.commandStatus = 4;
            return routeAnswer(true);
        }
        if (request.data != nullptr)
            std::memcpy(request.data, found->second.data(),
                        found->second.size() < request.dataLength ? found->second.size() : request.dataLength);
        return routeAnswer(true);
    }
    bool rescan(const ParsedDeviceAddress&) override { return true; }

private:
    std::map<std::tuple<std::uint8_t, std::uint32_t, std::uint8_t>, std::vector<std::uint8_t>> m_answers;
    std::vector<std::string> m_sent;
};

// A scripted route installed for a scope.
struct ScopedScript {
    std::shared_ptr<ScriptedRoute> route = std::make_shared<ScriptedRoute>();
    ScopedTransportRoute installed{route};

    ScriptedRoute* operator->() { return route.get(); }
};

} // namespace ControllerInfoTest
