#pragma once

// Drive maps read out of controller replies. A reply may carry one per-drive field in up to three
// places: a 32-drive form, a 128-drive ("big") form, and an extended form of any length at an
// offset that another field of the reply gives. Each template below is bound to one reply layout
// and the byte positions of one such field; it picks the form that fits the controller's device
// maxima, copies it into the map and can write the map back into a reply.
//
// Every read and write stays within the reply buffer's length: a form that the reply does not hold
// in full gives an empty map, and store writes nothing outside the buffer.

#include <cstddef>
#include <cstdint>

#include "common/CopyPtr.h"
#include "structures/DriveMap.h"

// What kind of field a template reads.
struct DriveMapRule {
    bool physical;                // indexed by physical drive (threshold 128), else logical (32)
    bool bitmap;                  // one bit per drive in every form
    std::uint8_t entryWidth;      // bytes per entry in the small, normal and big forms
    std::uint8_t extendedWidth;   // bytes per entry in the extended form
    std::uint8_t formCount;       // 1 extended only, 2 normal and extended, 3 small, big and extended
    bool alwaysExtended;          // takes the extended form whatever the maximum
    bool scalarNormal;            // the normal form is one little-endian number
    bool normalClampedToMaximum;  // the normal form is cut to the maximum number of entries
};

// Byte positions of the field's forms in the reply.
struct DriveMapPositions {
    std::uint32_t smallOffset;
    std::uint32_t smallLength;
    std::uint32_t normalOffset; // the normal form, or the big form of a three-form field
    std::uint32_t normalLength;
    std::uint32_t extendedField; // position and width of the field holding the extended form's offset
    std::uint32_t extendedFieldWidth;
};

// The rule-driven work shared by every template; the templates add only their rule and positions.
class DriveMapAccessor : public DriveMap {
public:
    std::uint32_t getEntryCount() const override;
    // Zeroes, in a reply, the forms that this map does not use.
    virtual void clearUnused(void* reply, std::size_t length) const;
    // Clears the unused forms and writes the map back where it belongs.
    void store(void* reply, std::size_t length) const;

protected:
    DriveMapAccessor() = default;
    virtual const DriveMapRule& rule() const = 0;
    virtual DriveMapPositions positions() const = 0;
    // Chooses the form by the controller's maximum number of drives of the map's kind (physical or
    // logical) and copies it out of the `length` bytes of the reply.
    void read(const void* reply, std::size_t length, std::uint32_t deviceCount);

private:
    void becomeEmpty();
    void write(unsigned char* reply, std::size_t length, std::uint64_t at) const;
};

template <typename Reply>
class DriveMapTemplateBase;

template <typename Payload>
class DriveMapTemplateBase<Common::copy_ptr<Payload>> : public DriveMapAccessor {
public:
    using DriveMapAccessor::clearUnused;
    using DriveMapAccessor::store;
    void clearUnused(Common::copy_ptr<Payload>& reply) const { clearUnused(reply.get(), reply.byteSize()); }
    void store(Common::copy_ptr<Payload>& reply) const { store(reply.get(), reply.byteSize()); }
};

template <typename Reply, typename Rule, std::uint32_t smallOffset, std::uint32_t smallLength,
          std::uint32_t normalOffset, std::uint32_t normalLength, std::uint32_t extendedField,
          std::uint32_t extendedFieldWidth>
class DriveMapTemplate : public DriveMapTemplateBase<Reply> {
public:
    // `length` is how many bytes of the reply are held; `deviceCount` is the controller's maximum
    // number of physical drives for a physical map, of logical drives for a logical one.
    DriveMapTemplate(const void* reply, std::size_t length, std::uint32_t deviceCount)
    {
        this->read(reply, length, deviceCount);
    }
    DriveMapTemplate(const Reply& reply, std::uint32_t deviceCount)
        : DriveMapTemplate(reply.get(), reply.byteSize(), deviceCount)
    {
    }

protected:
    const DriveMapRule& rule() const override { return Rule::value; }
    DriveMapPositions positions() const override
    {
        return {smallOffset, smallLength, normalOffset, normalLength, extendedField, extendedFieldWidth};
    }
};

#define QV_DRIVE_MAP_RULE(NAME, ...)                                                                         \
    struct NAME {                                                                                            \
        static constexpr DriveMapRule value{__VA_ARGS__};                                                    \
    };

namespace DriveMapRules {
//                 name                      physical bitmap width ext forms always scalar clamp
QV_DRIVE_MAP_RULE(PhysicalBitmap1,           true,  true,  0, 0, 1, false, false, false)
QV_DRIVE_MAP_RULE(PhysicalBitmap2,           true,  true,  0, 0, 2, false, false, false)
QV_DRIVE_MAP_RULE(PhysicalBitmap3,           true,  true,  0, 0, 3, false, false, false)
QV_DRIVE_MAP_RULE(LogicalBitmap2,            false, true,  0, 0, 2, false, true,  false)
QV_DRIVE_MAP_RULE(PhysicalByte1,             true,  false, 1, 1, 1, false, false, false)
QV_DRIVE_MAP_RULE(PhysicalByte2,             true,  false, 1, 1, 2, false, false, true)
QV_DRIVE_MAP_RULE(PhysicalByteByteWord3,     true,  false, 1, 2, 3, false, false, false)
QV_DRIVE_MAP_RULE(PhysicalWord1,             true,  false, 2, 2, 1, false, false, false)
QV_DRIVE_MAP_RULE(PhysicalWord2,             true,  false, 2, 2, 2, false, false, false)
QV_DRIVE_MAP_RULE(PhysicalWord3,             true,  false, 2, 2, 3, false, false, false)
QV_DRIVE_MAP_RULE(PhysicalDWordDWordQWord3,  true,  false, 4, 8, 3, false, false, false)
QV_DRIVE_MAP_RULE(LogicalByte1,              false, false, 1, 1, 1, true,  false, false)
QV_DRIVE_MAP_RULE(LogicalByte2,              false, false, 1, 1, 2, false, false, false)
QV_DRIVE_MAP_RULE(LogicalByteWord2,          false, false, 1, 2, 2, true,  false, false)
QV_DRIVE_MAP_RULE(LogicalWord1,              false, false, 2, 2, 1, false, false, false)
QV_DRIVE_MAP_RULE(LogicalWord2,              false, false, 2, 2, 2, false, false, false)
QV_DRIVE_MAP_RULE(LogicalDWord2,             false, false, 4, 4, 2, false, false, false)
QV_DRIVE_MAP_RULE(LogicalDWordQWord2,        false, false, 4, 8, 2, false, false, false)
} // namespace DriveMapRules

#undef QV_DRIVE_MAP_RULE

// Extended form only: (offset-field position, offset-field width).
#define QV_DRIVE_MAP_TEMPLATE_1(NAME, RULE)                                                                  \
    template <typename Reply, std::uint32_t field, std::uint32_t fieldWidth>                                 \
    using NAME = DriveMapTemplate<Reply, DriveMapRules::RULE, 0, 0, 0, 0, field, fieldWidth>;

// (normal offset, normal length, offset-field position, offset-field width).
#define QV_DRIVE_MAP_TEMPLATE_2(NAME, RULE)                                                                  \
    template <typename Reply, std::uint32_t normalOffset, std::uint32_t normalLength, std::uint32_t field,   \
              std::uint32_t fieldWidth>                                                                      \
    using NAME = DriveMapTemplate<Reply, DriveMapRules::RULE, 0, 0, normalOffset, normalLength, field, fieldWidth>;

// (small offset, small length, big offset, big length, offset-field position, offset-field width).
#define QV_DRIVE_MAP_TEMPLATE_3(NAME, RULE)                                                                  \
    template <typename Reply, std::uint32_t smallOffset, std::uint32_t smallLength, std::uint32_t bigOffset, \
              std::uint32_t bigLength, std::uint32_t field, std::uint32_t fieldWidth>                        \
    using NAME =                                                                                             \
        DriveMapTemplate<Reply, DriveMapRules::RULE, smallOffset, smallLength, bigOffset, bigLength, field, fieldWidth>;

QV_DRIVE_MAP_TEMPLATE_1(PhysicalDriveDriveMapTemplate1, PhysicalBitmap1)
QV_DRIVE_MAP_TEMPLATE_2(PhysicalDriveDriveMapTemplate2, PhysicalBitmap2)
QV_DRIVE_MAP_TEMPLATE_3(PhysicalDriveDriveMapTemplate3, PhysicalBitmap3)
QV_DRIVE_MAP_TEMPLATE_2(LogicalDriveDriveMapTemplate2, LogicalBitmap2)
QV_DRIVE_MAP_TEMPLATE_1(PhysicalDriveByteArrayTemplate1, PhysicalByte1)
QV_DRIVE_MAP_TEMPLATE_2(PhysicalDriveByteArrayTemplate2, PhysicalByte2)
QV_DRIVE_MAP_TEMPLATE_3(PhysicalDriveByteByteWordArrayTemplate3, PhysicalByteByteWord3)
QV_DRIVE_MAP_TEMPLATE_1(PhysicalDriveWordArrayTemplate1, PhysicalWord1)
QV_DRIVE_MAP_TEMPLATE_2(PhysicalDriveWordArrayTemplate2, PhysicalWord2)
QV_DRIVE_MAP_TEMPLATE_3(PhysicalDriveWordArrayTemplate3, PhysicalWord3)
QV_DRIVE_MAP_TEMPLATE_3(PhysicalDriveDWordDWordQWordArrayTemplate3, PhysicalDWordDWordQWord3)
QV_DRIVE_MAP_TEMPLATE_1(LogicalDriveByteArrayTemplate1, LogicalByte1)
QV_DRIVE_MAP_TEMPLATE_2(LogicalDriveByteArrayTemplate2, LogicalByte2)
QV_DRIVE_MAP_TEMPLATE_2(LogicalDriveByteWordArrayTemplate2, LogicalByteWord2)
QV_DRIVE_MAP_TEMPLATE_1(LogicalDriveWordArrayTemplate1, LogicalWord1)
QV_DRIVE_MAP_TEMPLATE_2(LogicalDriveWordArrayTemplate2, LogicalWord2)
QV_DRIVE_MAP_TEMPLATE_2(LogicalDriveDWordArrayTemplate2, LogicalDWord2)
QV_DRIVE_MAP_TEMPLATE_2(LogicalDriveDWordQWordArrayTemplate2, LogicalDWordQWord2)

#undef QV_DRIVE_MAP_TEMPLATE_1
#undef QV_DRIVE_MAP_TEMPLATE_2
#undef QV_DRIVE_MAP_TEMPLATE_3
