#pragma once
// The memory a scene load reads and expands its files in.

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace hr {

/// The memory a load reads and expands its scene in (SceneValue's allocator): small requests
/// are cut from blocks one after the other and nothing is given back before the load ends, when
/// every block goes at once. The blocks stay small enough for the heap to hand out again warm
/// at the next load (larger ones would come fresh from the system each time, and fault on
/// every page).
class LoadMemory final : public std::pmr::memory_resource {
  public:
    LoadMemory() = default;
    LoadMemory(const LoadMemory&) = delete;
    LoadMemory& operator=(const LoadMemory&) = delete;
    ~LoadMemory() override;

  private:
    static constexpr std::size_t kBlock = 64 * 1024;
    static constexpr std::size_t kLarge = kBlock / 4;  ///< larger requests get a block each
    void* do_allocate(std::size_t bytes, std::size_t align) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    char* at_ = nullptr;
    char* end_ = nullptr;
    std::vector<void*> blocks_;
};

}  // namespace hr
