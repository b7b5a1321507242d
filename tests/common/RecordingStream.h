#pragma once

#include "common/DebugLog.h"
#include "common/OutputStream.h"
#include "common/SharedPtr.h"

#include <string>
#include <vector>

// Keeps every write call it receives, each with exactly the length it was given.
class RecordingStream : public Common::OutputStream {
public:
    void write(const char* data, const unsigned& length) override { m_writes.emplace_back(data, length); }

    std::string text() const
    {
        std::string all;
        for (const std::string& piece : m_writes)
            all += piece;
        return all;
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::string all = text();
        for (std::string::size_type start = 0, end; start < all.size(); start = end + 1) {
            end = all.find('\n', start);
            if (end == std::string::npos)
                end = all.size();
            result.push_back(all.substr(start, end - start));
        }
        return result;
    }

    std::vector<std::string> m_writes;
};

// Attaches a recording sink for the lifetime of a test and leaves the log empty after.
class AttachedSink {
public:
    explicit AttachedSink(int mask) : m_stream(new RecordingStream) { DebugLogAddSink(mask, m_stream); }
    ~AttachedSink() { DebugLogRemoveAllSinks(); }

    RecordingStream& operator*() const { return *m_stream; }
    RecordingStream* operator->() const { return m_stream.get(); }
    const Common::shared_ptr<RecordingStream>& stream() const { return m_stream; }

private:
    Common::shared_ptr<RecordingStream> m_stream;
};
