/*
 * Checks the exact text of command trace lines for the BMIC, SCSI, SCSI pass-through and CSMI
 * pass-through families. It also checks which sink masks receive each family, and the 32-bit hex
 * formatter. Small builders create zeroed requests and pass-through outcomes. Each row attaches a
 * RecordingStream sink with a category mask, runs one trace call and compares the line once its
 * time stamp is stripped.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/CommandTrace.h"
#include "tests/common/RecordingStream.h"

using namespace Interface::SysMod::Command;

namespace {

// The line a sink received, without its time stamp.
std::string lineOf(const RecordingStream& stream)
{
    // Each line must start with '[' and end with a newline. The result is the text after the first
    // "] ", minus that final newline, or the whole text if no stamp is found.
    const std::string text = stream.text();
    const std::string::size_type stamp = text.find("] ");
    EXPECT_EQ('[', text.empty() ? '\0' : text[0]);
    EXPECT_EQ('\n', text.empty() ? '\0' : text.back());
    return stamp == std::string::npos ? text : text.substr(stamp + 2, text.size() - stamp - 3);
}

BMICRequest bmic(uint8_t opcode, uint32_t target, uint32_t direction, uint32_t blocks, uint32_t length)
{
    BMICRequest request = {};
    request.opcode = opcode;
    request.target = target;
    request.direction = direction;
    request.blockCount = blocks;
    request.dataLength = length;
    return request;
}

const uint8_t MODE_SENSE[6] = {0x1A, 0x00, 0x3F, 0x00, 0xFF, 0x00};
const uint8_t SAS[8] = {0x50, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x1A};

SCSIRequest passThrough(uint32_t direction, const uint8_t* cdb, uint8_t cdbLength, uint32_t dataLength,
                        uint32_t senseLength)
{
    SCSIRequest request = {};
    request.direction = direction;
    request.cdb = cdb;
    request.cdbLength = cdbLength;
    request.dataLength = dataLength;
    request.senseLength = senseLength;
    return request;
}

// scsiStatus is set only for delivered outcomes; undelivered ones keep PassThroughStatus's
// default.
PassThroughStatus ended(bool delivered, uint32_t lowLevel, uint8_t scsiStatus = 0, uint32_t transferred = 0)
{
    PassThroughStatus status;
    status.delivered = delivered;
    status.lowLevel = lowLevel;
    if (delivered)
        status.scsiStatus = scsiStatus;
    status.transferred = transferred;
    return status;
}

TEST(CommandTraceTest, EveryLineHasItsExactForm)
{
    SCSIRequest scsi = {};
    scsi.cdb = MODE_SENSE;
    scsi.cdbLength = sizeof MODE_SENSE;
    scsi.scsiStatus = 2;
    scsi.lowLevelStatus = 0x1F;
    // Direction 0 prints In, 2 Out, 4 InOut and 5 None (CSMI), while 1 and 3 print nothing. A
    // nonzero BMIC block count replaces the byte size with (Blocks)N. SCSI families print LLCode
    // with a 0x prefix and CSMI without it. SCSIPT results show the requested length, whereas
    // delivered CSMI results show the transferred count.
    const struct {
        int mask;
        std::function<void()> trace;
        std::string line;
    } rows[] = {
        {16, [] { traceBMICRequest(bmic(0x11, 0x12, 0, 0, 512)); }, "BMIC(11,00000012) Dir:In,DBS:512"},
        {16, [] { traceBMICRequest(bmic(0x11, 0x12, 2, 8, 512)); }, "BMIC(11,00000012) Dir:Out,DBS:(Blocks)8"},
        {16, [] { traceBMICRequest(bmic(0x26, 0xA0B0C0D0, 1, 0, 0)); }, "BMIC(26,A0B0C0D0) Dir:,DBS:0"},
        {16, [] { traceBMICResult(true, bmic(0x11, 0, 0, 0, 0)); }, "BMIC(11) Status:OK"},
        {16, [] { traceBMICResult(false, bmic(0x5D, 0, 0, 0, 0)); }, "BMIC(5D) Status:Failed"},
        {32, [&] { traceSCSIRequest(scsi); }, "SCSI(1A003F00FF00)"},
        {32, [&] { traceSCSIResult(false, scsi); }, "SCSI(1A003F00FF00) Status:Failed,bStatus:2,LLCode:0x0000001F"},
        {32, [] { traceSCSIPassThroughRequest(passThrough(4, MODE_SENSE, 6, 255, 32)); }, "SCSIPT(1A003F00FF00) Dir:InOut,DBS:255,SBS:32"},
        {32, [] { traceSCSIPassThroughRequest(passThrough(3, MODE_SENSE, 0, 1, 0)); }, "SCSIPT() Dir:,DBS:1,SBS:0"},
        {32, [] { traceSCSIPassThroughResult(passThrough(0, MODE_SENSE, 6, 255, 0), ended(true, 5)); }, "SCSIPT(1A003F00FF00) Status:OK,DBS:255"},
        {32, [] { traceSCSIPassThroughResult(passThrough(0, MODE_SENSE, 6, 255, 0), ended(false, 5)); },
         "SCSIPT(1A003F00FF00) Status:Failed,LLCode:0x00000005,DBS:255"},
        {64, [] { traceCSMIPassThroughRequest(2, SAS, passThrough(0, MODE_SENSE, 6, 255, 32)); },
         "CSMIPT(1A003F00FF00) Address:02,500A0B0C0D0E0F1A,Dir:In,DBS:255,SBS:32"},
        {64, [] { traceCSMIPassThroughRequest(2, SAS, passThrough(5, nullptr, 6, 0, 0)); },
         "CSMIPT() Address:02,500A0B0C0D0E0F1A,Dir:None,DBS:0,SBS:0"},
        {64, [] { traceCSMIPassThroughResult(passThrough(0, MODE_SENSE, 6, 0, 0), ended(false, 2)); },
         "CSMIPT(1A003F00FF00),Status:Failed,DBS:0,bStatus:0,LLCode:00000002"},
        // Delivered: the length is what the device returned.
        {64, [] { traceCSMIPassThroughResult(passThrough(0, MODE_SENSE, 6, 255, 0), ended(true, 0, 2, 100)); },
         "CSMIPT(1A003F00FF00),Status:OK,DBS:100,bStatus:2,LLCode:00000000"},
    };
    for (const auto& row : rows) {
        // The sink lives for one row only, so the row's trace is the only text it holds.
        AttachedSink sink(row.mask);
        row.trace();
        EXPECT_EQ(row.line, lineOf(*sink));
    }
}

// Each family goes only to sinks of its own category.
TEST(CommandTraceTest, ASinksMaskPicksTheFamilies)
{
    const struct {
        int mask;
        std::vector<std::string> prefixes;
    } rows[] = {
        {16, {"BMIC("}},
        {32, {"SCSI(", "SCSIPT("}},
        {64, {"CSMIPT("}},
        {16 | 64, {"BMIC(", "CSMIPT("}},
        {1, {}},
    };
    for (const auto& row : rows) {
        AttachedSink sink(row.mask);
        // Any attached sink turns tracing on, even mask 1, which selects no family.
        EXPECT_TRUE(isCommandTraceOn());
        SCSIRequest scsi = {};
        traceBMICRequest(bmic(1, 0, 0, 0, 0));
        traceSCSIRequest(scsi);
        traceSCSIPassThroughRequest(passThrough(0, nullptr, 0, 0, 0));
        traceCSMIPassThroughRequest(0, SAS, passThrough(0, nullptr, 0, 0, 0));
        std::vector<std::string> prefixes;
        for (const std::string& line : sink->lines())
            prefixes.push_back(line.substr(line.find("] ") + 2, line.find('(') - line.find("] ") - 1));
        EXPECT_EQ(row.prefixes, prefixes) << row.mask;
    }
    // Every sink was destroyed with its loop iteration, so tracing reports off.
    EXPECT_FALSE(isCommandTraceOn());
}

TEST(CommandTraceTest, Hex32IsMostSignificantFirst)
{
    const struct {
        uint32_t value;
        const char* text;
    } rows[] = {{31, "0000001F"}, {0, "00000000"}, {0xA1B2C3D4, "A1B2C3D4"}, {0xFFFFFFFF, "FFFFFFFF"}};
    for (const auto& row : rows) {
        // Both overloads must agree: eight uppercase, zero-padded digits, most significant first,
        // so 31 gives 0000001F.
        EXPECT_EQ(row.text, formatHex32(&row.value));
        EXPECT_EQ(row.text, formatHex32(row.value));
    }
}

} // namespace
