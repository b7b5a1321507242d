/*
 * Runs a report either on the calling thread or on a detached worker, copies the generator's
 * progress into fields that a polling caller reads, and turns the cancel flag into the generator's
 * stop answer. StartReport packs the request into heap arguments that GenerateReportThreadFunc
 * owns and deletes. The body fills an empty id list with every top-level device, runs Generate,
 * writes the archive when asked, then clears busy and calls back. Progress strings and counters
 * are copied in and out under one process-wide mutex.
 */
#include "report/library/ReportHelper.h"

#include <pthread.h>

#include "common/Clock.h"
#include "common/ZipArchive.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "report/library/DeviceKinds.h"
#include "operations/DiscoverySettings.h"

namespace YLMSDL_PRIVATE {

namespace {

// Guards the six progress values and the read of the continue flag in UpdateState. Never
// destroyed, so a worker still ending at exit finds it intact.
pthread_mutex_t reportStateMutex = PTHREAD_MUTEX_INITIALIZER;

// Scoped lock on the report-state mutex, so that every exit from a block unlocks it.
class StateLock {
public:
    StateLock() { pthread_mutex_lock(&reportStateMutex); }
    ~StateLock() { pthread_mutex_unlock(&reportStateMutex); }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
};

// Every top-level array controller, failed array controller and host-bus adapter, after the
// top level was read afresh.
std::string EveryTopLevelDevice()
{
    const Common::shared_ptr<Core::Device> root = CReportGenerator::RootDevice();
    std::string list;
    if (!root)
        return list;
    // The command-cache settings are applied to the root before only its top level is read afresh.
    ApplyCommandCacheSettings(root);
    YLMCOMMON::TopLevelReenumeratePredicate predicate(root);
    root->Reenumerate(predicate);
    // Joins the unique ids of the report-kind children with commas: two controllers give
    // "id1,id2", and none gives "".
    for (Core::DeviceList::iterator child = root->ChildrenBegin(); child != root->ChildrenEnd(); ++child) {
        if (!isReportTopLevelKind(**child))
            continue;
        if (!list.empty())
            list += ",";
        list += deviceUniqueId(**child);
    }
    return list;
}

} // namespace

// Filled by each asynchronous start; the worker is detached right after, so the id is never used
// for a join.
pthread_t threadId;
pthread_attr_t attr;

SDReportHelper::SDReportHelper()
    : m_stepIndex(0),
      m_stepCount(0),
      m_deviceIndex(0),
      m_deviceCount(0),
      m_busy(false),
      m_done(false),
      m_continue(true),
      m_zipWriter(nullptr),
      m_archiveComplete(false)
{
}

SDReportHelper::~SDReportHelper()
{
    // A writer still open when the helper is destroyed is closed here.
    if (m_zipWriter)
        ZipCloseWriter(m_zipWriter);
}

void SDReportHelper::ResetProgress()
{
    StateLock lock;
    m_stepIndex = m_stepCount = m_deviceIndex = m_deviceCount = 0;
    m_deviceText.clear();
    m_stepText.clear();
}

bool SDReportHelper::UpdateState(int, unsigned stepIndex, unsigned stepCount, const std::string& stepText,
                                 unsigned deviceIndex, unsigned deviceCount, const std::string& deviceText)
{
    StateLock lock;
    m_stepIndex = stepIndex;
    m_stepCount = stepCount;
    m_stepText = stepText;
    m_deviceIndex = deviceIndex;
    m_deviceCount = deviceCount;
    m_deviceText = deviceText;
    return m_continue;
}

void SDReportHelper::GetState(std::string& deviceText, std::string& stepText, unsigned& stepIndex,
                              unsigned& stepCount, unsigned& deviceIndex, unsigned& deviceCount)
{
    StateLock lock;
    deviceText = m_deviceText;
    stepText = m_stepText;
    stepIndex = m_stepIndex;
    stepCount = m_stepCount;
    deviceIndex = m_deviceIndex;
    deviceCount = m_deviceCount;
}

void SDReportHelper::Cancel()
{
    m_continue = false;
}

YLMSDL::ReportStatus SDReportHelper::GetStatus()
{
    // Starts as 2 with empty progress. While busy it becomes 1 once generation has finished,
    // otherwise 0 with a snapshot of the progress. A cleared continue flag overrides all of these
    // with 3, even after the run has ended, until the next run sets the flag again.
    YLMSDL::ReportStatus status = {2, "", "", 0, 0, 0, 0};
    if (m_busy) {
        if (m_done) {
            status.state = 1;
        } else {
            status.state = 0;
            GetState(status.deviceText, status.stepText, status.stepIndex, status.stepCount, status.deviceIndex,
                     status.deviceCount);
        }
    }
    if (!m_continue)
        status.state = 3;
    return status;
}

void SDReportHelper::StartReport(const std::string& idList, bool consoleFlag, bool ssdFlag, bool archiveFlag,
                                 bool async, YLMSDL::ReportCallback callback, void* userData)
{
    // exchange checks and sets busy in one atomic step, so when two asynchronous starts race, only
    // one proceeds. A synchronous start skips the check.
    if (async && m_busy.exchange(true))
        return;
    m_busy = true;
    m_done = false;
    // From here on the body owns and deletes these arguments; only a failed thread creation
    // deletes them here.
    ReportThreadArgs* args = new ReportThreadArgs{this, idList, consoleFlag, ssdFlag, archiveFlag, callback, userData};
    ResetProgress();
    if (!async) {
        GenerateReportThreadFunc(args);
        return;
    }
    pthread_attr_init(&attr);
    // If the thread cannot be created, busy is released so that a later start can run, and no
    // callback is made.
    if (pthread_create(&threadId, &attr, GenerateReportThreadFunc, args) != 0) {
        pthread_attr_destroy(&attr);
        delete args;
        m_busy = false;
        return;
    }
    pthread_attr_destroy(&attr);
    // Nobody waits for the worker: it tells of its end through the flags and the callback.
    pthread_detach(threadId);
}

void* SDReportHelper::GenerateReportThreadFunc(void* argument)
{
    ReportThreadArgs* args = static_cast<ReportThreadArgs*>(argument);
    SDReportHelper& helper = *args->owner;
    helper.m_busy = true;
    {
        StateLock lock;
        helper.m_deviceIndex = 0;
        helper.m_deviceCount = 0;
        // Continue is reset here, so a cancel left over from an earlier run does not stop this
        // one.
        helper.m_continue = true;
    }
    std::string idList = args->idList;
    if (idList.empty())
        idList = EveryTopLevelDevice();
    const time_t timeStamp = Common::Clock::current().now();
    helper.m_archiveComplete = false;
    const bool produced = helper.m_generator.Generate(&helper, idList, args->consoleFlag, args->ssdFlag);
    // done is set before the archive is written, so polls report state 1 while the archive members
    // are assembled.
    helper.m_done = true;
    if (produced && args->archiveFlag)
        helper.WriteArchiveMembers(idList, args->ssdFlag, timeStamp);
    // The callback and user data are copied out before args is deleted. busy is cleared before the
    // callback, so the callback may start another report.
    const YLMSDL::ReportCallback callback = args->callback;
    void* const userData = args->userData;
    delete args;
    helper.m_busy = false;
    if (callback)
        callback(userData);
    return nullptr;
}

} // namespace YLMSDL_PRIVATE
