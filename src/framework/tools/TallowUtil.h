#pragma once
// Tallow::Util: static helpers shared by the whole game: random picks, colours, the table-cell
// converters and small operations on scene objects.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class ContentSizeFitter;
class EventTrigger;
class RectTransform;
enum class EventTriggerType : int32_t;
struct ListenerKey;
struct PointerEventData;
}  // namespace engine::ui

namespace Tallow {

class Util {
public:
    // A uniformly random element; for an empty list logs "get random list is null" and gives T{}.
    template <class T>
    static T RandomValue(const std::vector<T>& list) {
        if (list.empty()) {
            LogEmptyRandomList();
            return T{};
        }
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size()) - 1))];
    }

    // Red, green and blue each reduced by darkenFactor and clamped to 0..1; alpha unchanged.
    static engine::Color GetDarkenedColor(const engine::Color& color, float darkenFactor);

    // Decimal integers (surrounding white space and a sign allowed, 32-bit range). An item that does
    // not convert logs "Failed to convert string to int: <item>" and becomes 0.
    static std::vector<int> ConvertStringArrayToIntArray(const std::vector<std::string>& items);

    // Enumeration members by name through `parse` (given the item without surrounding white space; it
    // decides letter case). An item it rejects logs "Failed to convert string to enum: <reason>" and
    // becomes the zero value.
    template <class T>
    static std::vector<T> ConvertStringArrayToEnumArray(
        const std::vector<std::string>& items,
        const std::function<std::optional<T>(std::string_view)>& parse) {
        std::vector<T> out;
        out.reserve(items.size());
        for (const std::string& item : items) {
            std::string_view trimmed = TrimWhite(item);
            std::optional<T> value = parse && !trimmed.empty() ? parse(trimmed) : std::nullopt;
            if (!value) LogEnumFailure(item, trimmed.empty());
            out.push_back(value.value_or(T{}));
        }
        return out;
    }

    // Changes the object's own active flag only when it differs, so no notification is raised for an
    // object already in that state.
    static void SetActiveExpend(engine::GameObject* go, bool active) {
        if (go && go->activeSelf() != active) go->SetActive(active);
    }

    // Every T on the object and its descendants (inactive ones too when asked); none for no object.
    template <class T>
    static std::optional<std::vector<T*>> GetComponentsIncludingChildren(engine::GameObject* go,
                                                                         bool includeInactive) {
        if (!go) return std::nullopt;
        return go->GetComponentsInChildren<T>(includeInactive);
    }

    // The component T of the descendant at `path` ("a/b", from the direct children); null when missing.
    template <class T>
    static T* GetChildControl(engine::GameObject* obj, std::string_view path) {
        if (!obj) return nullptr;
        engine::Transform* t = obj->transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }

    // The object's component T, added first when it has none.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        if (!go) return nullptr;
        if (T* c = go->GetComponent<T>()) return c;
        return go->AddComponent<T>();
    }

    // The members below need the UI toolkit or the animator, so they are defined with the input helpers
    // (framework_proxy, above this target); link it to call them.

    // Adds `action` to the trigger's first entry for `eventType`, or appends an entry holding it; `key`
    // names it for RemoveListener. Returns the key (a fresh one for an empty key).
    static engine::ui::ListenerKey AddListener(engine::ui::EventTrigger* eventTrigger,
                                               engine::ui::EventTriggerType eventType,
                                               std::function<void(engine::ui::PointerEventData&)> action,
                                               engine::ui::ListenerKey key);
    // Removes the listener of `key` from every entry for `eventType`.
    static void RemoveListener(engine::ui::EventTrigger* eventTrigger, engine::ui::EventTriggerType eventType,
                               engine::ui::ListenerKey key);
    // Seconds of the animator's first clip called `name`; 0 when there is none.
    static float GetAnimatorLength(const engine::Animator* animator, const std::string& name);
    // Rebuilds the layout under `rect` now and gives per axis the size the fitter would set: the minimum
    // size for a MinSize axis, the preferred size otherwise.
    static engine::Vec2 GetContentSizeFitterPreferredSize(
        engine::ui::RectTransform* rect, const engine::ui::ContentSizeFitter* contentSizeFitter);
    // One axis of that (0 horizontal, 1 vertical), without the rebuild.
    static float HandleSelfFittingAlongAxis(int axis, engine::ui::RectTransform* rect,
                                            const engine::ui::ContentSizeFitter* contentSizeFitter);

private:
    static std::string_view TrimWhite(std::string_view text);
    static void LogEmptyRandomList();
    static void LogEnumFailure(const std::string& item, bool empty);
};

}  // namespace Tallow
