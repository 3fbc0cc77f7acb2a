/*
 * Feeds the shader cache check made-up environments and compares whether it complains. A helper
 * turns a map into the variable look-up that the check takes, so the process's own environment
 * stays as it is, and a table pairs settings with the expected outcome. A last call looks at the
 * wording of the complaint.
 */
#include "engine/render/ShaderCacheCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using engine::ShaderCacheProblem;

namespace {

std::string Problem(const std::map<std::string, std::string>& vars) {
    // An unset variable is handed over as null, as getenv does; the pointers lead into vars, which
    // outlives the call.
    return ShaderCacheProblem([&](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    });
}

TEST(ShaderCacheCheckTest, AFolderMesaCannotWriteIsNamed) {
    const std::string tmp = std::filesystem::temp_directory_path().string();
    struct Case {
        std::map<std::string, std::string> vars;
        bool problem;
        const char* why;
    };
    // The bad rows build on /dev/null because it is a file: no folder can be made beneath it, even
    // by root.
    const Case cases[] = {
        {{{"MESA_SHADER_CACHE_DIR", tmp}}, false, "a folder that exists and can be written"},
        {{{"MESA_SHADER_CACHE_DIR", tmp + "/sw-no-such/cache"}}, false, "made inside a writable one"},
        {{{"MESA_SHADER_CACHE_DIR", "/dev/null/cache"}}, true, "under a file: cannot be made"},
        {{{"MESA_SHADER_CACHE_DIR", "/dev/null"}}, true, "a file, not a folder"},
        {{{"XDG_CACHE_HOME", "/dev/null/x"}, {"HOME", tmp}}, true, "the XDG cache comes before home"},
        {{{"MESA_SHADER_CACHE_DIR", tmp}, {"XDG_CACHE_HOME", "/dev/null/x"}},
         false,
         "Mesa's own folder first"},
        {{{"HOME", "/dev/null"}}, true, "home's .cache"},
        {{{"MESA_SHADER_CACHE_DIR", "/dev/null"}, {"MESA_SHADER_CACHE_DISABLE", "true"}},
         false,
         "no cache wanted"},
        {{}, false, "nothing to go by"},
    };
    for (const Case& c : cases) {
        const std::string p = Problem(c.vars);
        EXPECT_EQ(!p.empty(), c.problem) << c.why << ": " << p;
    }
    EXPECT_NE(Problem({{"MESA_SHADER_CACHE_DIR", "/dev/null/cache"}}).find("/dev/null/cache"),
              std::string::npos);
}

}  // namespace
