#pragma once

#include "report/Property.h"

namespace ReportTest {

// A diagnostic report: two header entries, a controller with messages, sections,
// a table and an attached drive, and a host-bus adapter without anything.
YLMSDL_PRIVATE::PropertyPtr SampleKRUReport();

// A wear-gauge report: header entries, a controller with two solid-state drives
// and a drive outside the controller family.
YLMSDL_PRIVATE::PropertyPtr SampleWearGaugeReport();

}  // namespace ReportTest
