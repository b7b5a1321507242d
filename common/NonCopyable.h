#pragma once

namespace Common {

// Base of every lock and guard: copying one would leave two owners of one POSIX object.
class NonCopyable {
public:
    NonCopyable() = default;
    virtual ~NonCopyable() = default;

    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace Common
