#pragma once

#include <string>

namespace Common {

// The bytes shared, through virtual inheritance, by the buffer output and
// input streams. Readers call flush before every look at m_data, so an object
// that is both streams reads what it wrote.
class DataBuffer {
public:
    DataBuffer() = default;
    DataBuffer(const DataBuffer&) = delete;
    DataBuffer& operator=(const DataBuffer&) = delete;
    virtual ~DataBuffer();

    // Brings m_data up to date; nothing to do here.
    virtual void flush();

protected:
    std::string m_data;
};

} // namespace Common
