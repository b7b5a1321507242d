#pragma once

#include "common/Convertible.h"

#include <ctime>
#include <string>

namespace Common {

// The calendar time at construction, with its local broken-down form. Holders read
// the fields directly (the enclosure flash packs the date and time from them).
class time : public Convertible {
public:
    time();
    ~time() override;

    // "YYYY:MM:DD:hh:mm:ss" of the local time.
    std::string toString() const override;

    time_t m_seconds;
    tm m_local;
};

} // namespace Common
