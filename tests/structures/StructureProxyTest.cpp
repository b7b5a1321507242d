/*
 * Checks how a StructureProxy, built after catalogueCounts and registerStandardTypeProxies have
 * run, lists a structure's members, reports each member's type, size and offset, and renders or
 * writes member values through the registered type proxies. A proxy may wrap no buffer, a const
 * buffer or a mutable buffer. The tests pin that reads and writes touch only members lying wholly
 * inside the bytes actually held, with character arrays as the one case read from a partial field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "StandardTypeProxies.h"
#include "structures/PayloadCatalogue.h"
#include "structures/StructureProxy.h"

namespace {

// The defaults are sentinels, so a test can tell that getMemberInfo left a field unwritten, as it
// does for an unknown member or an invalid proxy.
struct MemberInfo {
    std::string type = "untouched";
    std::uint32_t size = 9999;
    std::uint32_t offset = 9999;
    bool isStructure = false;
};

MemberInfo infoOf(const StructureProxy& proxy, const std::string& member)
{
    MemberInfo info;
    proxy.getMemberInfo(member, info.type, info.size, info.offset, info.isStructure);
    return info;
}

// Copies the names into strings so that whole lists compare with EXPECT_EQ, in the order
// getMemberNames returns them.
std::vector<std::string> namesOf(const StructureProxy& proxy)
{
    std::vector<std::string> names;
    for (const char* name : proxy.getMemberNames())
        names.push_back(name);
    return names;
}

class StructureProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogueCounts();
        registerStandardTypeProxies();
    }
};

TEST_F(StructureProxyTest, ListsMembersInOffsetOrder)
{
    EXPECT_EQ(namesOf(StructureProxy("NO_PAYLOAD")), std::vector<std::string>{"EMPTY"});
    EXPECT_EQ(namesOf(StructureProxy("KEY_RECORDS")),
              (std::vector<std::string>{"wListLength", "reserved", "record"}));
    // The 1044 bytes are the 4 bytes of wListLength and reserved, then record at offset 4 with
    // 1040 bytes: 4 + 1040 = 1044.
    EXPECT_EQ(StructureProxy("KEY_RECORDS").getSize(), 1044u);
}

TEST_F(StructureProxyTest, ReportsMemberTypes)
{
    const StructureProxy keys("KEY_RECORDS");
    // An array of structures keeps its element type name with a " []" suffix and still counts as a
    // structure.
    MemberInfo info = infoOf(keys, "record");
    EXPECT_EQ(info.type, "KEY_RECORD_WITH_STATUS []");
    EXPECT_TRUE(info.isStructure);
    EXPECT_EQ(info.size, 1040u);
    EXPECT_EQ(info.offset, 4u);

    // A member whose type has no registered proxy is reported as "[unknown]" but keeps its real
    // size of 8 bytes.
    info = infoOf(StructureProxy("SCSI_STANDARD_INQUIRY_DATA"), "deviceInfo");
    EXPECT_EQ(info.type, "[unknown]");
    EXPECT_FALSE(info.isStructure);
    EXPECT_EQ(info.size, 8u);

    info = infoOf(StructureProxy("PASS_THROUGH_SPECIAL_INQUIRY"), "standardInquiryResponse");
    EXPECT_EQ(info.type, "SCSI_STANDARD_INQUIRY_DATA");
    EXPECT_TRUE(info.isStructure);
    EXPECT_EQ(info.offset, 14u);

    info = infoOf(keys, "noSuchMember");
    EXPECT_EQ(info.type, "untouched");
    EXPECT_EQ(info.size, 9999u);
}

TEST_F(StructureProxyTest, RendersMemberValues)
{
    _KEY_RECORD_WITH_STATUS record{};
    std::memcpy(record.sFeatureName, "AB\0CDEFG", 8);
    record.dwKeyEntryDate = 0x07E50C1F;
    record.wKeyStatus = 0x18;
    record.reserved[0] = 0x55;
    const StructureProxy proxy("KEY_RECORD_WITH_STATUS", &record, sizeof record);
    // The character array is rendered over all 8 bytes, so the embedded NUL and the text after it
    // survive.
    EXPECT_EQ(proxy.getMemberValue("sFeatureName"), std::string("AB\0CDEFG", 8));
    // The width is fixed by the type: 8 hex digits for a DWORD and 4 for a WORD, even for 0x18.
    // The reserved member renders empty although its first byte is non-zero.
    EXPECT_EQ(proxy.getMemberValue("dwKeyEntryDate"), "0x07E50C1F");
    EXPECT_EQ(proxy.getMemberValue("wKeyStatus"), "0x0018");
    EXPECT_EQ(proxy.getMemberValue("reserved"), "");
    EXPECT_EQ(proxy.getMemberValue("noSuchMember"), "");

    _SCSI_STANDARD_INQUIRY_DATA inquiry{};
    inquiry.deviceInfo.bytes[0] = 0x01;
    inquiry.deviceInfo.bytes[1] = 0xA0;
    inquiry.deviceInfo.bytes[7] = 0xFF;
    // deviceInfo has no type proxy, so its 8 bytes are shown one by one as hex.
    EXPECT_EQ(
        StructureProxy("SCSI_STANDARD_INQUIRY_DATA", &inquiry, sizeof inquiry).getMemberValue("deviceInfo"),
        "0x01 0xA0 0x00 0x00 0x00 0x00 0x00 0xFF");
}

TEST_F(StructureProxyTest, ReadsOnlyTheBytesHeld)
{
    // A reply cut short inside dwErrorsLogged (offset 4) and before the entries.
    const unsigned char reply[6] = {0x14, 0x40, 0x00, 0x00, 0x03, 0x00};
    const StructureProxy proxy("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", reply, sizeof reply);
    // getSize reports the structure's full size, not the 6 bytes held.
    EXPECT_EQ(proxy.getSize(), 1536u);
    EXPECT_EQ(proxy.getMemberValue("wEntryCount"), "0x0040");
    // dwErrorsLogged at offset 4 needs bytes 4 to 7, but only bytes 4 and 5 are held, so it
    // renders empty rather than partly.
    EXPECT_EQ(proxy.getMemberValue("dwErrorsLogged"), "");
    EXPECT_EQ(proxy.getMemberValue("dwReferenceTime"), "");

    const char text[3] = {'A', 'B', 'C'};
    // A character array renders from whatever bytes are held, so 3 bytes give "ABC", while a proxy
    // with no buffer renders nothing.
    EXPECT_EQ(StructureProxy("KEY_RECORD", text, sizeof text).getMemberValue("sFeatureName"), "ABC");
    EXPECT_EQ(StructureProxy("KEY_RECORD").getMemberValue("sFeatureName"), "");
}

TEST_F(StructureProxyTest, UnregisteredNameIsAnEmptyView)
{
    const unsigned char bytes[16] = {1, 2, 3};
    const StructureProxy proxy("NOT_A_PAYLOAD", bytes, sizeof bytes);
    // An unregistered name gives an invalid proxy that ignores its bytes and answers every query
    // as empty, even for EMPTY.
    EXPECT_FALSE(proxy.isValid());
    EXPECT_EQ(proxy.getSize(), 0u);
    EXPECT_TRUE(proxy.getMemberNames().empty());
    EXPECT_EQ(proxy.getMemberValue("EMPTY"), "");
    EXPECT_EQ(infoOf(proxy, "EMPTY").type, "untouched");
}

TEST_F(StructureProxyTest, WritesMembersWithinTheBuffer)
{
    _KEY_RECORD_WITH_STATUS record{};
    StructureProxy proxy("KEY_RECORD_WITH_STATUS", static_cast<void*>(&record), sizeof record);
    proxy.setMemberValue("wKeyStatus", "0x0102");
    proxy.setMemberValue("sLicenseKey", "KEY");
    EXPECT_EQ(record.wKeyStatus, 0x0102);
    EXPECT_STREQ(record.sLicenseKey, "KEY");

    unsigned char shortBuffer[129] = {};
    // With 129 bytes held, wKeyStatus at offset 128 has only one of its two bytes, so the write is
    // skipped.
    StructureProxy cut("KEY_RECORD_WITH_STATUS", static_cast<void*>(shortBuffer), sizeof shortBuffer);
    cut.setMemberValue("wKeyStatus", "0xFFFF"); // one byte held: not a whole WORD
    EXPECT_EQ(shortBuffer[128], 0);

    // A proxy over a const buffer stays read-only, and so does a copy of it: the write through the
    // copy leaves the record unchanged.
    const StructureProxy readOnly("KEY_RECORD_WITH_STATUS", static_cast<const void*>(&record), sizeof record);
    StructureProxy(readOnly).setMemberValue("wKeyStatus", "0x0000");
    EXPECT_EQ(record.wKeyStatus, 0x0102);
}

} // namespace
