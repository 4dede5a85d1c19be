// The runtime's schedules: named delayed calls and routines.

#include <algorithm>
#include <exception>
#include <string>

#include "Component.h"
#include "Log.h"
#include "Runtime.h"

namespace engine {
namespace {
// Slack for the due checks: a clock summed from frame steps can land just short of a due time, and
// a call due at 1.0 still runs at 0.9999995.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// ---------------------------------------------------------------- delayed calls

void Runtime::AddDelayedCall(Component* owner, std::string name, float delay, float repeat,
                             std::function<void()> fn) {
  // A negative repeat makes this a one-shot call, as RunDelayedCalls reads it.
  delayedCalls_.push_back({owner, std::move(name), clock_.time + delay, repeat, std::move(fn), false});
}

// Only marks entries, since a callback may cancel while RunDelayedCalls is walking the list by
// index; that method erases them after its loop.
void Runtime::CancelDelayedCalls(const Component* owner, std::string_view name) {
  for (DelayedCall& d : delayedCalls_)
    if (d.owner == owner && d.name == name) d.cancelled = true;
}

void Runtime::CancelDelayedCalls(const Component* owner) {
  for (DelayedCall& d : delayedCalls_)
    if (d.owner == owner) d.cancelled = true;
}

bool Runtime::HasDelayedCall(const Component* owner, std::string_view name) const {
  for (const DelayedCall& d : delayedCalls_)
    if (!d.cancelled && d.owner == owner && d.name == name) return true;
  return false;
}

void Runtime::RunDelayedCalls() {
  // Calls added by a callback land past n and wait for the next run.
  const size_t n = delayedCalls_.size();
  for (size_t i = 0; i < n; ++i) {
    if (delayedCalls_[i].cancelled || clock_.time + kTimeEpsilon < delayedCalls_[i].due) continue;
    std::function<void()> fn = delayedCalls_[i].fn;  // the list may grow during the call
    if (delayedCalls_[i].repeat < 0.0f) {
      // Marked before the call, so inside the callback HasDelayedCall no longer counts this entry.
      delayedCalls_[i].cancelled = true;
    } else {
      // Steps from the due time, not from now, so lateness does not add up: due 2.0 with repeat
      // 0.5, run at 2.1, is next due at 2.5. The floor keeps a repeat of 0 moving forward.
      delayedCalls_[i].due += std::max(delayedCalls_[i].repeat, 1e-4f);
    }
    Guarded("a delayed call", delayedCalls_[i].owner, fn);
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.cancelled; });
}

// ---------------------------------------------------------------- routines

int Runtime::StartRoutine(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  RoutineEntry entry{++lastRoutineId_, owner, h, 0.0, 0};
  int id = entry.id;
  // Runs the body up to its first wait before returning. A routine that ends there is never
  // listed, though its id is still returned.
  ResumeRoutine(entry);
  if (entry.handle) routines_.push_back(entry);
  return id;
}

void Runtime::ResumeRoutine(RoutineEntry& entry) {
  // A routine can start another from its own body, so the outer id and stop flag are saved here
  // and put back after the nested resume.
  int outer = runningRoutineId_;
  bool outerStop = stopRunningRoutine_;
  runningRoutineId_ = entry.id;
  stopRunningRoutine_ = false;
  entry.handle.resume();
  bool stop = stopRunningRoutine_;
  runningRoutineId_ = outer;
  stopRunningRoutine_ = outerStop;

  if (auto error = entry.handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
      Log::Error("routine ended by an unknown exception");
    }
    stop = true;
  }
  if (stop || entry.handle.done() || !ScheduleRoutine(entry)) {
    entry.handle.destroy();
    entry.handle = {};
  }
}

// Turns the wait just yielded into a resume time or frame: 0.5 seconds of scaled time at 3.0 gives
// resumeAt 3.5.
bool Runtime::ScheduleRoutine(RoutineEntry& entry) {
  auto& p = entry.handle.promise();
  switch (p.wait) {
    case Routine::WaitKind::ScaledTime: entry.resumeAt = clock_.time + p.seconds; break;
    case Routine::WaitKind::RealTime: entry.resumeAt = clock_.unscaledTime + p.seconds; break;
    case Routine::WaitKind::Frame:
    case Routine::WaitKind::Until:
    case Routine::WaitKind::None: entry.resumeFrame = clock_.frameCount + 1; break;
  }
  return true;
}

void Runtime::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry entry = routines_[i];  // copy: resuming may start routines and grow the list
    if (!entry.handle) continue;
    // An inactive owner holds its routine back while the clock runs on, so a timed wait that
    // expired meanwhile resumes on the first run after reactivation.
    if (entry.owner && !entry.owner->gameObject_->activeInHierarchy()) continue;
    const auto& p = entry.handle.promise();
    bool due = false;
    switch (p.wait) {
      case Routine::WaitKind::ScaledTime: due = clock_.time + kTimeEpsilon >= entry.resumeAt; break;
      case Routine::WaitKind::RealTime: due = clock_.unscaledTime + kTimeEpsilon >= entry.resumeAt; break;
      case Routine::WaitKind::Until: due = !p.until || p.until(); break;
      case Routine::WaitKind::Frame:
      case Routine::WaitKind::None: due = clock_.frameCount >= entry.resumeFrame; break;
    }
    if (!due) continue;
    ResumeRoutine(entry);
    // The slot may have been stopped from inside the routine; it is already handled.
    if (routines_[i].handle) routines_[i] = entry;
  }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Runtime::StopRoutine(int id) {
  if (id == 0) return;
  if (id == runningRoutineId_) {
    // A coroutine must not be destroyed while it executes, so it is only flagged; ResumeRoutine
    // destroys it once control comes back.
    stopRunningRoutine_ = true;
    return;
  }
  for (RoutineEntry& r : routines_)
    if (r.id == id && r.handle) {
      r.handle.destroy();
      // Emptied rather than erased, so the indexes RunRoutines is using stay valid; that method
      // drops empty slots at its end.
      r.handle = {};
    }
}

void Runtime::StopRoutinesOf(const Component* owner) {
  for (RoutineEntry& r : routines_) {
    if (r.owner != owner || !r.handle) continue;
    if (r.id == runningRoutineId_) {
      stopRunningRoutine_ = true;
    } else {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

bool Runtime::IsRoutineRunning(int id) const {
  // Checked first because a routine in its first resume is not in the list yet.
  if (id != 0 && id == runningRoutineId_) return true;
  for (const RoutineEntry& r : routines_)
    if (r.id == id && r.handle) return true;
  return false;
}

}  // namespace engine
