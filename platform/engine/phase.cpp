/*
 * Runs coroutines that pause on game time. start moves the coroutine frame out of its Phase into a
 * PhaseRun and resumes it; a wait inside it records through suspendFor when it is due, and
 * resumeDue later picks it up. Ending a run takes two steps: drop marks it, and collect destroys
 * the frame once no run is executing.
 */
#include "platform/engine/phase.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hr {

namespace {
// Waits that end within this much of the due time count as run out (frame times are
// sums of binary fractions that rarely land exactly on 5.5 s).
constexpr double kDueSlack = 1e-7;
}  // namespace

// The error goes no further than the log. The coroutine then reaches its final suspend, so resume
// sees it as done and drops it like a finished run.
void Phase::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error(std::string("a phase stopped on an error: ") + e.what());
    } catch (...) {
        log::error("a phase stopped on an unknown error");
    }
}

Phase& Phase::operator=(Phase&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Phase::~Phase() {
    if (handle_) handle_.destroy();
}

// The promise's run pointer must be set before the first resume, as start does. Returning void
// leaves the coroutine suspended and hands control back to resume.
void WaitSeconds::await_suspend(std::coroutine_handle<Phase::promise_type> h) const {
    PhaseRun* run = h.promise().run;
    run->scheduler->suspendFor(*run, seconds);
}

PhaseScheduler::~PhaseScheduler() {
    // PhaseRun does not destroy its own handle, so the frames still held are destroyed here.
    for (auto& run : runs_)
        if (run->handle) run->handle.destroy();
}

void PhaseScheduler::start(Phase phase, GameObject& host) {
    if (!phase.valid()) return;
    if (!host.activeInScene()) {
        log::warning("a phase cannot start on the hidden object " + host.path() + "; it is dropped");
        return;
    }
    const Component* owner = phase.handle_.promise().owner;
    GameObject* ownerObject = owner != nullptr ? &owner->gameObject() : nullptr;
    if (ownerObject != nullptr && ownerObject->isDestroyed()) {
        log::warning("a phase of a behaviour on the removed object " + ownerObject->path() +
                     " cannot start; it is dropped");
        return;
    }
    auto run = std::make_unique<PhaseRun>();
    run->handle = phase.handle_;
    // The run owns the frame from here; left in place, the handle would be destroyed a second time
    // by the Phase destructor.
    phase.handle_ = {};
    run->host = &host;
    run->ownerObject = ownerObject;
    run->scheduler = this;
    run->handle.promise().run = run.get();
    // The reference outlives growth of runs_, when this phase starts others, because each run has
    // its own allocation.
    PhaseRun& ref = *run;
    runs_.push_back(std::move(run));
    resume(ref);
    collect();
}

void PhaseScheduler::suspendFor(PhaseRun& run, double seconds) {
    run.waiting = true;
    run.sequence = nextSequence_++;
    if (seconds <= 0.0) {
        run.zeroWait = true;
        run.zeroWaitFrame = engine_.frameCount();
        // Used just to order the run among those due; readiness goes by the frame number, so a
        // wait begun in frame 41 ends in frame 42 at the earliest.
        run.dueTime = engine_.gameTime();
    } else {
        run.zeroWait = false;
        run.dueTime = engine_.gameTime() + seconds;
    }
}

void PhaseScheduler::resume(PhaseRun& run) {
    run.waiting = false;
    run.running = true;
    // A depth rather than a flag, because a phase may start another one from inside its own step.
    ++resumeDepth_;
    run.handle.resume();
    --resumeDepth_;
    run.running = false;
    if (run.handle.done()) drop(run);
}

void PhaseScheduler::resumeDue(double now, std::uint64_t frame) {
    std::vector<PhaseRun*>& due = due_;
    due.clear();
    for (auto& run : runs_) {
        if (run->dropped || !run->waiting) continue;
        const bool ready = run->zeroWait ? run->zeroWaitFrame < frame : run->dueTime <= now + kDueSlack;
        if (ready) due.push_back(run.get());
    }
    if (due.empty()) return;
    if (due.size() > 1)
        std::stable_sort(due.begin(), due.end(), [](const PhaseRun* a, const PhaseRun* b) {
            // Earlier due times go first even within one frame: at 5.5 s, a wait due at 5.2 runs
            // before one due at 5.4. Equal times follow the order in which the waits began.
            if (a->dueTime != b->dueTime) return a->dueTime < b->dueTime;
            return a->sequence < b->sequence;
        });
    const std::uint64_t generation = engine_.sceneGeneration();
    for (PhaseRun* run : due) {
        if (run->dropped) continue;  // a run before it hid or destroyed its host
        const bool sameScene = engine_.dispatch([&] { resume(*run); });
        // After a scene change the remaining pointers in due may belong to runs that dropIf has
        // freed, so none of them is read.
        if (!sameScene || engine_.sceneGeneration() != generation) break;
    }
    collect();
}

void PhaseScheduler::drop(PhaseRun& run) {
    // Marked only, since the run may be the one executing, and destroying a coroutine that is not
    // suspended is undefined behaviour.
    run.dropped = true;
    anyDropped_ = true;
}

// Reads the host and owner of each run not yet dropped, so it has to be called while those objects
// still exist.
void PhaseScheduler::dropInactiveHosts() {
    for (auto& run : runs_)
        if (!run->dropped &&
            (!run->host->activeInScene() || (run->ownerObject != nullptr && run->ownerObject->isDestroyed())))
            drop(*run);
    collect();
}

void PhaseScheduler::collect() {
    if (resumeDepth_ > 0 || !anyDropped_) return;  // a run is executing: free frames once it suspends
    anyDropped_ = false;
    std::erase_if(runs_, [](const std::unique_ptr<PhaseRun>& run) {
        if (!run->dropped) return false;
        if (run->handle) run->handle.destroy();
        return true;
    });
}

// Leaves out dropped runs that still await collect, so it can be lower than heldRuns.
std::size_t PhaseScheduler::runCount() const {
    return static_cast<std::size_t>(
        std::count_if(runs_.begin(), runs_.end(), [](const auto& r) { return !r->dropped; }));
}

}  // namespace hr
