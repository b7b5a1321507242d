#pragma once

// Discovery publishes a discovered device's attributes the way every operation does.
#include "operations/AttributePublish.h"
