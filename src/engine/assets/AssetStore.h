#pragma once
// AssetStore: assets found by path under the assets folder, with the extension of their kind, loaded
// once and cached. A missing or unreadable asset is null; the caller logs what it needs to. A file that
// exists but fails to load is remembered as failed, so it is read and reported once, not per request.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AssetStore {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& file)>;

    static void SetRoot(std::string root);
    static const std::string& Root();

    // Loads `path` as `kind`; null when no file of that kind exists at the path or it fails to load.
    static std::shared_ptr<Asset> Load(const std::string& path, AssetKind kind);
    template <class T>
    static std::shared_ptr<T> LoadAs(const std::string& path, AssetKind kind) {
        return std::dynamic_pointer_cast<T>(Load(path, kind));
    }
    static std::shared_ptr<TextAsset> LoadText(const std::string& path);
    // The first kind that exists at `path`, trying text, prefab, material, sprite, audio; false if none.
    static bool Probe(const std::string& path, AssetKind& kind);

    // File endings tried for a kind, in order (".prefab.json" for prefabs).
    static const std::vector<std::string>& Extensions(AssetKind kind);
    // Higher modules (render, audio) plug in real loaders for their kinds.
    static void SetLoader(AssetKind kind, Loader loader);
    static void ClearCache();
    // True the first time it is asked about `path` since the cache was last cleared: callers that log a
    // failed load say so once per asset, not once per request.
    static bool FirstReport(const std::string& path);

    // An asset path is relative, with no "." or ".." part and no backslash; anything else is refused.
    static bool IsSafePath(const std::string& path);
};

}  // namespace engine
