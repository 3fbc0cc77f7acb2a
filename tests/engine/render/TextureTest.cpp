// Sprites read from PNG files: the size at once from the header, the pixels only when first asked for.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/TestLogCapture.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(TextureTest, APngKnowsItsSizeAtOnceAndDecodesOnFirstUse) {
    fs::path dir = fs::temp_directory_path() / ("sw_texture_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> rgba(3 * 2 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 9);
    std::string good = (dir / "good.png").string();
    ASSERT_TRUE(WritePng(good, 3, 2, rgba));

    auto tex = Texture::LoadPng(good);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 3);
    EXPECT_EQ(tex->height, 2);
    EXPECT_TRUE(tex->pixels.empty());
    EXPECT_TRUE(tex->EnsurePixels());
    EXPECT_EQ(tex->pixels, rgba);

    // A file whose header reads but whose image data is cut short: loaded, then refused once, in the log.
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string cut = (dir / "cut.png").string();
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 20);
    auto broken = Texture::LoadPng(cut);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->width, 3);
    {
        TestLogCapture log;
        EXPECT_FALSE(broken->EnsurePixels());
        EXPECT_FALSE(broken->EnsurePixels());
        EXPECT_TRUE(log.OneErrorContaining("cut.png"));
    }

    // Not a PNG at all, or no file: no texture, and the reason in the log.
    std::string text = (dir / "text.png").string();
    std::ofstream(text) << "not an image";
    {
        TestLogCapture log;
        EXPECT_FALSE(Texture::LoadPng(text));
        EXPECT_FALSE(Texture::LoadPng((dir / "missing.png").string()));
        EXPECT_EQ(log.errors.size(), 2u);
    }

    // Made in memory, a texture has its pixels already.
    Texture made(2, 2);
    EXPECT_TRUE(made.EnsurePixels());
    fs::remove_all(dir);
}
