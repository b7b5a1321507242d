#pragma once

// Formatters between the bytes of one payload member and its text, by registered type name.

#include <cstdint>
#include <string>

class TypeProxy {
public:
    explicit TypeProxy(const std::string& name) : m_name(name) {}
    virtual ~TypeProxy() = default;

    // Replaces `text` with the text of the `*size` bytes at `data`.
    virtual void toString(const void* data, const unsigned int* size, std::string& text) const = 0;
    // Writes the `*size` bytes at `data` from `text`.
    virtual void fromString(void* data, const unsigned int* size, const std::string& text) const = 0;

    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

namespace TypeProxyText {

// "0x" and the element's 2 x width upper-case digits, most significant first; the element is
// little-endian in memory.
void appendHexElement(const unsigned char* element, std::size_t width, std::string& text);

// Reads one element token written by appendHexElement ("0x" optional) into `width` little-endian
// bytes; a token that is not hexadecimal gives 0.
void parseHexElement(const std::string& token, unsigned char* element, std::size_t width);

} // namespace TypeProxyText

// Hexadecimal text of an array of little-endian elements of type T, joined by single blanks;
// trailing bytes that do not fill an element are ignored.
template <typename T, bool littleEndianPayload> class NumberArrayTypeProxy : public TypeProxy {
    static_assert(littleEndianPayload, "payload numbers are little-endian");

public:
    explicit NumberArrayTypeProxy(const std::string& name) : TypeProxy(name) {}

    void toString(const void* data, const unsigned int* size, std::string& text) const override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        const unsigned int count = bytes != nullptr && size != nullptr ? *size / sizeof(T) : 0;
        text.clear();
        text.reserve(count * (sizeof("0x ") - 1 + 2 * sizeof(T)));
        for (unsigned int i = 0; i < count; ++i) {
            if (i > 0)
                text += ' ';
            TypeProxyText::appendHexElement(bytes + i * sizeof(T), sizeof(T), text);
        }
    }

    // One blank-separated token per element, in order; missing tokens leave zero elements.
    void fromString(void* data, const unsigned int* size, const std::string& text) const override
    {
        auto* bytes = static_cast<unsigned char*>(data);
        const unsigned int count = bytes != nullptr && size != nullptr ? *size / sizeof(T) : 0;
        std::string::size_type position = 0;
        for (unsigned int i = 0; i < count; ++i) {
            const std::string::size_type start = text.find_first_not_of(' ', position);
            const std::string::size_type end =
                start == std::string::npos ? std::string::npos : text.find(' ', start);
            const std::string token =
                start == std::string::npos ? std::string() : text.substr(start, end - start);
            TypeProxyText::parseHexElement(token, bytes + i * sizeof(T), sizeof(T));
            position = end;
        }
    }
};

// The same conversions, registered for scalar type names.
template <typename T, bool littleEndianPayload>
class NumberTypeProxy : public NumberArrayTypeProxy<T, littleEndianPayload> {
public:
    explicit NumberTypeProxy(const std::string& name) : NumberArrayTypeProxy<T, littleEndianPayload>(name) {}
};

// Byte-wise hexadecimal, the formatter of types that have no proxy of their own.
class HexTypeProxy : public NumberArrayTypeProxy<unsigned char, true> {
public:
    explicit HexTypeProxy(const std::string& name) : NumberArrayTypeProxy<unsigned char, true>(name) {}
};

// Text members: the bytes as they are, zero bytes included.
class StringTypeProxy : public TypeProxy {
public:
    explicit StringTypeProxy(const std::string& name) : TypeProxy(name) {}
    void toString(const void* data, const unsigned int* size, std::string& text) const override;
    // At most `*size` characters; a shorter text is followed by zero bytes up to the field's end.
    void fromString(void* data, const unsigned int* size, const std::string& text) const override;
};

// Reserved bytes: no text; writing zeroes them.
class NullTypeProxy : public TypeProxy {
public:
    explicit NullTypeProxy(const std::string& name) : TypeProxy(name) {}
    void toString(const void* data, const unsigned int* size, std::string& text) const override;
    void fromString(void* data, const unsigned int* size, const std::string& text) const override;
};
