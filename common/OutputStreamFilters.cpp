/*
 * Implements the two filtering streams. The NUL dropper gathers bytes in a fixed buffer that it
 * lends to put, and splits them at NULs on the way out. The replacer holds text in a string and
 * rewrites each occurrence as it passes the text on.
 */
#include "common/OutputStreamFilters.h"

#include <cstring>

namespace Common {

namespace {

// Bytes gathered before a search: searches stay few and the held text stays in the cache.
const std::string::size_type kBatch = 1u << 16;

void Pass(OutputStream& target, const char* data, std::string::size_type length)
{
    if (length == 0)
        return;
    const unsigned count = static_cast<unsigned>(length);
    target.write(data, count);
}

} // namespace

OutputStreamDroppingNul::OutputStreamDroppingNul(OutputStream& target)
    : m_target(target), m_gathered(kBatch)
{
    // What is gathered is [m_gathered.data(), m_room); the room is the rest.
    m_room = m_gathered.data();
    m_roomEnd = m_room + kBatch;
}

OutputStreamDroppingNul::~OutputStreamDroppingNul()
{
    finish();
}

void OutputStreamDroppingNul::write(const char* data, const unsigned& length)
{
    if (!data || length == 0)
        return;
    // put advances m_room too, so the room left decides; when the piece does not fit, what is
    // gathered goes out first.
    if (length > static_cast<size_t>(m_roomEnd - m_room)) {
        finish();
        // After finish the room is empty again, so a piece below kBatch fits; a larger one is
        // passed on without the copy.
        if (length >= kBatch) {
            passOn(data, length);
            return;
        }
    }
    std::memcpy(m_room, data, length);
    m_room += length;
}

void OutputStreamDroppingNul::finish()
{
    // Includes whatever put placed in the room, since put moves m_room as well.
    passOn(m_gathered.data(), m_room - m_gathered.data());
    m_room = m_gathered.data();
}

void OutputStreamDroppingNul::passOn(const char* data, size_t length)
{
    const char* end = data + length;
    while (data < end) {
        // Each NUL ends a piece and is skipped: "a\0\0bc" passes "a" and "bc", and Pass drops the
        // empty piece between the two NULs.
        const char* nul = static_cast<const char*>(std::memchr(data, '\0', end - data));
        const char* stop = nul ? nul : end;
        Pass(m_target, data, stop - data);
        data = nul ? nul + 1 : end;
    }
}

OutputStreamReplacingText::OutputStreamReplacingText(OutputStream& target, const std::string& text,
                                                     const std::string& replacement)
    : m_target(target), m_text(text), m_replacement(replacement)
{
}

void OutputStreamReplacingText::write(const char* data, const unsigned& length)
{
    if (!data || length == 0)
        return;
    // An empty text would be found at every position, so writes go straight to the target.
    if (m_text.empty()) {
        m_target.write(data, length);
        return;
    }
    m_held.append(data, length);
    if (m_held.size() >= kBatch)
        passOn(false);
}

void OutputStreamReplacingText::finish()
{
    passOn(true);
}

// Passes on the held bytes with the occurrences replaced; unless all go, keeps the tail an
// occurrence may still start in.
void OutputStreamReplacingText::passOn(bool all)
{
    std::string::size_type from = 0;
    for (std::string::size_type at = m_held.find(m_text); at != std::string::npos;
         at = m_held.find(m_text, from)) {
        Pass(m_target, m_held.data() + from, at - from);
        Pass(m_target, m_replacement.data(), m_replacement.size());
        from = at + m_text.size();
    }
    std::string::size_type passed = m_held.size();
    if (!all)
        passed = m_held.size() - from >= m_text.size() ? m_held.size() - (m_text.size() - 1) : from;
    Pass(m_target, m_held.data() + from, passed - from);
    m_held.erase(0, passed);
}

} // namespace Common
