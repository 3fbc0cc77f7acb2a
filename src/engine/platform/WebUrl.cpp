/*
 * Decides by the text alone whether an address is an absolute http(s) one, without parsing or
 * resolving it.
 */
#include "engine/platform/WebUrl.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

bool IsWebUrl(std::string_view url) {
    std::string scheme;
    for (size_t i = 0; i < url.size() && i < 8; ++i)
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))));
    size_t hostStart = 0;
    if (scheme.starts_with("https://"))
        hostStart = 8;
    else if (scheme.starts_with("http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size()) return false;
    char c = url[hostStart];
    if (c == '/' || c == '?' || c == '#' || c == ':' || c == '@') return false;
    // Bytes from 0x80 up pass, so UTF-8 text is accepted.
    return std::none_of(url.begin(), url.end(), [](char ch) {
        auto u = static_cast<unsigned char>(ch);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace engine
