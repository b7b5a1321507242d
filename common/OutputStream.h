#pragma once

#include <cstddef>
#include <cstring>

namespace Common {

// A byte sink. Writes report nothing: a destination that cannot take the
// bytes drops them. Streams are shared, never copied.
class OutputStream {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    virtual ~OutputStream();

    virtual void write(const char* data, const unsigned& length) = 0;

    // What write does, for the many short pieces of a rendering: a piece that fits in the room
    // the stream lends is copied there without a call; any other goes through write, as it is.
    void put(const char* data, std::size_t length)
    {
        if (length < static_cast<std::size_t>(m_roomEnd - m_room)) {
            if (length != 0) {
                std::memcpy(m_room, data, length);
                m_room += length;
            }
            return;
        }
        const unsigned count = static_cast<unsigned>(length);
        write(data, count);
    }

    // count copies of c, through the room when they fit, else in pieces through write.
    void putRepeated(char c, std::size_t count)
    {
        if (count < static_cast<std::size_t>(m_roomEnd - m_room)) {
            std::memset(m_room, c, count);
            m_room += count;
            return;
        }
        writeRepeated(c, count);
    }

protected:
    // The free room [m_room, m_roomEnd) a stream that gathers what is written lends to put; it
    // takes back what put filled when its write runs. Streams that gather nothing lend none.
    char* m_room = nullptr;
    char* m_roomEnd = nullptr;

private:
    void writeRepeated(char c, std::size_t count);
};

} // namespace Common
