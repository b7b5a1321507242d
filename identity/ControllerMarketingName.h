#pragma once

#include <string>

// The name a controller is sold under, by its code name; "Veltra" when the code name is
// empty or unknown. Names compare exactly.
std::string getControllerMarketingName(const std::string& controllerName);
