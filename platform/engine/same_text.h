#pragma once
// The same text, read a word at a time: a text of 4 to 16 letters (a tag, an anchor) is two
// pairs of (overlapping) words, its first and its last, with no call and no loop. The screen
// compares the same few short texts with what it kept many times a frame (bench_engine,
// HeadlessFrame), where the library's compare and its call were most of the cost.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hr {

namespace same_text_detail {
inline std::uint64_t load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline std::uint32_t load32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}  // namespace same_text_detail

inline bool sameText(const std::string& a, const std::string& b) {
    using same_text_detail::load32;
    using same_text_detail::load64;
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n > 16) return std::memcmp(p, q, n) == 0;
    if (n >= 8) return load64(p) == load64(q) && load64(p + n - 8) == load64(q + n - 8);
    if (n >= 4) return load32(p) == load32(q) && load32(p + n - 4) == load32(q + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

inline bool sameTexts(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameText(a[i], b[i])) return false;
    return true;
}

}  // namespace hr
