#pragma once

#include <cstdint>

// Firmware images in S-record text: records of "S", a type character, two hexadecimal digits
// giving the byte count c and 2c further characters, each followed by an optional line end of
// one or two CR or LF characters.

// Characters to skip at the start of the image: a line end of one or two CR or LF characters.
std::uint32_t leadingLineEnd(const std::uint8_t* text, std::uint32_t length);

struct SRecordBatch {
    std::uint32_t length; // characters of whole records (line ends included) to send
    bool finished;        // nothing but blank filler follows the batch
    bool malformed;       // a record start without "S" and count, or a record past the text
};

// Gathers whole records from the start of the text until the batch reaches `target` characters or
// more, or the text ends. Never reads past `remaining` characters.
SRecordBatch nextSRecordBatch(const std::uint8_t* text, std::uint32_t remaining, std::uint32_t target);
