#include "common/OutputStream.h"

namespace Common {

OutputStream::~OutputStream() {}

} // namespace Common
