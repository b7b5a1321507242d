/*
 * Every scanner starts unfailed with no error message.
 */
#include "report/eventlog/ReportScanner.h"

namespace YLMSDL_PRIVATE {

ReportScanner::ReportScanner() : m_failed(false), m_error() {}

ReportScanner::~ReportScanner() {}

}  // namespace YLMSDL_PRIVATE
