#pragma once

#include <string>

#include "common/List.h"

// Separates the elements of an attribute value that carries a list of texts
// as one text.
extern const char COMPOUND_ATTRIBUTE_VALUE_DELIMITER[];

// Texts in insertion order; without duplicates, adding a text already held
// does nothing. Texts compare byte for byte.
class CompoundValueList {
public:
    typedef Common::list<std::string>::const_iterator const_iterator;

    explicit CompoundValueList(bool allowDuplicates);
    CompoundValueList(const std::string& compound, bool allowDuplicates);

    void add(const std::string& value);
    bool contains(const std::string& value) const;
    unsigned int size() const;
    void clear();
    const_iterator begin() const;
    const_iterator end() const;

    void addAll(const CompoundValueList& other);
    // Every element equal to one of other's is removed.
    void removeAll(const CompoundValueList& other);
    // The elements of a compound text, added under this list's duplicate rule.
    void addCompound(const std::string& compound);
    void removeCompound(const std::string& compound);

    // Same size and every element of this list held by other; order and
    // repetition are not compared.
    bool equals(const CompoundValueList& other) const;

    // An empty delimiter means COMPOUND_ATTRIBUTE_VALUE_DELIMITER.
    std::string JoinCompoundValue(const std::string& delimiter = std::string()) const;
    // Adds to the list without emptying it first. A text ending in the
    // delimiter has an empty last element, so joining gives the text back.
    void SplitCompoundValue(const std::string& compound);

private:
    Common::list<std::string> m_values;
    bool m_allowDuplicates;
};
