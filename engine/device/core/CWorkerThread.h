#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "platform/Thread.h"

namespace yvo {

// The engine's thread object. A subclass replaces `run`; the default runs a plain function with
// its user data. The owner ends the work of `run` before the last release: the destructor only
// waits for the thread.
class CWorkerThread : public virtual RefCounted {
 public:
  using ThreadFunction = void (*)(void* userData);

  // Priority kinds: anything but these two is normal.
  static constexpr int32_t kPriorityLowest = 1;
  static constexpr int32_t kPriorityHighest = 2;

  explicit CWorkerThread(ThreadFunction function = nullptr, void* userData = nullptr);
  ~CWorkerThread() override;
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  // Starts `run` on a new thread at the stored priority kind. False when a thread already
  // exists, or when none can be created (logged).
  bool start();
  // Stores the kind; a running thread gets it at once. False without a thread (the kind is then
  // applied at start) or when the system refused.
  bool setPriority(int32_t kind);
  int32_t getPriorityKind() const { return m_priorityKind; }
  // Waits for the thread without a time limit and forgets it.
  void join();
  bool isStarted() const { return m_thread.isStarted(); }
  // The nice value the running thread has, or false while none runs.
  bool queryNiceValue(int32_t& nice) const { return m_thread.queryNiceValue(nice); }

 protected:
  virtual void run();

 private:
  static void threadEntry(CWorkerThread* thread);

  platform::Thread m_thread;
  ThreadFunction m_function;
  void* m_userData;
  int32_t m_priorityKind = 0;
};

}  // namespace yvo
