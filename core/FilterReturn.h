#pragma once

#include "core/AttributePublisher.h"
#include "core/AttributeSource.h"

namespace Core {

// A filter's answer: whether the operation applies to the device and, when it does not,
// why (ATTR_NAME_UNAVAILABLE_REASON and sometimes a comment).
class FilterReturn : public AttributePublisher, public AttributeSource {
public:
    FilterReturn(); // available, no attributes
    FilterReturn(const FilterReturn& other);
    ~FilterReturn() override;

    // Takes over the other answer whole: its attributes and its flag.
    FilterReturn& operator=(const FilterReturn& other);

    // Refuses with the reason, replacing an earlier reason.
    FilterReturn& setUnavailable(const char* reason);

    bool available;
};

} // namespace Core
