/*
 * Keeps an ordered list of strings that is written to and read from one text joined by a
 * three-character delimiter. Adding skips a value already present unless duplicates are allowed,
 * and removing deletes every copy. A compound text is parsed into a temporary list, keeping
 * duplicates when adding and dropping them when removing. That list is then merged through add or
 * removeAll, so this list's own duplicate rule still applies.
 */
#include "common/CompoundValueList.h"

const char COMPOUND_ATTRIBUTE_VALUE_DELIMITER[] = "*-*";

CompoundValueList::CompoundValueList(bool allowDuplicates) : m_allowDuplicates(allowDuplicates) {}

CompoundValueList::CompoundValueList(const std::string& compound, bool allowDuplicates)
    : m_allowDuplicates(allowDuplicates)
{
    SplitCompoundValue(compound);
}

void CompoundValueList::add(const std::string& value)
{
    if (!m_allowDuplicates && contains(value))
        return;
    m_values.push_back(value);
}

bool CompoundValueList::contains(const std::string& value) const
{
    return Common::find(m_values.begin(), m_values.end(), value) != m_values.end();
}

unsigned int CompoundValueList::size() const
{
    return m_values.size();
}

void CompoundValueList::clear()
{
    m_values.clear();
}

CompoundValueList::const_iterator CompoundValueList::begin() const
{
    return m_values.begin();
}

CompoundValueList::const_iterator CompoundValueList::end() const
{
    return m_values.end();
}

void CompoundValueList::addAll(const CompoundValueList& other)
{
    // A copy, so that adding a list to itself ends.
    const Common::list<std::string> values(other.m_values);
    for (const std::string& value : values)
        add(value);
}

void CompoundValueList::removeAll(const CompoundValueList& other)
{
    // Copied so that removing a list from itself does not erase elements of the list being walked.
    const Common::list<std::string> unwanted(other.m_values);
    for (const std::string& value : unwanted) {
        for (const_iterator it = m_values.begin(); it != m_values.end();) {
            if (*it == value)
                it = m_values.erase(it);
            else
                ++it;
        }
    }
}

void CompoundValueList::addCompound(const std::string& compound)
{
    addAll(CompoundValueList(compound, true));
}

void CompoundValueList::removeCompound(const std::string& compound)
{
    removeAll(CompoundValueList(compound, false));
}

bool CompoundValueList::equals(const CompoundValueList& other) const
{
    // Equal sizes plus membership ignore order and counts: with duplicates, ['a','a','b'] and
    // ['a','b','b'] compare equal.
    if (size() != other.size())
        return false;
    for (const std::string& value : m_values) {
        if (!other.contains(value))
            return false;
    }
    return true;
}

std::string CompoundValueList::JoinCompoundValue(const std::string& delimiter) const
{
    const std::string separator = delimiter.empty() ? COMPOUND_ATTRIBUTE_VALUE_DELIMITER : delimiter;
    std::string joined;
    unsigned int remaining = size();
    for (const std::string& value : m_values) {
        joined += value;
        // The separator goes only between values: ['a','b'] joins to 'a*-*b', an empty list to ''.
        if (--remaining > 0)
            joined += separator;
    }
    return joined;
}

void CompoundValueList::SplitCompoundValue(const std::string& compound)
{
    // An empty text yields no elements, so a list holding one empty value joins to '' and does not
    // survive a split.
    if (compound.empty())
        return;
    // The pieces between delimiters, then whatever follows the last one: an
    // empty element when the text ends in the delimiter. The text is split as
    // it is, never with a delimiter appended, which could overlap a trailing
    // part of one ('a*-') and lose those bytes.
    const std::string delimiter = COMPOUND_ATTRIBUTE_VALUE_DELIMITER;
    std::string::size_type start = 0;
    for (std::string::size_type at = compound.find(delimiter); at != std::string::npos;
         at = compound.find(delimiter, start)) {
        // 'a*-**-*b' gives 'a', '' and 'b'; each piece passes through add, so the duplicate rule
        // applies while splitting.
        add(compound.substr(start, at - start));
        start = at + delimiter.size();
    }
    add(compound.substr(start));
}
