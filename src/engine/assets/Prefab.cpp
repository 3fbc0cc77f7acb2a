/*
 * Turns relaxed JSON text into a tree of PrefabNode, then turns such trees into live scene
 * objects. Parsing checks the shape of the data and copies each component's JSON into its node;
 * component types are looked up only at build time, so an unknown type doesn't fail the parse.
 * Build and BuildInto call each other down the tree, and a node naming another prefab pulls that
 * tree in through the asset store. A report flag travels along so that repeated builds don't
 * repeat component messages.
 */
#include "engine/assets/Prefab.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Counts prefab references followed inside one another, not the depth of children: references at
// depths 0 to 15 are followed, one at 16 is refused.
constexpr int kMaxNesting = 16;

void ReadTransform(FieldReader& r, PrefabNode& node) {
    // One flag covers the whole block: on a node that names a prefab, a transform giving only "p"
    // also replaces the nested rotation and scale with this node's defaults.
    node.hasTransform = true;
    node.position = r.Vector3("p", node.position);
    node.rotation = r.Vector3("r", node.rotation);
    node.scale = r.Vector3("s", node.scale);
    r.ReportUnknown();
}

// Returns false only when the value isn't an object; other faults are logged and the node is kept.
// The place text grows with the recursion, as in "file: /Door/[1]/components[0]".
bool ReadNode(const nlohmann::json& j, PrefabNode& node, const std::string& where) {
    node.where = where;
    if (!j.is_object()) {
        Log::Error(where + ": a scene object must be a JSON object; skipped");
        return false;
    }
    FieldReader r(j, where);
    // The has-flags keep "not written" apart from "written with the default value", which Build
    // needs when deciding what overrides a nested prefab.
    node.hasName = r.Has("name");
    node.name = r.String("name", node.name);
    node.hasActive = r.Has("active");
    node.active = r.Bool("active", true);
    node.tag = r.String("tag", "Untagged");
    node.layer = r.Int("layer", 0);
    if (node.layer < 0 || node.layer > 31) {
        r.BadValue("layer", "must be 0 to 31");
        node.layer = 0;
    }
    node.prefab = r.String("prefab", "");
    if (const auto* t = r.Raw("transform")) {
        FieldReader tr(*t, where + "/transform");
        ReadTransform(tr, node);
    }
    if (const auto* comps = r.Raw("components")) {
        if (!comps->is_array()) {
            r.BadValue("components", "is not a list");
        } else {
            for (size_t i = 0; i < comps->size(); ++i) {
                const auto& c = (*comps)[i];
                std::string cw = where + "/components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Log::Error(cw + ": a component needs a \"type\" text; skipped");
                    continue;
                }
                std::string type = c["type"].get<std::string>();
                // The JSON is copied because the parsed document dies when Parse returns, while
                // the entry is read at each build.
                node.components.push_back(
                    {type, std::make_shared<const nlohmann::json>(c), cw + " (" + type + ")"});
            }
        }
    }
    if (const auto* kids = r.Raw("children")) {
        if (!kids->is_array()) {
            r.BadValue("children", "is not a list");
        } else {
            for (size_t i = 0; i < kids->size(); ++i) {
                PrefabNode child;
                // A child without a text name is shown by its index in the file, which still
                // counts skipped siblings.
                std::string childName =
                    (*kids)[i].is_object() && (*kids)[i].contains("name") && (*kids)[i]["name"].is_string()
                        ? (*kids)[i]["name"].get<std::string>()
                        : "[" + std::to_string(i) + "]";
                if (ReadNode((*kids)[i], child, where + "/" + childName))
                    node.children.push_back(std::move(child));
            }
        }
    }
    r.ReportUnknown();
    return true;
}

GameObject* Build(const PrefabNode& node, Transform* parent, bool report, int depth);

void AddComponents(GameObject* go, const PrefabNode& node, bool report) {
    for (const auto& entry : node.components) {
        auto component = ComponentRegistry::Create(entry.type);
        if (!component) {
            if (report) Log::Error(entry.where + ": unknown component type skipped");
            continue;
        }
        Component* c = go->AddComponent(std::move(component));
        FieldReader fields(*entry.fields, entry.where);
        c->Load(fields);
        // "type" is passed here because ReadNode consumed it, not the component's Load.
        if (report) fields.ReportUnknown({"type"});
    }
}

void BuildInto(GameObject* go, const PrefabNode& node, bool report, int depth) {
    go->SetName(node.name);
    go->SetTag(node.tag);
    go->SetLayer(node.layer);
    Transform& t = go->transform();
    t.SetLocalPosition(node.position);
    t.SetLocalEulerAngles(node.rotation);
    t.SetLocalScale(node.scale);
    AddComponents(go, node, report);
    for (const auto& child : node.children) Build(child, &t, report, depth);
}

GameObject* Build(const PrefabNode& node, Transform* parent, bool report, int depth) {
    Scene& scene = Scene::Current();
    if (!node.prefab.empty()) {
        // This ends the recursion of a prefab that contains itself, and logs whatever the report
        // flag says.
        if (depth >= kMaxNesting) {
            Log::Error(node.where + ": prefabs nested too deep (a prefab that contains itself?); \"" +
                       node.prefab + "\" skipped");
            return nullptr;
        }
        auto nested = AssetStore::LoadAs<Prefab>(node.prefab, AssetKind::Prefab);
        if (!nested) {
            if (report) Log::Error(node.where + ": nested prefab \"" + node.prefab + "\" not found; skipped");
            return nullptr;
        }
        // Nested component faults are logged only if the enclosing build reports and this prefab
        // hasn't reported before.
        bool first = nested->TakeReport();
        GameObject* go = Build(nested->root(), parent, report && first, depth + 1);
        if (!go) return nullptr;
        // The outer node overrides what it states.
        if (node.hasName) go->SetName(node.name);
        if (node.hasTransform) {
            go->transform().SetLocalPosition(node.position);
            go->transform().SetLocalEulerAngles(node.rotation);
            go->transform().SetLocalScale(node.scale);
        }
        // These components and children come from the outer file, so they use its report flag and
        // unchanged depth; they add to what the nested prefab built.
        AddComponents(go, node, report);
        for (const auto& child : node.children) Build(child, &go->transform(), report, depth);
        if (node.hasActive) go->SetActive(node.active);
        return go;
    }
    GameObject* go = scene.CreateObject(node.name, parent);
    // Built inactive so that every component has its fields before the first Awake.
    go->SetActive(false);
    BuildInto(go, node, report, depth);
    // The node's own state is applied only after its components and children are built.
    go->SetActive(node.active);
    return go;
}

}  // namespace

std::shared_ptr<Prefab> Prefab::Parse(const std::string& text, const std::string& fileName) {
    nlohmann::json j;
    std::string error;
    if (!ParseRelaxedJson(text, j, error)) {
        Log::Error(fileName + ": not valid JSON: " + error);
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    std::string rootName =
        j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (!ReadNode(j, prefab->root_, fileName + ": /" + rootName)) return nullptr;
    return prefab;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    bool report = prefab.TakeReport();
    return Build(prefab.root(), parent, report, 0);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    return prefab ? Instantiate(*prefab, parent) : nullptr;
}

}  // namespace engine

namespace engine {
int LoadScene(const Prefab& scene) {
    // Unloading comes first, or it would take the new objects too. The file's root is only a
    // container: its own components and transform are not built, and children whose build gives
    // null aren't counted.
    Scene::Current().UnloadNonPersistent();
    bool report = scene.TakeReport();
    int count = 0;
    for (const auto& child : scene.root().children)
        if (Build(child, nullptr, report, 0)) ++count;
    return count;
}
}  // namespace engine
