#pragma once
// Probe: a test-only behaviour that writes what happens to it into the engine's ProbeLog,
// so that a test can read the order of starts, frame steps, contacts and phase steps.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"

namespace hr::test {

struct ProbeLog final : EngineModule {
    explicit ProbeLog(Engine&) {}
    std::vector<std::string> events;
    bool has(const std::string& e) const;
};

class Probe : public Behaviour {
  public:
    std::string label;
    GameObject* target = nullptr;
    std::vector<GameObject*> table;
    /// Loads this scene in its first frame step when set.
    std::string loadOnUpdate;

    void start() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

    void ping();
    void go(int n);
    /// Two steps one second apart.
    Phase sequence();

    void note(const std::string& what);
};

}  // namespace hr::test
