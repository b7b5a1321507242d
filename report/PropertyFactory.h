#pragma once

#include "report/Property.h"

namespace YLMSDL_PRIVATE {

// Holds the root of the current report for the whole process.
class PropertyFactory {
public:
    // A non-empty name starts a new report tree (releasing the previous one);
    // the empty name fetches the current root, creating an unnamed one if none exists.
    static PropertyPtr CreateProperty(const std::string& name);

    static PropertyPtr sm_pRoot;

    PropertyFactory() = delete;
};

}  // namespace YLMSDL_PRIVATE
