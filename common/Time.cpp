/*
 * Captures the clock's current seconds once at construction and converts them to local broken-down
 * time with the reentrant localtime_r.
 */
#include "common/Time.h"

#include "common/Clock.h"

#include <cstdio>

namespace Common {

time::time() : m_seconds(Clock::current().now()), m_local()
{
    localtime_r(&m_seconds, &m_local);
}

time::~time()
{
}

std::string time::toString() const
{
    char text[64];
    snprintf(text, sizeof(text), "%04d:%02d:%02d:%02d:%02d:%02d", m_local.tm_year + 1900,
             m_local.tm_mon + 1, m_local.tm_mday, m_local.tm_hour, m_local.tm_min, m_local.tm_sec);
    return text;
}

} // namespace Common
