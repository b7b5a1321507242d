/*
 * Checks how machine files are loaded, how a failed server start reports a validation error, and
 * what tree the server generates. It covers the demo tree against a stored manifest and the counts
 * of the large machine's devices and nodes. Machines are named either by a bundled name or by the
 * path of a file.
 */
#include <gtest/gtest.h>

#include "emulator/machine/Loader.h"
#include "emulator/server/EmulatedServer.h"
#include "emulator/tree/Manifest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace Emu;

// Reads the whole file as bytes. A missing file gives an empty string, which then fails the
// manifest comparison.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BundledMachines, EachLoadsAndAHostileOneOnlyWithItsFlag)
{
    const struct {
        const char* name;
        bool hostile;
    } machines[] = {{"empty", false}, {"demo", false}, {"mixed", false}, {"large", false}, {"hostile", true}};
    for (const auto& m : machines) {
        Model::Machine machine;
        std::string error;
        LoadOptions options;
        const std::string path = machinePath(m.name, "");
        // Without allowHostile only the hostile machine is refused, and its message begins with
        // the file's path.
        EXPECT_EQ(!m.hostile, loadMachineFile(path, options, machine, error)) << m.name << ": " << error;
        if (m.hostile) {
            EXPECT_EQ(path + ": hostile: a hostile machine loads only when the caller allows hostile machines", error);
        }
        // The same options then allow hostile machines, and every machine must load and carry its
        // own name.
        options.allowHostile = true;
        EXPECT_TRUE(loadMachineFile(path, options, machine, error)) << m.name << ": " << error;
        EXPECT_EQ(m.name, machine.name);
    }
}

TEST(BundledMachines, ABadMachineFileStopsTheServerWithTheValidatorsMessage)
{
    char path[] = "/tmp/qvemu-bad-XXXXXX.json";
    // The 5 tells mkstemps to keep .json as a suffix while it fills in the XXXXXX.
    const int fd = mkstemps(path, 5);
    ASSERT_GE(fd, 0);
    // Drive d0 names box 1, but the controller declares no enclosure, which the validator rejects.
    const std::string text = R"({"controllers": [{"id": "c0", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"},
        "drives": [{"id": "d0", "box": 1, "bay": 1}]}]})";
    ASSERT_EQ(static_cast<ssize_t>(text.size()), write(fd, text.data(), text.size()));
    close(fd);
    EmulatedServer server;
    ServerOptions options;
    options.machine = path;
    std::string error;
    EXPECT_FALSE(server.start(options, error));
    // The validator's message arrives with the machine file's path before it.
    EXPECT_EQ(std::string(path) + ": controllers[0].drives[0].box: no enclosure is box 1", error);
    std::remove(path);
}

// The demo machine's tree, link by link and byte by byte, against the reviewed manifest. With
// QV_UPDATE_GOLDEN set the manifest is written instead.
TEST(GeneratedTree, DemoMatchesItsManifest)
{
    EmulatedServer server;
    ServerOptions options;
    options.machine = "demo";
    std::string error;
    ASSERT_TRUE(server.start(options, error)) << error;
    const std::string golden = std::string(QV_TEST_DATA_DIR) + "/fixtures/trees/demo.manifest";
    // The manifest lists every link and every file's bytes under the generated root, so any change
    // in generation shows up as a difference.
    const std::string manifest = treeManifest(server.root());
    // With QV_UPDATE_GOLDEN set, the golden file is rewritten first, so the comparison that
    // follows matches what was just written.
    if (std::getenv("QV_UPDATE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << manifest;
    EXPECT_EQ(readFile(golden), manifest);
}

// Not a timed test: the time is printed for the record, nothing depends on it.
TEST(GeneratedTree, LargeHasAllItsDevicesAndNodes)
{
    const auto begin = std::chrono::steady_clock::now();
    EmulatedServer server;
    ServerOptions options;
    options.machine = "large";
    std::string error;
    ASSERT_TRUE(server.start(options, error)) << error;
    // Covers both loading and tree generation, since start does both.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    std::printf("large: loaded and generated in %lld ms\n", static_cast<long long>(took.count()));
    const Model::Machine& m = server.machine();
    ASSERT_EQ(2u, m.controllers.size());
    for (const auto& c : m.controllers) {
        EXPECT_EQ(200u, c.drives.size());
        EXPECT_EQ(8u, c.enclosures.size());
        // On each controller, the expander of the eighth enclosure is numbered 215.
        EXPECT_EQ(215u, c.enclosures[7].expander->number);
        EXPECT_EQ(199u, c.drives[199].number);
    }
    // 10 arrays of four logical drives, and 11 arrays of one.
    EXPECT_EQ(10u, m.controllers[0].arrays.size());
    EXPECT_EQ(11u, m.controllers[1].arrays.size());
    size_t volumes = 0;
    // Counts block nodes with the volume role; the bool adds 1 or 0.
    for (const NodeSpec& node : server.tree().nodes)
        volumes += node.role == "volume" && node.kind == NodeKind::Block;
    // 40 logical drives on the first controller, 11 on the second.
    EXPECT_EQ(51u, volumes);
}

} // namespace
