#pragma once

#include <string>

namespace YLMSDL_PRIVATE {

// The fixed pages that show a report in a browser, as built into the library from
// the files under report/viewer/; their lengths are the pages' own.

// The KRU viewer page; the HTML rendering of a report goes in place of its placeholder.
const std::string& KRUViewerTemplate();
extern const char* const KRUViewerPlaceholder;  // "<!.DiagHtmlOutput>"

// The wear-gauge viewer page, stored unchanged beside the data file it loads.
const std::string& WearGaugeViewerTemplate();

}  // namespace YLMSDL_PRIVATE
