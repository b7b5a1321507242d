/*
 * Accepts every device by returning a default, available answer.
 */
#include "core/Filter.h"

namespace Core {

FilterReturn NullFilter::apply(const Common::shared_ptr<Device>&) { return FilterReturn(); }

} // namespace Core
