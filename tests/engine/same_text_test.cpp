// Texts compared a word at a time: every length from none to past two words, equal or with
// one letter changed at any place, and texts of different lengths that share a beginning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/same_text.h"

namespace hr {
namespace {

TEST(SameText, ALetterChangedAnywhereInATextOfAnyLengthIsSeen) {
    const std::string letters = "bottomright-and-a-longer-tail";
    for (std::size_t n = 0; n <= letters.size(); ++n) {
        const std::string a = letters.substr(0, n);
        std::string same = a;  // another copy: no shared storage
        EXPECT_TRUE(sameText(a, same)) << a;
        for (std::size_t i = 0; i < n; ++i) {
            std::string b = a;
            b[i] = static_cast<char>(b[i] ^ 0x20);
            EXPECT_FALSE(sameText(a, b)) << a << " against " << b;
        }
        if (n > 0) {
            EXPECT_FALSE(sameText(a, a.substr(0, n - 1))) << a;
        }
    }
}

TEST(SameText, ListsAreTheSameOnlyWithTheSameTextsInTheSameOrder) {
    using Texts = std::vector<std::string>;
    struct Case {
        Texts a, b;
        bool same;
    };
    const Case cases[] = {
        {{}, {}, true},
        {{"bay", "Load", "checkpoint1"}, {"bay", "Load", "checkpoint1"}, true},
        {{"bay", "Load", "checkpoint1"}, {"bay", "Load", "checkpoint2"}, false},
        {{"bay", "Load"}, {"Load", "bay"}, false},
        {{"bay", "Load"}, {"bay", "Load", ""}, false},
        {{""}, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameTexts(c.a, c.b), c.same);
        EXPECT_EQ(sameTexts(c.b, c.a), c.same);
    }
}

}  // namespace
}  // namespace hr
