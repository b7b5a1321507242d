#pragma once

#include <string>
#include <vector>

#include "common/OutputStream.h"

// Keeps every write separately, so tests can see how output was split.
class RecordingOutputStream : public Common::OutputStream
{
public:
    void write(const char* data, const unsigned& length) override
    {
        writes.push_back(std::string(data, length));
    }

    std::vector<std::string> writes;
};
