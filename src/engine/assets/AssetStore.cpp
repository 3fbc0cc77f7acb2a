/*
 * Turns an asset path and a kind into a loaded object, by trying the kind's file endings under the
 * root folder and passing the first file found to a registered loader or to DefaultLoad. The root,
 * loaders, cache and reported paths live in one state behind S(), shared by all the static
 * methods. Changing the root or a loader empties the cache, so later requests load afresh. That
 * state has no lock, so calls must not overlap between threads.
 */
#include "engine/assets/AssetStore.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Cache keys join kind and path, so one path can hold a text and a prefab side by side. A null
// entry means the file was found but failed to load.
struct StoreState {
    std::string root = "assets";
    std::map<std::pair<int, std::string>, std::shared_ptr<Asset>> cache;
    std::map<int, AssetStore::Loader> loaders;
    std::set<std::string> reported;
};

// Built on the first call, so the store can be used even while other globals are still being set
// up.
StoreState& S() {
    static StoreState s;
    return s;
}

// Binary mode keeps line endings as they are in the file. An empty file succeeds with empty text.
bool ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

std::shared_ptr<Asset> DefaultLoad(AssetKind kind, const std::string& file, const std::string& path) {
    switch (kind) {
        case AssetKind::Text: {
            std::string text;
            if (!ReadFile(file, text)) return nullptr;
            return std::make_shared<TextAsset>(std::move(text));
        }
        case AssetKind::Prefab: {
            std::string text;
            if (!ReadFile(file, text)) return nullptr;
            return Prefab::Parse(text, path + ".prefab.json");
        }
        // The file isn't opened here; the asset stands only for its existence, and Load fills in
        // its path.
        default: return std::make_shared<FileAsset>(kind);
    }
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text: return "text";
        case AssetKind::Prefab: return "prefab";
        case AssetKind::Material: return "material";
        case AssetKind::Sprite: return "sprite";
        case AssetKind::AudioClip: return "audio clip";
    }
    return "?";
}

// Cache keys don't contain the root, so old entries would keep answering from the previous folder.
// Assets that callers still hold stay alive.
void AssetStore::SetRoot(std::string root) {
    S().root = std::move(root);
    ClearCache();
}

const std::string& AssetStore::Root() { return S().root; }

// Order decides between files that share a path: with both a.txt and a.json present, text "a" is
// a.txt.
const std::vector<std::string>& AssetStore::Extensions(AssetKind kind) {
    static const std::vector<std::string> text{".txt", ".json", ".tsv"};
    static const std::vector<std::string> prefab{".prefab.json"};
    static const std::vector<std::string> material{".mat.json"};
    static const std::vector<std::string> sprite{".png"};
    static const std::vector<std::string> audio{".ogg", ".wav"};
    switch (kind) {
        case AssetKind::Text: return text;
        case AssetKind::Prefab: return prefab;
        case AssetKind::Material: return material;
        case AssetKind::Sprite: return sprite;
        case AssetKind::AudioClip: return audio;
    }
    return text;
}

bool AssetStore::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/", start reaches 2, the size, and the empty
    // last part is refused. Only whole parts are compared, so "a..b" passes.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<Asset> AssetStore::Load(const std::string& path, AssetKind kind) {
    auto key = std::make_pair(static_cast<int>(kind), path);
    auto& cache = S().cache;
    // A hit may be a remembered null, returned without touching the disk. Refused paths never get
    // into the cache, so looking here before the path check is fine.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (!IsSafePath(path)) {
        Log::Error("Asset path refused: \"" + path + "\"");
        return nullptr;
    }
    namespace fs = std::filesystem;
    for (const std::string& ext : Extensions(kind)) {
        fs::path file = fs::path(S().root) / (path + ext);
        // With an error code the file test doesn't throw; a file that can't be examined counts as
        // absent and the next ending is tried.
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        std::shared_ptr<Asset> asset;
        auto loader = S().loaders.find(static_cast<int>(kind));
        if (loader != S().loaders.end())
            asset = loader->second(file.string());
        else
            asset = DefaultLoad(kind, file.string(), path);
        // A broken file is remembered as broken: it was reported once, and parsing it again on every
        // request would repeat the cost and the message. ClearCache (or a new root) tries it again.
        if (!asset) {
            // The first existing file settles the request: a broken a.txt doesn't fall back to
            // a.json.
            cache[key] = nullptr;
            return nullptr;
        }
        // Written into the object the loader returned, so a loader must hand out a new one per
        // file, or an earlier asset would change its path.
        asset->path_ = path;
        asset->file_ = file.string();
        cache[key] = asset;
        return asset;
    }
    // Absence isn't cached, so a file added later is found by the next request.
    return nullptr;
}

std::shared_ptr<TextAsset> AssetStore::LoadText(const std::string& path) {
    return LoadAs<TextAsset>(path, AssetKind::Text);
}

// Looks only at the disk, so a file that would fail to load still counts. `kind` is left untouched
// when the result is false.
bool AssetStore::Probe(const std::string& path, AssetKind& kind) {
    if (!IsSafePath(path)) return false;
    namespace fs = std::filesystem;
    for (AssetKind k :
         {AssetKind::Text, AssetKind::Prefab, AssetKind::Material, AssetKind::Sprite, AssetKind::AudioClip}) {
        for (const std::string& ext : Extensions(k)) {
            std::error_code ec;
            if (fs::is_regular_file(fs::path(S().root) / (path + ext), ec)) {
                kind = k;
                return true;
            }
        }
    }
    return false;
}

void AssetStore::SetLoader(AssetKind kind, Loader loader) {
    S().loaders[static_cast<int>(kind)] = std::move(loader);
    ClearCache();
}

// Both go together, so a file that is tried again can also be reported again.
void AssetStore::ClearCache() {
    S().cache.clear();
    S().reported.clear();
}

// Only the path is remembered, not the kind, so a text and a prefab at the same path share one
// report.
bool AssetStore::FirstReport(const std::string& path) { return S().reported.insert(path).second; }

}  // namespace engine
