#include "engine/core/TypeName.h"

namespace engine::detail {

std::string PlainTypeName(std::string_view pf) {
    // g++ and clang spell it "... [with T = ns::Name; ...]" or "... [T = ns::Name]".
    auto at = pf.find("T = ");
    if (at == std::string_view::npos) return std::string(pf);
    std::string_view rest = pf.substr(at + 4);
    int depth = 0;
    size_t end = 0;
    for (; end < rest.size(); ++end) {
        char c = rest[end];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && (c == ';' || c == ']')) break;
    }
    std::string_view full = rest.substr(0, end);
    // Drop namespaces, but not inside template arguments.
    depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return std::string(full.substr(start));
}

}  // namespace engine::detail
