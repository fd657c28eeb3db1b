// Which web addresses the game opens, and why it refuses the others.

#include "platform/engine/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace hr {
namespace {

// One row of the table at the foot of the file, handed to the test through GetParam(). The problem
// is compared as a whole string, so rewording a refusal message means changing its row here too.
struct Address {
    const char* name;
    std::string url;
    std::string problem;  // "" when the address opens
};

class WebAddressTest : public testing::TestWithParam<Address> {};

// Runs once for each row. The url is printed on failure because the test name carries only the
// row's short name.
TEST_P(WebAddressTest, IsJudgedByItsSchemeAndHost) {
    EXPECT_EQ(webAddressProblem(GetParam().url), GetParam().problem) << GetParam().url;
}

// Shared by the four rows refused for their scheme, including an address that has no scheme at all
// and one whose scheme merely begins with "https".
const std::string kScheme = "only http and https addresses are opened";

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    testing::Values(
        Address{"StorePage", "https://store.haulroad.example/apps/details?id=com.haulroad.game", ""},
        Address{"PlainHttp", "http://haulroad.example", ""},
        Address{"UpperCaseScheme", "HTTPS://haulroad.example/privacy", ""},
        Address{"WithPort", "https://haulroad.example:8443/x", ""},
        Address{"Ipv4Host", "http://192.168.1.20/games", ""}, Address{"ShortButWhole", "http://a.io", ""},
        Address{"SingleLabelHost", "http://a", "the host \"a\" is not a full domain name or an IPv4 address"},
        Address{"NoHost", "https://", "the address names no host"},
        Address{"NoHostButAPath", "https:///etc/passwd", "the address names no host"},
        Address{"FileScheme", "file:///etc/passwd", kScheme},
        Address{"JavascriptScheme", "javascript:alert(1)", kScheme},
        Address{"NoScheme", "haulroad.example", kScheme},
        Address{"SchemeLookalike", "https-evil://haulroad.example", kScheme},
        Address{"UserBeforeHost", "https://haulroad.example@evil.example/",
                "the address holds a user name before its host"},
        Address{"Space", "https://haulroad.example/a b", "the address holds spaces or control characters"},
        Address{"LineBreak", "https://haulroad.example/\nx",
                "the address holds spaces or control characters"},
        Address{"BadPort", "https://haulroad.example:99999/",
                "the port of the address is not a number from 0 to 65535"},
        Address{"HyphenEdge", "https://-bad.example/",
                "the host \"-bad.example\" is not a full domain name or an IPv4 address"},
        Address{"NumericTopLabel", "http://1.2.3/",
                "the host \"1.2.3\" is not a full domain name or an IPv4 address"},
        Address{"Ipv4OutOfRange", "http://1.2.3.456/",
                "the host \"1.2.3.456\" is not a full domain name or an IPv4 address"},
        Address{"Empty", "", "the address is empty"}),
    [](const testing::TestParamInfo<Address>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace hr
