#include "report/PropertyAttributes.h"

#include <cstring>
#include <limits>
#include <vector>

namespace YLMSDL_PRIVATE {

namespace {

const std::size_t kLength = sizeof(std::uint32_t);
// Nodes hold a handful of attributes: up to this many are gathered without an allocation.
const std::size_t kGathered = 16;

void WriteCount(char* at, std::size_t count)
{
    const std::uint32_t value = static_cast<std::uint32_t>(count);
    std::memcpy(at, &value, kLength);
}

std::size_t LengthBytes(std::size_t length)
{
    std::size_t bytes = 1;
    for (; length >= 0x80; length >>= 7)
        ++bytes;
    return bytes;
}

void WriteLength(char*& at, std::size_t length)
{
    for (; length >= 0x80; length >>= 7)
        *at++ = static_cast<char>(0x80 | (length & 0x7F));
    *at++ = static_cast<char>(length);
}

// An empty view may have no bytes to copy from at all.
void Copy(char*& at, std::string_view text)
{
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    at += text.size();
}

// A text longer than 32 bits can count is cut there: no report member could hold it anyway.
std::string_view Bounded(std::string_view text)
{
    const std::size_t most = std::numeric_limits<std::uint32_t>::max() / 4;
    return text.size() > most ? text.substr(0, most) : text;
}

// Entries gathered for a new block: a small array, a vector beyond it.
class Gathered {
public:
    void Add(const PropertyAttributes::Entry& entry)
    {
        if (m_count < kGathered)
            m_small[m_count] = entry;
        else {
            if (m_large.empty())
                m_large.assign(m_small, m_small + kGathered);
            m_large.push_back(entry);
        }
        ++m_count;
    }
    PropertyAttributes::Entry* Data() { return m_count <= kGathered ? m_small : m_large.data(); }
    std::size_t Count() const { return m_count; }

    // Stable by key, then only the last entry of each key is kept.
    std::size_t SortAndMerge()
    {
        PropertyAttributes::Entry* entries = Data();
        for (std::size_t i = 1; i < m_count; ++i) {
            const PropertyAttributes::Entry moving = entries[i];
            std::size_t at = i;
            for (; at > 0 && Less(moving.first, entries[at - 1].first); --at)
                entries[at] = entries[at - 1];
            entries[at] = moving;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            if (kept > 0 && entries[kept - 1].first == entries[i].first)
                entries[kept - 1] = entries[i];
            else
                entries[kept++] = entries[i];
        }
        return kept;
    }

private:
    // Byte order; a node's keys mostly differ in their first byte, which settles it without a call.
    static bool Less(std::string_view a, std::string_view b)
    {
        if (!a.empty() && !b.empty() && a[0] != b[0])
            return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
        return a < b;
    }

    PropertyAttributes::Entry m_small[kGathered];
    std::vector<PropertyAttributes::Entry> m_large;
    std::size_t m_count = 0;
};

// Every known key is found at its own place, and only there.
constexpr bool KnownKeysFindTheirPlaces()
{
    for (std::size_t known = 1; known < PropertyAttributes::kKnownKeyCount; ++known) {
        if (PropertyAttributes::KnownKey(PropertyAttributes::kKnownKeys[known]) != known)
            return false;
    }
    return PropertyAttributes::KnownKey("") == 0 && PropertyAttributes::KnownKey("Id") == 0;
}
static_assert(KnownKeysFindTheirPlaces(), "KnownKey's cases follow kKnownKeys");

} // namespace

PropertyAttributes::PropertyAttributes(const PropertyAttributes& other)
{
    *this = other;
}

PropertyAttributes& PropertyAttributes::operator=(const PropertyAttributes& other)
{
    if (this == &other)
        return *this;
    if (!other.m_block) {
        m_block.reset();
        return *this;
    }
    const std::size_t bytes = kLength + other.RecordBytes();
    std::unique_ptr<char[]> block(new char[bytes]);
    std::memcpy(block.get(), other.m_block.get(), bytes);
    m_block = std::move(block);
    return *this;
}

unsigned PropertyAttributes::size() const
{
    unsigned count = 0;
    for (const_iterator entry = begin(); entry != end(); ++entry)
        ++count;
    return count;
}

void PropertyAttributes::Set(std::string_view key, std::string_view text)
{
    const Entry entry = {key, text};
    Assign(&entry, 1);
}

void PropertyAttributes::Assign(const Entry* entries, std::size_t count)
{
    Gathered gathered;
    for (const_iterator held = begin(); held != end(); ++held)
        gathered.Add(*held);
    for (std::size_t i = 0; i < count; ++i)
        gathered.Add(Entry{Bounded(entries[i].first), Bounded(entries[i].second)});
    const std::size_t kept = gathered.SortAndMerge();
    // The entries may point into the block held now: it goes only once the new one is written.
    Build(gathered.Data(), kept);
}

void PropertyAttributes::Build(const Entry* sorted, std::size_t count)
{
    if (count == 0) {
        m_block.reset();
        return;
    }
    unsigned char known[kGathered];
    std::size_t records = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char key = KnownKey(sorted[i].first);
        if (i < kGathered)
            known[i] = key;
        records += 1 + LengthBytes(sorted[i].second.size()) + sorted[i].second.size();
        if (key == 0)
            records += LengthBytes(sorted[i].first.size()) + sorted[i].first.size();
    }
    std::unique_ptr<char[]> block(new char[kLength + records]);
    WriteCount(block.get(), records);
    char* at = block.get() + kLength;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char key = i < kGathered ? known[i] : KnownKey(sorted[i].first);
        *at++ = static_cast<char>(key);
        if (key == 0) {
            WriteLength(at, sorted[i].first.size());
            Copy(at, sorted[i].first);
        }
        WriteLength(at, sorted[i].second.size());
        Copy(at, sorted[i].second);
    }
    m_block = std::move(block);
}

} // namespace YLMSDL_PRIVATE
