#pragma once
// Timed phases: a mission step written as straight-line code with waits.
//
//   Phase DayMode::Choki() {
//       hide(UI);
//       co_await wait(7.0);   // seconds of scaled game time
//       ...
//   }
//
// A Phase is created unstarted. Starting it on a host object runs its first step at once,
// inside the call, up to its first wait. A wait counts scaled game time: it does not run out
// while the time scale is 0, and goes on for the rest of its length when the scale is back.
// A wait of 0 s ends at the next frame, even at time scale 0. Runs are independent and
// interleave only at their waits. Nothing cancels a run; it is dropped (its frame destroyed,
// never resumed) when its host is destroyed or hidden, or its scene is unloaded.
//
// A run may live on one object and act on another behaviour: a zone's phase is hosted by the
// truck's router but is a member of the mission controller. The run then also ends when the
// behaviour whose member it is (its owner) is destroyed or its scene unloaded, so that it
// never resumes on a freed `this`. The owner is the object of a member phase, or a behaviour
// passed first to a free one; lambdas have none.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"

namespace hr {

class GameObject;
class PhaseScheduler;
struct PhaseRun;

class [[nodiscard]] Phase {
  public:
    struct promise_type {
        PhaseRun* run = nullptr;
        /// The behaviour the phase acts on, or nullptr.
        const Component* owner = nullptr;

        promise_type() = default;
        template <class Self, class... Args>
        explicit promise_type(Self& self, Args&... /*args*/) noexcept {
            if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<Self>>) owner = &self;
        }
        Phase get_return_object() { return Phase{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Phase(Phase&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Phase& operator=(Phase&& other) noexcept;
    Phase(const Phase&) = delete;
    Phase& operator=(const Phase&) = delete;
    /// A run that was never started is simply destroyed.
    ~Phase();

    bool valid() const { return static_cast<bool>(handle_); }

  private:
    friend class PhaseScheduler;
    explicit Phase(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

/// The awaitable of `co_await wait(seconds)`.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Phase::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (0: until the next frame).
inline WaitSeconds wait(double seconds) {
    return WaitSeconds{seconds};
}

/// One started run of a phase.
struct PhaseRun {
    std::coroutine_handle<Phase::promise_type> handle;
    GameObject* host = nullptr;
    /// The object of the behaviour the run acts on (nullptr: only the host matters).
    GameObject* ownerObject = nullptr;
    PhaseScheduler* scheduler = nullptr;
    std::uint64_t sequence = 0;       ///< order in which runs began their current wait
    double dueTime = 0.0;             ///< scaled game time at which a positive wait runs out
    std::uint64_t zeroWaitFrame = 0;  ///< frame in which a 0 s wait began
    bool waiting = false;
    bool zeroWait = false;
    bool running = false;
    bool dropped = false;
};

/// Holds every run under way. Owned by the engine.
class PhaseScheduler {
  public:
    explicit PhaseScheduler(class Engine& engine) : engine_(engine) {}
    ~PhaseScheduler();

    /// Starts `phase` with `host` as its host: the first step runs now. A host that is not
    /// active in the scene cannot host a run, nor can a destroyed owner have one; the phase
    /// is then dropped with a warning.
    void start(Phase phase, GameObject& host);

    /// Resumes every run whose wait ran out by game time `now` (or whose 0 s wait began in an
    /// earlier frame than `frame`). The set is taken before any of them runs, so runs that
    /// end their waits in the same frame all run, whatever the first of them does.
    void resumeDue(double now, std::uint64_t frame);

    /// Drops the runs whose host is no longer active in the scene or whose owner has been
    /// destroyed.
    void dropInactiveHosts();
    /// Drops every run whose host or owner satisfies `isInScene` (used when a scene unloads).
    template <class Pred>
    void dropIf(Pred isInScene) {
        for (auto& run : runs_)
            if (!run->dropped &&
                (isInScene(*run->host) || (run->ownerObject && isInScene(*run->ownerObject))))
                drop(*run);
        collect();
    }

    /// Runs under way.
    std::size_t runCount() const;
    /// Runs held in memory, under way or not yet freed; a finished or dropped run is freed as
    /// soon as no run is executing.
    std::size_t heldRuns() const { return runs_.size(); }

  private:
    friend struct WaitSeconds;
    void suspendFor(PhaseRun& run, double seconds);
    void drop(PhaseRun& run);
    void resume(PhaseRun& run);
    void collect();

    class Engine& engine_;
    std::vector<std::unique_ptr<PhaseRun>> runs_;
    std::vector<PhaseRun*> due_;  ///< reused by resumeDue
    bool anyDropped_ = false;
    std::uint64_t nextSequence_ = 1;
    int resumeDepth_ = 0;
};

}  // namespace hr
