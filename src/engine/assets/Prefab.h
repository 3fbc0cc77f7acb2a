#pragma once
// Prefab: a template of scene objects read from a ".prefab.json" file, and Instantiate, which builds
// live objects from it. Unknown fields and component types are logged (file and place) and skipped.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

struct PrefabNode {
    std::string name = "GameObject";
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 scale{1, 1, 1};
    bool hasName = false, hasActive = false, hasTransform = false;
    std::string prefab;  // nested prefab path, or empty
    struct ComponentEntry {
        std::string type;
        // Shared and const: the parsed fields are read by every instance, never changed. Held by pointer so
        // that this header needs only the JSON declarations.
        std::shared_ptr<const nlohmann::json> fields;
        std::string where;
    };
    std::vector<ComponentEntry> components;
    std::vector<PrefabNode> children;
    std::string where;  // file and place, for messages
};

class Prefab : public Asset {
public:
    AssetKind kind() const override { return AssetKind::Prefab; }
    // Parses the text of a prefab file; null (with a logged error) when it is not a valid prefab.
    static std::shared_ptr<Prefab> Parse(const std::string& text, const std::string& fileName);

    const PrefabNode& root() const { return root_; }
    const std::string& name() const { return root_.name; }
    // True the first time only: faults in component fields are reported once per prefab.
    bool TakeReport() const {
        bool first = !reported_;
        reported_ = true;
        return first;
    }

private:
    PrefabNode root_;
    mutable bool reported_ = false;
};

// Builds the prefab's objects under `parent` (a root when null). All components get their fields before
// any Awake runs. Null for a null prefab.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);

}  // namespace engine

namespace engine {
// Loads a scene file: every object not marked to survive is destroyed, then each child of the file's
// root becomes a root object of the scene. Returns the number of roots created.
int LoadScene(const Prefab& scene);
}  // namespace engine
