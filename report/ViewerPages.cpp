/*
 * Serves the built-in viewer pages as strings. Each string is built on its first call from the
 * embedded bytes and their explicit length, so the page needs no terminator, and later calls share
 * that same string.
 */
#include "report/ViewerPages.h"

namespace YLMSDL_PRIVATE {

namespace EmbeddedPages {
extern const char KRUViewerPage[];
extern const unsigned KRUViewerPageLength;
extern const char WearGaugeViewerPage[];
extern const unsigned WearGaugeViewerPageLength;
}  // namespace EmbeddedPages

const char* const KRUViewerPlaceholder = "<!.DiagHtmlOutput>";

const std::string& KRUViewerTemplate()
{
    static const std::string page(EmbeddedPages::KRUViewerPage, EmbeddedPages::KRUViewerPageLength);
    return page;
}

const std::string& WearGaugeViewerTemplate()
{
    static const std::string page(EmbeddedPages::WearGaugeViewerPage, EmbeddedPages::WearGaugeViewerPageLength);
    return page;
}

}  // namespace YLMSDL_PRIVATE
