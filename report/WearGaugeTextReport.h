#pragma once

#include "report/Property.h"

namespace YLMSDL_PRIVATE {

// The plain-text wear-gauge report of the tree under root.
void WriteWearGaugeTextReport(Common::OutputStream& out, Property& root);

// One node of the wear-gauge text report; only the wear-gauge and drive-info
// sections of a device are printed.
void WriteWearGaugeTextNode(Common::OutputStream& out, const PropertyPtr& node, int level);

}  // namespace YLMSDL_PRIVATE
