#pragma once

#include "common/InputStream.h"
#include "common/OutputStream.h"
#include "common/SharedPtr.h"

// The whole input compressed into the output as one zlib-format stream.
// False on any zlib error; part of the output may already be written then.
bool DeflateStream(Common::shared_ptr<Common::InputStream>& input,
                   Common::shared_ptr<Common::OutputStream>& output);

// One zlib stream from the whole input, decompressed into the output in one
// write. The result is limited to 8 MiB; on any failure nothing is written.
bool InflateStream(Common::shared_ptr<Common::InputStream>& input,
                   Common::shared_ptr<Common::OutputStream>& output);
