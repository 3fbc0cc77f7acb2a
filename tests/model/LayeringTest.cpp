// The model stays below the scene: no file of src/model includes a scene, render, UI or view header.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(ModelLayering, NoSceneRenderOrUiIncludes) {
    // The macro must name the directory that contains src/model, since that path is appended to it
    // below.
    const char* source = SW_MODEL_SOURCE_DIR;
    // The opening quote ties each match to the start of the include path, so "model/world/x.h"
    // would not match the world entry.
    const std::vector<std::string> forbidden = {
        "\"engine/scene/", "\"engine/render/", "\"engine/ui/", "\"engine/input/",
        "\"engine/audio/", "\"world/",         "\"workers/",   "\"windows/",
        "\"ads/",          "\"platform/",      "\"app/"};
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / "src" / "model")) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // Searching backwards from position 0 tests the prefix only, so a commented-out
            // include is not counted.
            if (line.rfind("#include", 0) != 0) continue;
            for (const auto& f : forbidden)
                EXPECT_EQ(line.find(f), std::string::npos) << entry.path() << ": " << line;
        }
    }
    // Without this, a folder with no sources would pass with nothing checked.
    EXPECT_GT(files, 0);
}
