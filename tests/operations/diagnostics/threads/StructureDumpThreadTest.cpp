/*
 * Checks that several threads dumping structures at once get the same tree text as a single
 * thread. Each dump puts a byte buffer, read as a named layout, into a fresh structure node and
 * renders the node as text. Four threads convert the same bytes with three layouts, three times
 * each. Their texts are then compared with dumps made on the main thread afterwards.
 */
#include "DiagnosticTreeText.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/engine/TypeFormatters.h"
#include "structures/StructureRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const ERROR_LOG = "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG";

std::string dumpedText(const std::vector<std::uint8_t>& bytes, const char* structure)
{
    const DiagnosticTree::NodePtr node =
        DiagnosticTree::newNode(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STRUCTURE, Core::AttributeMap());
    Operations::ReadDeviceDiagnosticInfo::dumpStructure(structure, bytes.data(),
                                                        static_cast<std::uint32_t>(bytes.size()), node);
    return DiagnosticTest::treeText(node);
}

} // namespace

// Threads converting replies at once, the first conversions of their layouts included, build the
// same trees as one thread alone and share the layouts' keys and texts without a race.
TEST(StructureDumpThreads, ConcurrentConversionsBuildTheSameTrees)
{
    Interface::CommandMod::initialize(false);
    // Formatters are registered on the main thread before any thread starts, so only the
    // conversions run concurrently.
    registerDiagnosticTypeFormatters();
    std::vector<std::uint8_t> bytes(1536);
    // Every seventh byte holds the low eight bits of its index and the rest are zero: index 14
    // holds 14, and index 259 holds 3.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 7 == 0 ? i : 0);
    const char* const layouts[] = {ERROR_LOG, "PHYSICAL_DRIVE_STATUS", "IDENTIFY_CONTROLLER"};

    std::atomic<int> ready(0);
    std::vector<std::vector<std::string>> texts(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        threads.emplace_back([&, t] {
            // Each thread counts itself in and spins until all four have done so, so the first
            // conversions of each layout start together.
            ++ready;
            while (ready.load() < static_cast<int>(texts.size()))
                std::this_thread::yield();
            for (int round = 0; round < 3; ++round)
                for (const char* layout : layouts)
                    texts[t].push_back(dumpedText(bytes, layout));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // texts[0] begins with the three layouts in order, and each must show a member so the check
    // cannot pass on empty trees.
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_NE(std::string::npos, texts[0][i].find("ATTR_NAME_MEMBER")) << layouts[i];
    for (std::size_t t = 0; t < texts.size(); ++t)
        for (std::size_t i = 0; i < texts[t].size(); ++i)
            EXPECT_EQ(dumpedText(bytes, layouts[i % 3]), texts[t][i]) << t << " " << layouts[i % 3];
}
