// asset_shot: builds one map's station straight from its assets (no game logic), puts it under the game
// camera and writes a frame as PNG, for looking at the world assets while the world views are elsewhere.
//     asset_shot OUT.png [--world N] [--progress F] [--look X,Z] [--size WxH] [--bench FRAMES]
// --progress F: the first F of all pieces of the map (buildings in table order) are finished, the next
// few are under construction (hologram), the rest hidden; finished structures of map 1 show their merged
// models. --bench renders that many frames and prints the median frame time; --world 0 draws the sky
// alone, to compare.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "app/WindowedRun.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/Window.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Transform;

namespace {

// Parses the command line into Options, opens a hidden window with a GL renderer, loads a small
// scene with camera and light, and fills it from the prefabs that the map's tables name. It then
// runs a fixed number of frames, reads the pixels of the last one and writes them out. Both the
// tables and the prefabs come through the AssetStore, so its root has to be set before BuildWorld
// runs. A missing prefab is reported and skipped, so one gap does not stop the picture.
struct Options {
    std::string out;
    int world = 1;
    float progress = 0.45f;
    float lookX = 0, lookZ = 1.4f;
    int width = 540, height = 960;
    int bench = 0;
};

// The environment variable is read at run time and wins over the path compiled in.
std::string AssetsDir() {
    if (const char* s = std::getenv("SW_SOURCE_DIR")) return std::string(s) + "/assets";
    return SW_ASSETS_DIR;
}

// Rows of a shipped table as column -> cell.
std::vector<std::map<std::string, std::string>> Table(const std::string& name) {
    std::vector<std::map<std::string, std::string>> rows;
    auto text = engine::AssetStore::LoadText("refdata/" + name);
    if (!text) return rows;
    std::vector<std::string> lines, head;
    size_t at = 0;
    const std::string& s = text->text();
    // The `<=` lets a text that ends in a newline yield one last empty line. For "a\nb\n" the
    // starts are 0, 2 and 4, and then 5 ends the loop; the empty line is skipped further down.
    while (at <= s.size()) {
        size_t end = s.find('\n', at);
        if (end == std::string::npos) end = s.size();
        std::string line = s.substr(at, end - at);
        // Without this, a file with CRLF line ends would carry the '\r' into the last column's
        // name and cells, and lookups by name would miss.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    auto split = [](const std::string& line) {
        // Empty cells are kept, so "a\t\tb" gives three cells and later columns stay under their
        // headings.
        std::vector<std::string> cells;
        size_t a = 0;
        while (true) {
            size_t b = line.find('\t', a);
            cells.push_back(line.substr(a, b == std::string::npos ? std::string::npos : b - a));
            if (b == std::string::npos) break;
            a = b + 1;
        }
        return cells;
    };
    // The second line holds the column names and the data starts at the third; the first line is
    // not used. A table with fewer than two lines gives no rows.
    if (lines.size() < 2) return rows;
    head = split(lines[1]);
    for (size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        auto cells = split(lines[i]);
        std::map<std::string, std::string> row;
        // A row shorter than the heading just lacks its last columns; reading one of them with []
        // later gives an empty string.
        for (size_t c = 0; c < head.size() && c < cells.size(); ++c) row[head[c]] = cells[c];
        rows.push_back(row);
    }
    return rows;
}

// Returns null for a missing prefab after naming it on stderr, so callers test the result and go
// on.
GameObject* Spawn(const std::string& path, Transform* parent) {
    auto prefab = engine::AssetStore::LoadAs<engine::Prefab>(path, engine::AssetKind::Prefab);
    if (!prefab) {
        std::fprintf(stderr, "asset_shot: missing %s\n", path.c_str());
        return nullptr;
    }
    return engine::Instantiate(prefab, parent);
}

void SetMaterial(GameObject& go, const std::shared_ptr<engine::Material>& m) {
    for (auto* r : go.GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetSharedMaterial(m);
}

bool Parse(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.out = argv[1];
    // Flags and values are read in pairs after the output path, and an unknown flag fails the
    // whole parse. A value in two parts may be given in part: "--look 2" sets lookX and leaves
    // lookZ at 1.4.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--world")
            o.world = std::atoi(v.c_str());
        else if (k == "--progress")
            o.progress = std::strtof(v.c_str(), nullptr);
        else if (k == "--look")
            std::sscanf(v.c_str(), "%f,%f", &o.lookX, &o.lookZ);
        else if (k == "--size")
            std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height);
        else if (k == "--bench")
            o.bench = std::atoi(v.c_str());
        else
            return false;
    }
    return true;
}

// Builds the map as the views would show it at `progress`.
void BuildWorld(const Options& o) {
    const std::string w = std::to_string(o.world);
    // This name stays in use when the table has no row for the world.
    std::string mapName = "Factory_1_1";
    for (auto& m : Table("map"))
        if (m["Index"] == w) mapName = m["MapName"];
    GameObject* root = Spawn("Prefab/World_" + w + "/" + mapName, nullptr);
    // Everything else hangs below the map's root, so without it nothing more is built and the
    // frame shows the sky alone.
    if (!root) return;
    auto up = engine::AssetStore::LoadAs<engine::Material>("Material/UpGrade", engine::AssetKind::Material);

    // Facilities at their points.
    if (Transform* points = root->transform().Find("Point"))
        for (int i = 0; i < points->childCount(); ++i) {
            Transform* p = points->GetChild(i);
            const std::string& name = p->gameObject().name();
            // Points whose name begins with "Fighter" get no facility. For the others the name of
            // the point is also the name of the prefab and the key into facilitydata.
            if (name.rfind("Fighter", 0) == 0) continue;
            if (GameObject* f = Spawn("Prefab/Facility/" + name, &root->transform())) {
                // The facility is a child of the map's root, not of the point, so the point's
                // position and rotation have to be copied over.
                f->transform().SetPosition(p->position());
                f->transform().SetRotation(p->rotation());
                // A few finished products on the stack.
                if (Transform* storage = f->transform().Find("Model/Storage")) {
                    std::string product;
                    for (auto& row : Table("facilitydata"))
                        if (row["FacilityType"] == name) product = row["ProdctionType_1"];
                    // Stacks five products in two columns, with integer division giving the layer:
                    // k = 0 to 4 lands at heights 0, 0, 0.11, 0.11 and 0.22, with x alternating
                    // between -0.16 and 0.16. An empty or "None" product leaves the storage bare.
                    for (int k = 0; k < 5 && !product.empty() && product != "None"; ++k)
                        if (GameObject* m =
                                Spawn("Prefab/World_" + w + "/Mat/" + product + "_w" + w, storage))
                            m->transform().SetLocalPosition({k % 2 ? 0.16f : -0.16f, 0.11f * (k / 2), 0});
                }
            }
        }
    // One lift on its way up, flames burning.
    if (Transform* lift =
            root->transform().Find("Core platform/Core platform/EnergyBarPoint/Model/Space_lift")) {
        // Only the height is changed; x and z keep the values from the prefab.
        lift->SetLocalPosition({lift->localPosition().x, -2.2f, lift->localPosition().z});
        for (auto* ps : lift->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
            if (ps->gameObject().name().find("Flame") != std::string::npos) ps->Play();
    }

    // Buildings in table order; pieces in part order.
    auto items = Table("buildingitemdata");
    // The total comes from the BuildCount column, before any piece is spawned, because the share
    // of finished pieces must be known for the first one.
    int total = 0;
    for (auto& p : items)
        if (p["WorldID"] == w) total += std::atoi(p["BuildCount"].c_str());
    // `seen` runs on through all buildings of the map, which makes progress a share of the whole
    // map. With 41 pieces and --progress 0.5, floor(20.5) = 20: pieces 0 to 19 are finished, 20 to
    // 22 are holograms and the rest are hidden.
    int finished = static_cast<int>(std::floor(o.progress * total)), seen = 0;
    for (auto& b : Table("buildingdata")) {
        if (b["WorldID"] != w) continue;
        const std::string type = b["BuildingType"];
        GameObject* area = Spawn("Prefab/World_" + w + "/Area/" + type + "_w" + w, &root->transform());
        if (!area) continue;
        bool structureDone = true;
        std::map<std::string, GameObject*> partObjects;
        for (auto& p : items) {
            if (p["WorldID"] != w || p["BuildingType"] != type) continue;
            const std::string part = p["BuildingUnlockedItem"];
            int count = std::atoi(p["BuildCount"].c_str());
            GameObject* go = Spawn("Prefab/World_" + w + "/Building/" + part + "_w" + w, &area->transform());
            if (!go) continue;
            // Kept by part name so that the merged models further down can find and hide what they
            // replace.
            partObjects[part] = go;
            // The area prefab may hold a child named after the part that marks its place; without
            // one the part stays where it was spawned.
            if (Transform* at = area->transform().Find(part + "_w" + w))
                go->transform().SetPosition(at->position());
            int k = 0;
            for (int c = 0; c < go->transform().childCount(); ++c) {
                GameObject& piece = go->transform().GetChild(c)->gameObject();
                // Other children are neither counted nor switched on or off.
                if (piece.tag() != "BuildingItem") continue;
                if (seen < finished) {
                    piece.SetActive(true);
                } else if (seen < finished + 3) {
                    piece.SetActive(true);
                    SetMaterial(piece, up);
                } else {
                    piece.SetActive(false);
                }
                ++seen;
                ++k;
            }
            // A difference matters for the picture: the total is taken from the table but `seen`
            // counts real children, so a mismatch shifts which pieces appear finished.
            if (k != count)
                std::fprintf(stderr, "asset_shot: %s has %d pieces, BuildCount %d\n", part.c_str(), k, count);
            // Only infrastructure parts decide whether the structure is done. `seen` already
            // includes this part's pieces: with 20 finished, a part that ends at 20 is complete,
            // while one that ends at 21 has a piece still under construction.
            if (p["IsInfrastructure"] == "true" && seen > finished) structureDone = false;
        }
        // Map 1: a finished structure is shown by its merged models.
        if (o.world == 1 && structureDone) {
            fs::path dir = fs::path(engine::AssetStore::Root()) / "Prefab/World_1/Merge";
            for (auto& [part, go] : partObjects) {
                // Not each part has a merged model; looking for the file first keeps Spawn from
                // reporting those as missing.
                if (!fs::exists(dir / (part + "_Merge_w1.prefab.json"))) continue;
                GameObject* m = Spawn("Prefab/World_1/Merge/" + part + "_Merge_w1", &area->transform());
                if (!m) continue;
                // The children of a merged model carry the names of the parts they stand for.
                // Those parts are switched off, or both versions would be drawn in the same place.
                for (int c = 0; c < m->transform().childCount(); ++c) {
                    auto it = partObjects.find(m->transform().GetChild(c)->gameObject().name());
                    if (it != partObjects.end()) it->second->SetActive(false);
                }
            }
        }
    }
}

}  // namespace

// Exit codes: 2 for bad arguments or when the window or renderer cannot start, 1 when the PNG
// could not be written, 0 on success.
int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: asset_shot OUT.png [--world N] [--progress F] [--look X,Z] [--size WxH] "
                     "[--bench FRAMES]\n");
        return 2;
    }
    engine::Window window;
    engine::WindowOptions wo;
    wo.title = "asset_shot";
    wo.width = o.width;
    wo.height = o.height;
    // With vsync on, the swap would wait for the display and the measured times would show its
    // refresh rate.
    wo.vsync = false;
    wo.hidden = true;
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "asset_shot: %s\n", error.c_str());
        return 2;
    }
    auto renderer = engine::CreateGlRenderer();
    if (!renderer->Init()) return 2;
    engine::Renderer::SetCurrent(renderer.get());
    int w = 0, h = 0;
    // The drawable can differ from the requested window size on scaled displays, so rendering,
    // reading back and the PNG all use the size returned here.
    window.DrawableSize(w, h);
    engine::Screen::SetSize(w, h);

    engine::AssetStore::SetRoot(AssetsDir());
    RegisterPresentationModules();
    RegisterGameComponents();
    // Odd worlds get the first sky, even ones the second; world 0 counts as even.
    const std::string sky = o.world % 2 ? "SkyBox_01" : "SkyBox_02";
    // The game camera and light of the start scene.
    auto scene = engine::Prefab::Parse(R"({"name": "Shot", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"p": [0, 12, -14], "r": [38, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 45, "near": 0.3, "far": 500, "background": "#05070F"},
                        {"type": "Skybox", "material": "Material/)" +
                                           sky + R"("}]},
        {"name": "Directional Light", "transform": {"r": [50, -30, 0]},
         "components": [{"type": "Light", "color": "#FFF4E6", "intensity": 1.1, "ambient": "#3A4254"}]}]})",
                                       "asset_shot scene");
    engine::LoadScene(*scene);
    InstallPresentationStages();
    if (GameObject* cam = engine::Scene::Current().Find("Main Camera")) {
        // Look at (x, 0, z) from the camera's slant and height.
        Transform& t = cam->transform();
        engine::Vec3 f = t.forward();
        // Distance along the view direction down to the ground plane y = 0; it needs a camera that
        // looks downwards. From height 12 at a pitch of 38 degrees, f.y is about -0.616 and dist
        // about 19.5. Stepping back that far from the default target (0, 0, 1.4) puts the camera
        // near (0, 12, -13.96), with its height unchanged.
        float dist = t.position().y / -f.y;
        t.SetPosition(engine::Vec3(o.lookX, 0, o.lookZ) - f * dist);
    }
    auto b0 = std::chrono::steady_clock::now();
    if (o.world > 0) BuildWorld(o);
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count();
    engine::Renderer::SetCanvasSource(
        [](std::vector<engine::ui::CanvasDraw>& list) { engine::ui::CollectDrawLists(list); });

    // At least eight frames run even without --bench, and a smaller --bench value is raised to
    // eight.
    const int frames = std::max(8, o.bench);
    std::vector<double> times;
    std::vector<uint8_t> pixels;
    int code = 1;
    for (int i = 0; i < frames; ++i) {
        // The fixed step makes the scene advance equally on fast and slow machines: eight frames
        // are about 0.27 s of scene time.
        engine::Runtime::Frame(1.0f / 30.0f);
        engine::ui::UpdateCanvases();
        // Timing starts after the scene and canvas updates, so it covers drawing and swap, plus
        // the read-back in the last frame.
        auto t0 = std::chrono::steady_clock::now();
        renderer->RenderFrame(w, h);
        // Read before the swap, because the contents of the back buffer are undefined after it.
        if (i == frames - 1) renderer->ReadPixels(w, h, pixels);
        window.SwapBuffers();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (engine::WritePng(o.out, w, h, pixels)) code = 0;
    // Sorted for the median, which a few slow frames, such as the first or the one with the
    // read-back, hardly move. With eight frames, index 4 is the upper of the two middle values.
    std::sort(times.begin(), times.end());
    const auto& s = renderer->stats();
    std::printf(
        "world %d: built in %.1f ms; %d renderers (%d still, %d culled), %d draw calls, median %.2f ms "
        "(render + swap)\n",
        o.world, buildMs, s.meshRenderers, s.stillRenderers, s.culled, s.drawCalls, times[times.size() / 2]);
    // Taken down in reverse order of use: scene objects first, then the links to the renderer,
    // then the renderer itself while the window and its GL context still exist.
    engine::Scene::Current().Clear();
    engine::Renderer::SetCanvasSource({});
    engine::Renderer::SetCurrent(nullptr);
    renderer.reset();
    window.Close();
    return code;
}
