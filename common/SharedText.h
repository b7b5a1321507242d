#pragma once

#include <memory>
#include <string>

namespace Common {

// A text that never changes after it is made, shared by every copy: copying one copies no
// characters. Copies may live in different threads.
class SharedText {
public:
    explicit SharedText(const std::string& text) : m_text(std::make_shared<const std::string>(text)) {}

    const std::string& text() const { return *m_text; }

private:
    std::shared_ptr<const std::string> m_text;
};

} // namespace Common
