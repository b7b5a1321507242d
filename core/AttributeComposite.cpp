/*
 * Interns node names so that every NodeKind of one text holds the same string pointer, which turns
 * comparing two kinds into a pointer comparison. Texts from std::string or string_view go through
 * one locked, process-wide set. Constant C strings first try a small per-thread cache that takes
 * no lock. The node class copies its name and value, and the list of shared children.
 */
#include "core/AttributeComposite.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

namespace Core {

namespace {

const std::string* emptyKind()
{
    // Allocated and never freed, so the pointer stays valid during static destruction. Every empty
    // text, from any constructor, maps here, so empty kinds compare equal.
    static const std::string* const empty = new std::string();
    return empty;
}

// Every distinct name once. Never freed: nodes may still be released while the program ends.
const std::string* internKind(std::string_view text)
{
    if (text.empty())
        return emptyKind();
    static std::mutex* const guard = new std::mutex;
    // std::less<> lets find take the string_view without building a string, and set elements never
    // move, so each returned address lasts for the run.
    static std::set<std::string, std::less<>>* const texts = new std::set<std::string, std::less<>>;
    std::lock_guard<std::mutex> hold(*guard);
    std::set<std::string, std::less<>>::iterator found = texts->find(text);
    if (found == texts->end())
        found = texts->emplace(text).first;
    return &*found;
}

// A thread's last few constant names by address. The text is compared as well, so a
// constant's address reused for another text (a caller's buffer) still finds its own name.
const std::string* internConstantKind(const char* text)
{
    struct Entry {
        const char* address;
        const std::string* kind;
    };
    constexpr unsigned kEntries = 8;
    thread_local Entry entries[kEntries] = {};
    thread_local unsigned next = 0;
    for (const Entry& entry : entries) {
        if (entry.address == text && std::strcmp(entry.kind->c_str(), text) == 0)
            return entry.kind;
    }
    const std::string* kind = internKind(text);
    // Entries are replaced round robin: the ninth distinct address evicts the first.
    entries[next] = Entry{text, kind};
    next = (next + 1) % kEntries;
    return kind;
}

} // namespace

NodeKind::NodeKind() : m_text(emptyKind()) {}

// A null text is taken as the empty name.
NodeKind::NodeKind(const char* text) : m_text(text ? internConstantKind(text) : emptyKind()) {}

NodeKind::NodeKind(std::string_view text) : m_text(internKind(text)) {}

AttributeComposite::AttributeComposite() {}

AttributeComposite::AttributeComposite(const std::string& name, const AttributeValue& value)
    : first(name), second(value)
{
}

AttributeComposite::AttributeComposite(const char* name, const AttributeValue& value) : first(name), second(value) {}

AttributeComposite::AttributeComposite(const std::string& name, AttributeValue&& value)
    : first(name), second(std::move(value))
{
}

AttributeComposite::AttributeComposite(const char* name, AttributeValue&& value)
    : first(name), second(std::move(value))
{
}

AttributeComposite::AttributeComposite(const Attribute& attribute) : first(attribute.first), second(attribute.second) {}

AttributeComposite::AttributeComposite(const AttributeComposite& other)
    : Common::Convertible(other), AttributeCompositeSubscriber(other), first(other.first), second(other.second),
      m_children(other.m_children)
{
}

AttributeComposite& AttributeComposite::operator=(const AttributeComposite& other)
{
    if (this != &other) {
        first = other.first;
        second = other.second;
        m_children = other.m_children;
    }
    return *this;
}

AttributeComposite::~AttributeComposite() {}

void AttributeComposite::AddChild(const Common::shared_ptr<AttributeComposite>& child) { m_children.push_back(child); }

// Matches by node identity, not by name or value; returns end when the node is not a child.
AttributeCompositeList::iterator AttributeComposite::RemoveChild(const Common::shared_ptr<AttributeComposite>& child)
{
    for (AttributeCompositeList::iterator it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child.get())
            return m_children.erase(it);
    }
    return m_children.end();
}

AttributeCompositeList::iterator AttributeComposite::ChildrenBegin() { return m_children.begin(); }

AttributeCompositeList::iterator AttributeComposite::ChildrenEnd() { return m_children.end(); }

} // namespace Core
