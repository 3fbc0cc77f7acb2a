#pragma once
// PlatformUi: the platform layer's interface pieces ("Prefab/Platform/<name>") placed under a parent, and
// lookups of their labelled parts. A missing piece is logged and gives null; callers then answer as if
// the piece had failed, so no caller waits on something that never appeared.

#include <string>

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace PlatformUi {

inline constexpr const char* kFolder = "Prefab/Platform/";

engine::GameObject* Spawn(const std::string& name, engine::Transform* parent);
// The component on the object at `path` below `root` ("" is root itself); null when absent.
engine::ui::Text* TextAt(engine::GameObject* root, const std::string& path);
engine::ui::Button* ButtonAt(engine::GameObject* root, const std::string& path);

}  // namespace PlatformUi
