/*
 * Defines the buffer's virtual destructor and its empty base flush out of line, for the derived
 * streams.
 */
#include "common/DataBuffer.h"

namespace Common {

DataBuffer::~DataBuffer() {}

void DataBuffer::flush() {}

} // namespace Common
