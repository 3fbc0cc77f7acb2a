#pragma once
// WebUrl: the check every outgoing address passes, for downloads and for pages opened in the browser.

#include <string_view>

namespace engine {

// True for an absolute http:// or https:// address (scheme in any case) with a host, and without spaces
// or control characters. Everything else (file:, javascript:, relative paths, "") is refused.
bool IsWebUrl(std::string_view url);

}  // namespace engine
