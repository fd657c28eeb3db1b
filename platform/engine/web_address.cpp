/*
 * Decides whether an address may be opened by cutting it up from the left: scheme, authority,
 * port, host. The checks run in order and the first that fails supplies the phrase returned; an
 * empty result means all passed. The host is tried as an IPv4 address, then as a domain name, both
 * by way of split(), whose parts are views into the caller's text.
 */
#include "platform/engine/web_address.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/engine/scene_value.h"

namespace hr {

namespace {

bool isLabelChar(char c) {
    // The cast matters: isalnum is undefined for the negative values a plain char may hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

// Empty parts are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result is never empty.
std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(by, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool isIpv4(std::string_view host) {
    const std::vector<std::string_view> parts = split(host, '.');
    if (parts.size() != 4) return false;
    for (std::string_view p : parts) {
        if (p.empty() || p.size() > 3 ||
            !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        // At most three digits get here, so stoi cannot overflow; 255 passes and 256 does not.
        if (std::stoi(std::string(p)) > 255) return false;
    }
    return true;
}

// A name of at least two labels, letters, digits and inner hyphens, ending in a label that is
// not all digits (that would be a mistyped IPv4 address).
bool isDomainName(std::string_view host) {
    if (host.size() > 253) return false;
    const std::vector<std::string_view> labels = split(host, '.');
    if (labels.size() < 2) return false;
    for (std::string_view label : labels) {
        // The empty test comes first because front() and back() need a character. It also refuses
        // a trailing dot, as in "example.com.".
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        if (!std::all_of(label.begin(), label.end(), isLabelChar)) return false;
    }
    const std::string_view last = labels.back();
    return !std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string webAddressProblem(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return "the address holds spaces or control characters";
    const std::size_t colon = url.find("://");
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (colon == std::string_view::npos || (scheme != "http" && scheme != "https"))
        return "only http and https addresses are opened";
    const std::string_view rest = url.substr(colon + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "the address holds a user name before its host";
    std::string_view host = authority;
    if (const std::size_t port = authority.rfind(':'); port != std::string_view::npos) {
        const std::string_view digits = authority.substr(port + 1);
        // Five digits at most keep stoi in range: 65535 passes, 65536 and a bare trailing colon do
        // not.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(digits)) > 65535)
            return "the port of the address is not a number from 0 to 65535";
        host = authority.substr(0, port);
    }
    if (host.empty()) return "the address names no host";
    if (!isIpv4(host) && !isDomainName(host))
        return "the host " + quoteSceneText(host) + " is not a full domain name or an IPv4 address";
    return {};
}

}  // namespace hr
