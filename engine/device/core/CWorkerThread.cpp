/*
 * Wraps a platform thread. start stores the priority and launches run on the new thread through
 * threadEntry, and join and the destructor wait for it. setPriority both records the kind and
 * applies it to the thread.
 */
#include "engine/device/core/CWorkerThread.h"

#include "engine/foundation/CLogWriter.h"

namespace yvo {
namespace {

// For example, kind 1 gives Lowest, 2 gives Highest, and 0 or 7 give Normal.
platform::ThreadPriority priorityOfKind(int32_t kind) {
  if (kind == CWorkerThread::kPriorityLowest) return platform::ThreadPriority::Lowest;
  if (kind == CWorkerThread::kPriorityHighest) return platform::ThreadPriority::Highest;
  return platform::ThreadPriority::Normal;
}

}  // namespace

CWorkerThread::CWorkerThread(ThreadFunction function, void* userData)
    : m_function(function), m_userData(userData) {}

CWorkerThread::~CWorkerThread() {
  join();
}

bool CWorkerThread::start() {
  if (m_thread.isStarted()) return false;
  // The new thread picks the stored priority up itself, before `run` begins.
  m_thread.setPriority(priorityOfKind(m_priorityKind));
  if (!m_thread.start([this] { threadEntry(this); })) {
    CLogWriter::getInstance()->log("Failed to create thread.", kLogError);
    return false;
  }
  return true;
}

bool CWorkerThread::setPriority(int32_t kind) {
  m_priorityKind = kind;
  const bool applied = m_thread.setPriority(priorityOfKind(kind));
  // The kind is handed to the platform thread even before start, but true is reported only for a
  // started thread.
  return m_thread.isStarted() && applied;
}

void CWorkerThread::join() {
  m_thread.join();
}

void CWorkerThread::run() {
  // With no function set, the thread ends at once.
  if (m_function != nullptr) m_function(m_userData);
}

void CWorkerThread::threadEntry(CWorkerThread* thread) {
  thread->run();
}

}  // namespace yvo
