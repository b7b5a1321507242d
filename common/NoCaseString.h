#pragma once

#include <cstddef>
#include <string>

// A text whose comparisons and searches ignore case (bytes mapped through
// LowerByte); everything else behaves as std::string on the held text.
// Null text pointers are read as the empty text.
class NoCaseString {
public:
    typedef std::string::size_type size_type;
    static const size_type npos = std::string::npos;

    NoCaseString();
    explicit NoCaseString(char c);
    NoCaseString(const char* data, size_type length);
    // The substring of text from pos, at most count bytes.
    NoCaseString(const char* text, size_type pos, size_type count);
    // Takes the text up to its first NUL.
    NoCaseString(const std::string& text);
    NoCaseString(const NoCaseString& other);

    NoCaseString& operator=(const NoCaseString& other);
    NoCaseString& operator=(const std::string& text); // up to its first NUL
    NoCaseString& operator=(const char* text);
    NoCaseString& operator+=(const NoCaseString& other);
    NoCaseString& operator+=(const char* text);
    NoCaseString& replace(size_type pos, size_type count, const std::string& text);
    NoCaseString substr(size_type pos = 0, size_type count = npos) const;

    const char* c_str() const { return m_text.c_str(); }
    size_type size() const { return m_text.size(); }
    operator std::string() const { return m_text; }

    // Walks while both bytes are non-NUL: a text and its own prefix compare 0.
    int compare(const char* text) const;

    size_type find(const char* data, size_type pos, size_type count) const;
    size_type find(char c, size_type pos = 0) const;
    size_type find(const std::string& text, size_type pos = 0) const;
    size_type find(const NoCaseString& text, size_type pos = 0) const;

    size_type rfind(const char* data, size_type pos, size_type count) const;
    size_type rfind(const char* text, size_type pos = npos) const;
    size_type rfind(char c, size_type pos = npos) const;
    size_type rfind(const std::string& text, size_type pos = npos) const;
    size_type rfind(const NoCaseString& text, size_type pos = npos) const;

    // Same size and equal lowered bytes over the whole size.
    bool equals(const char* data, size_type length) const;

private:
    bool matchesAt(size_type pos, const char* data, size_type count) const;

    std::string m_text;
};

bool operator<(const NoCaseString& left, const char* right);
bool operator<(const NoCaseString& left, const std::string& right);
bool operator<(const NoCaseString& left, const NoCaseString& right);

bool operator==(const NoCaseString& left, const char* right);
bool operator==(const NoCaseString& left, const std::string& right);
bool operator==(const NoCaseString& left, const NoCaseString& right);
bool operator!=(const NoCaseString& left, const char* right);
bool operator!=(const NoCaseString& left, const std::string& right);
bool operator!=(const NoCaseString& left, const NoCaseString& right);

NoCaseString operator+(const NoCaseString& left, const NoCaseString& right);
NoCaseString operator+(const NoCaseString& left, const std::string& right);
NoCaseString operator+(const std::string& left, const NoCaseString& right);
NoCaseString operator+(const NoCaseString& left, const char* right);
NoCaseString operator+(const char* left, const NoCaseString& right);
