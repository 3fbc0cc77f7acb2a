/*
 * Works out from environment variables which folder Mesa would cache shaders in, tests it on disk
 * and words the problem, if there is one, for a single warning. The environment comes in as a
 * function, so the check can run on made-up variables.
 */
#include "engine/render/ShaderCacheCheck.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

bool IsTrue(const char* v) {
    if (!v) return false;
    std::string_view s(v);
    return s == "1" || s == "true" || s == "TRUE" || s == "yes";
}
}  // namespace

std::string ShaderCacheProblem(const std::function<const char*(const char*)>& env) {
    if (IsTrue(env("MESA_SHADER_CACHE_DISABLE")) || IsTrue(env("MESA_GLSL_CACHE_DISABLE"))) return {};
    fs::path dir;
    // A variable set to an empty text counts as unset, and the next one is tried.
    if (const char* d = env("MESA_SHADER_CACHE_DIR"); d && *d) {
        dir = d;
    } else if (const char* x = env("XDG_CACHE_HOME"); x && *x) {
        dir = x;
    } else if (const char* h = env("HOME"); h && *h) {
        dir = fs::path(h) / ".cache";
    } else {
        return {};  // Mesa finds the home folder its own way
    }
    // Mesa makes the folder if need be: the nearest folder that exists must take new entries.
    std::error_code ec;
    fs::path p = dir;
    while (!p.empty() && !fs::exists(p, ec)) {
        // The root is its own parent, so without this test the climb would never end.
        if (p == p.parent_path()) break;
        p = p.parent_path();
    }
    // A relative path such as "cache" runs out of parents and ends up empty, which stands for the
    // current folder.
    if (p.empty()) p = ".";
    if (!fs::is_directory(p, ec))
        return "the shader cache folder " + dir.string() + " cannot be made (" + p.string() +
               " is not a folder)";
    // Creating an entry in a folder takes search permission as well as write permission.
    if (access(p.c_str(), W_OK | X_OK) != 0)
        return "the shader cache folder " + dir.string() + " cannot be written to";
    return {};
}

void CheckShaderCache(const std::string& glVersion) {
    static bool checked = false;
    // A call with another driver's version does not use up the one check.
    if (checked || glVersion.find("Mesa") == std::string::npos) return;
    checked = true;
    std::string problem = ShaderCacheProblem([](const char* name) { return std::getenv(name); });
    if (!problem.empty())
        Log::Warning("Shaders are compiled anew at every start: " + problem +
                     " (set MESA_SHADER_CACHE_DIR to a folder that can be written)");
}

}  // namespace engine
