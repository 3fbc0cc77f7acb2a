#pragma once
// Asset kinds the store knows, and the base every loaded asset derives from.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class AssetKind : int32_t { Text = 0, Prefab = 1, Material = 2, Sprite = 3, AudioClip = 4 };

const char* AssetKindName(AssetKind kind);

class Asset {
public:
    virtual ~Asset() = default;
    virtual AssetKind kind() const = 0;
    // The path the game asked for, without extension ("refdata/buildingdata").
    const std::string& path() const { return path_; }
    // The file it came from.
    const std::string& file() const { return file_; }

private:
    friend class AssetStore;
    std::string path_;
    std::string file_;
};

// A text file, read whole.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    AssetKind kind() const override { return AssetKind::Text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A file whose kind has no loader in this build (sprites, sounds in headless builds): known to exist.
class FileAsset : public Asset {
public:
    explicit FileAsset(AssetKind kind) : kind_(kind) {}
    AssetKind kind() const override { return kind_; }

private:
    AssetKind kind_;
};

}  // namespace engine
