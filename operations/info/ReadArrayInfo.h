#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <cstdint>
#include <string>

namespace Schema {
class Array;
}

namespace Operations {

// The read of an array: in the top-down pass its label, the geometry of its member drives,
// the layout of its logical drives with their gaps and free space, and its status; in the
// bottom-up pass, once its logical drives are typed, its type.
class ReadArrayInfo : public Schema::VisitorArray,
                      public Core::CapabilityPublisher,
                      public Core::DeviceOperation {
public:
    QV_OPERATION(ReadArrayInfo, Schema::Array);

    // The steps of the visit, each on its own.

    // Publishes the geometry of the smallest data drive, the alignment, the interface and the
    // acceleration mode; sets `erasing` when a data drive is being erased. False when a data
    // drive cannot be read or reports no disk.
    static bool readMemberDrives(Schema::Array& array, bool& erasing);
    // A, B ... Z, AA, AB ... from the array number.
    static void publishLabel(Schema::Array& array);
    // Reads each logical drive's status and placement and publishes the layout, the gaps and
    // the free space; sets the flags, never clears them. A failed command is left in `result`.
    static void readLayout(Schema::Array& array, bool membersNotOk, bool& erasing, bool& initializing,
                           Core::OperationReturn& result);
    // False when a spare of the array holds fewer blocks than its smallest data drive.
    static bool checkSpareDriveSize(Schema::Array& array);
    // Whether a data drive of the array failed through predictive spare activation.
    static bool hasFailedDriveFromPredictiveSpare(Schema::Array& array);
    // The array's type from its logical drives' types; resets their types where a split-mirror
    // set does not pair up.
    static void publishArrayType(Schema::Array& array);
    // Zero operands are skipped: the other operand, or 0 when both are 0 or the multiple does
    // not fit in 64 bits.
    static std::uint64_t leastCommonMultiple(std::uint64_t a, std::uint64_t b);
};

} // namespace Operations
