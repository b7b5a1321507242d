#pragma once

#include "report/Property.h"

namespace YLMSDL_PRIVATE {

// The plain-text diagnostic report of the tree under root.
void WriteTextReport(Common::OutputStream& out, Property& root);

// One node of the text report by its name, recursing into its children.
void WriteTextNode(Common::OutputStream& out, const PropertyPtr& node, int depth);

}  // namespace YLMSDL_PRIVATE
