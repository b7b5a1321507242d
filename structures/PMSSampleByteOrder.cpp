/*
 * Converts a performance-monitoring sample in place to host order: first the header, then the
 * volume and physical-drive records. convertHeader reads the structure version and, from it, fills
 * a PMSSampleLayout with record sizes, valid lengths and offsets. convertPMSSample then walks the
 * records using those values. Every access goes through SampleBuffer, which skips any field that
 * the buffer does not wholly hold, so a short sample is converted only as far as it reaches.
 */
#include <cstring>

#include "structures/BufferBounds.h"
#include "structures/ByteOrder.h"
#include "structures/PayloadByteOrder.h"

namespace {

// A view of the sample buffer that converts to host order only what it actually holds.
class SampleBuffer {
public:
    // A null buffer is given length zero, so every bounds check is made against an empty buffer.
    SampleBuffer(void* buffer, std::size_t length)
        : m_bytes(static_cast<unsigned char*>(buffer)), m_length(buffer ? length : 0)
    {
    }

    bool holds(std::uint64_t offset, std::size_t width) const
    {
        return bufferHolds(m_length, offset, width);
    }

    void convert16(std::uint64_t offset)
    {
        if (holds(offset, 2))
            convertPayloadNumber(m_bytes + offset, 2);
    }

    void convert32(std::uint64_t offset)
    {
        if (holds(offset, 4))
            convertPayloadNumber(m_bytes + offset, 4);
    }

    void convert32Run(std::uint64_t offset, std::size_t count)
    {
        // Converts count consecutive 32-bit fields from offset. Each field is bounds-checked on
        // its own, so a run that crosses the buffer end converts only the fields before it.
        for (std::size_t i = 0; i < count; ++i)
            convert32(offset + 4 * i);
    }

    // A 32-bit field already in host order; `fallback` when the buffer does not hold it.
    std::uint32_t read32(std::uint64_t offset, std::uint32_t fallback) const
    {
        std::uint32_t value = fallback;
        if (holds(offset, sizeof value))
            std::memcpy(&value, m_bytes + offset, sizeof value);
        return value;
    }

    std::size_t length() const { return m_length; }

private:
    unsigned char* m_bytes;
    std::size_t m_length;
};

// Offsets of header fields within the sample, which starts with a _PMS_RECORD.
#define AT(member) offsetof(_PMS_RECORD, member)

// Converts the header fields that the version defines and sets the record sizes and valid
// lengths it implies. Returns the version.
std::uint32_t convertHeader(SampleBuffer& sample, bool useRecordOffsets, PMSSampleLayout& layout)
{
    sample.convert32Run(AT(dwSampleInterval), 7); // dwSampleInterval to dwPercentActive
    // A buffer too short to hold the version yields 0, which takes none of the branches below, so
    // the layout keeps its defaults.
    const std::uint32_t version = sample.read32(AT(dwStructureVersion), 0);
    // The version checks are cumulative, and later branches overwrite sizes set by earlier ones.
    // For version 108 the volume record size becomes 96, with 84 valid volume bytes and 24 valid
    // physical bytes.
    if (version > 100) {
        sample.convert32(AT(dwLogicalRequestCount));
        sample.convert32(AT(dwMaxOutstandingCmdLists));
        layout.volumeValidBytes = 56;
        layout.physicalValidBytes = 12;
    }
    if (version > 101)
        sample.convert32Run(AT(dwAvgFreePhysicalRequests), 9); // to dwPercentTimeWaitingForDMA
    if (version > 102)
        sample.convert32(AT(dwTotalStructureLength));
    if (version > 103)
        layout.physicalValidBytes = 20;
    if (version > 104) {
        sample.convert16(AT(wMaxLogicalDrivesSupported));
        sample.convert16(AT(wMaxPhysicalDrivesSupported));
        if (useRecordOffsets) {
            sample.convert32(AT(dwOffsetToVolumeData));
            sample.convert32(AT(dwOffsetToPhysicalData));
            // The offset is converted before it is read because read32 returns the bytes as they
            // stand. If the buffer does not hold it, the default volume offset stays.
            layout.volumeDataOffset = sample.read32(AT(dwOffsetToVolumeData), layout.volumeDataOffset);
        }
    }
    if (version > 105)
        sample.convert32(AT(dwFixedFieldsLength));
    if (version > 106) {
        layout.volumeValidBytes = 64;
        layout.physicalValidBytes = 24;
    }
    if (version > 107) {
        layout.volumeRecordSize = 96;
        layout.volumeValidBytes = 84;
    }
    if (version > 108)
        layout.physicalValidBytes = 28;
    if (version > 109) {
        sample.convert32(AT(dwAvgWriteCacheSectorsAvailable));
        sample.convert32(AT(dwAvgDirtyCacheLines));
        sample.convert16(AT(wSizeOfStructureVolumeData));
        sample.convert16(AT(wSizeOfStructurePhysicalData));
        layout.volumeRecordSize = 320;
        layout.volumeValidBytes = 320;
    }
    return version;
}

#undef AT

// Converts the fixed 32-bit fields before reserved1 that lie within validBytes, then each counter
// array that starts within validBytes. For validBytes 32 the fixed loop converts offsets 0 to 28.
// An array whose start is below validBytes is converted whole, even if it runs past validBytes.
void convertVolumeRecord(SampleBuffer& sample, std::uint64_t base, std::uint32_t validBytes)
{
    for (std::size_t k = 0; k < offsetof(_PMS_VOLUME_DATA, reserved1); k += 4) {
        if (k < validBytes)
            sample.convert32(base + k);
    }
    struct CounterArray {
        std::size_t offset;
        std::size_t count;
    };
#define ARRAY(member)                                                                                        \
    CounterArray                                                                                             \
    {                                                                                                        \
        offsetof(_PMS_VOLUME_DATA, member), sizeof(_PMS_VOLUME_DATA::member) / sizeof(std::uint32_t)         \
    }
    static constexpr CounterArray arrays[] = {
        ARRAY(dwReadRequestCountsBySize), ARRAY(dwWriteRequestCountsBySize),
        ARRAY(dwReadRequestCountsByLBAZone), ARRAY(dwWriteRequestCountsByLBAZone)};
#undef ARRAY
    for (const CounterArray& array : arrays) {
        if (validBytes > array.offset)
            sample.convert32Run(base + array.offset, array.count);
    }
}

// Physical records have no counter arrays. With validBytes 0, the default for versions up to 100,
// no field is converted.
void convertPhysicalRecord(SampleBuffer& sample, std::uint64_t base, std::uint32_t validBytes)
{
    for (std::size_t k = 0; k < offsetof(_PMS_PHYSICAL_DATA, reserved1); k += 4) {
        if (k < validBytes)
            sample.convert32(base + k);
    }
}

} // namespace

PMSSampleLayout convertPMSSample(void* buffer, std::size_t length, bool useRecordOffsets,
                                 std::uint16_t logicalCount, std::uint16_t physicalCount)
{
    // Defaults in field order: 64-byte volume records with 32 valid bytes, full-size physical
    // records with none valid, and volume data at offset 88.
    PMSSampleLayout layout{64, sizeof(_PMS_PHYSICAL_DATA), 32, 0, 88, 0};
    SampleBuffer sample(buffer, length);
    const std::uint32_t version = convertHeader(sample, useRecordOffsets, layout);

    // A sample cut short before its physical-data offset places those records at its end, so the
    // walk does not convert its header a second time as records.
    const std::uint32_t end = static_cast<std::uint32_t>(sample.length());
    // Without header offsets, the physical records follow the volume records: 2 volumes of 96
    // bytes at offset 88 put them at 280. A header offset that the buffer does not hold falls back
    // to the buffer end, so the physical walk stops at once.
    layout.physicalDataOffset = useRecordOffsets && version > 104
                                    ? sample.read32(offsetof(_PMS_RECORD, dwOffsetToPhysicalData), end)
                                    : logicalCount * layout.volumeRecordSize + layout.volumeDataOffset;

    // Records that start beyond the buffer end the walk.
    for (std::uint64_t i = 0; i < logicalCount; ++i) {
        // Computed in 64 bits, so base cannot wrap for any 16-bit count. A record that starts
        // inside the buffer but runs past its end is converted only as far as the buffer holds.
        const std::uint64_t base = layout.volumeDataOffset + i * layout.volumeRecordSize;
        if (base >= sample.length())
            break;
        convertVolumeRecord(sample, base, layout.volumeValidBytes);
    }
    for (std::uint64_t j = 0; j < physicalCount; ++j) {
        const std::uint64_t base = layout.physicalDataOffset + j * layout.physicalRecordSize;
        if (base >= sample.length())
            break;
        convertPhysicalRecord(sample, base, layout.physicalValidBytes);
    }
    return layout;
}
