/*
 * Cuts small requests from the current block by advancing at_, and gives large or over-aligned
 * ones their own allocation.
 */
#include "platform/engine/load_memory.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace hr {

LoadMemory::~LoadMemory() {
    for (void* b : blocks_) ::operator delete(b);
}

void* LoadMemory::do_allocate(std::size_t bytes, std::size_t align) {
    if (bytes > kLarge || align > alignof(std::max_align_t)) {
        void* large = ::operator new(bytes + align);
        blocks_.push_back(large);
        void* p = large;
        std::size_t room = bytes + align;
        return std::align(align, bytes, p, room);
    }
    // Bytes to the next multiple of align: an address with remainder 3 for align 8 skips 5.
    const std::size_t skip = (align - reinterpret_cast<std::uintptr_t>(at_) % align) % align;
    if (at_ == nullptr || skip + bytes > static_cast<std::size_t>(end_ - at_)) {
        // The old block's tail stays unused; a fresh block already starts aligned, needing no
        // skip.
        at_ = static_cast<char*>(::operator new(kBlock));
        end_ = at_ + kBlock;
        blocks_.push_back(at_);
        return std::exchange(at_, at_ + bytes);
    }
    at_ += skip;
    return std::exchange(at_, at_ + bytes);
}

}  // namespace hr
