#include "report/Escaping.h"

#include <cstdio>

#include "report/Property.h"

namespace YLMSDL_PRIVATE {

namespace {

// Length of the well-formed UTF-8 sequence at text[i] (its code point in
// codePoint), or 0 when the bytes there are not one.
size_t Utf8SequenceLength(const std::string& text, size_t i, unsigned& codePoint)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length;
    unsigned minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2; minimum = 0x80; codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3; minimum = 0x800; codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4; minimum = 0x10000; codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - i < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string Hex(const char* format, unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Walks the text a UTF-8 sequence at a time: a byte that starts no well-formed sequence is
// written with invalidFormat (its value as the Latin-1 character); escape appends the
// replacement of a code point that needs one and answers true, or answers false to keep the
// sequence as it stands.
template <typename Escape>
std::string EscapeUtf8(const std::string& text, const char* invalidFormat, Escape escape)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned codePoint = 0;
        const size_t length = Utf8SequenceLength(text, i, codePoint);
        if (length == 0) {
            out += Hex(invalidFormat, static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (!escape(codePoint, out))
            out.append(text, i, length);
        i += length;
    }
    return out;
}

// Bytes every escape here leaves as they are: printable ASCII without XML's and HTML's
// reserved characters. Renderings test every attribute text, so this is one look-up a byte.
class PlainBytes {
public:
    constexpr PlainBytes() : m_plain()
    {
        for (unsigned byte = 0x20; byte <= 0x7E; ++byte)
            m_plain[byte] = byte != '&' && byte != '<' && byte != '>' && byte != '"';
    }
    bool Has(char c) const { return m_plain[static_cast<unsigned char>(c)]; }

private:
    bool m_plain[256];
};

constexpr PlainBytes kPlain;

bool NeedsNoEscape(std::string_view text)
{
    for (const char c : text) {
        if (!kPlain.Has(c))
            return false;
    }
    return true;
}

const char* HTMLEntity(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return nullptr;
    }
}

void Write(Common::OutputStream& out, const char* data, size_t length)
{
    if (length != 0)
        out.put(data, length);
}

// Hands the text to emit as runs of plain bytes, each reserved character replaced by its
// entity; the runs between reserved characters go whole.
template <typename Emit>
void ForEachHTMLRun(std::string_view text, Emit emit)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (kPlain.Has(text[i]))
            continue;
        const char* entity = HTMLEntity(text[i]);
        if (!entity)
            continue;
        emit(text.substr(from, i - from));
        emit(std::string_view(entity));
        from = i + 1;
    }
    emit(text.substr(from));
}

}  // namespace

std::string EscapeXMLAttribute(const std::string& text)
{
    return EscapeUtf8(text, "&#x%02X;", [](unsigned codePoint, std::string& out) {
        switch (codePoint) {
        case '&': out += "&amp;"; return true;
        case '<': out += "&lt;"; return true;
        case '>': out += "&gt;"; return true;
        case '"': out += "&quot;"; return true;
        case '\t': out += "&#9;"; return true;
        case '\n': out += "&#10;"; return true;
        case '\r': out += "&#13;"; return true;
        default:
            // XML 1.0 admits neither other control characters nor U+FFFE and U+FFFF.
            if (codePoint >= 0x20 && codePoint != 0xFFFE && codePoint != 0xFFFF)
                return false;
            out += "&#xFFFD;";
            return true;
        }
    });
}

std::string EscapeJSONString(const std::string& text)
{
    return EscapeUtf8(text, "\\u%04X", [](unsigned codePoint, std::string& out) {
        switch (codePoint) {
        case '"': out += "\\\""; return true;
        case '\\': out += "\\\\"; return true;
        case '\n': out += "\\n"; return true;
        case '\r': out += "\\r"; return true;
        case '\t': out += "\\t"; return true;
        default:
            // U+2028 and U+2029 end a line inside an older script's string literal.
            if (codePoint >= 0x20 && codePoint != 0x2028 && codePoint != 0x2029)
                return false;
            out += Hex("\\u%04X", codePoint);
            return true;
        }
    });
}

std::string EscapeHTML(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    ForEachHTMLRun(text, [&out](std::string_view run) { out.append(run); });
    return out;
}

std::string EscapeHTMLScriptString(const std::string& text)
{
    // Device ids seldom hold anything a script string reserves: those need the HTML escape only.
    bool plain = true;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '\\' || c == '\'' || byte == 0xE2) {
            plain = false;
            break;
        }
    }
    if (plain)
        return EscapeHTML(text);
    std::string script;
    script.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '\'')
            script += '\\';
        if (c < 0x20)
            script += Hex("\\x%02X", c);
        else
            script += static_cast<char>(c);
    }
    // U+2028 and U+2029 end a line inside an older script's string literal.
    for (size_t at = script.find("\xE2\x80"); at != std::string::npos; at = script.find("\xE2\x80", at + 1)) {
        if (at + 2 < script.size() && (script[at + 2] == '\xA8' || script[at + 2] == '\xA9'))
            script.replace(at, 3, script[at + 2] == '\xA8' ? "\\u2028" : "\\u2029");
    }
    return EscapeHTML(script);
}

void WriteEscapedXMLAttribute(Common::OutputStream& out, std::string_view text)
{
    if (NeedsNoEscape(text))
        Write(out, text.data(), text.size());
    else
        out << EscapeXMLAttribute(std::string(text));
}

void WriteEscapedHTML(Common::OutputStream& out, std::string_view text)
{
    ForEachHTMLRun(text, [&out](std::string_view run) { Write(out, run.data(), run.size()); });
}

Common::OutputStream& operator<<(Common::OutputStream& out, const HTMLEscaped& escaped)
{
    WriteEscapedHTML(out, escaped.text);
    return out;
}

}  // namespace YLMSDL_PRIVATE
