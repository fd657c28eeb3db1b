#pragma once
// Which web addresses the game opens: an http or https address whose host is a full domain
// name or an IPv4 address, with nothing hidden in it (no spaces or control characters, no
// user name before the host).

#include <string>
#include <string_view>

namespace hr {

/// Empty when `url` may be opened; otherwise why not, as a short phrase ("only http and https
/// addresses are opened", "the host \"a\" is not a full domain name").
std::string webAddressProblem(std::string_view url);

}  // namespace hr
