/*
 * Fills the two texts once on Awake; a text object that cannot be found is skipped.
 */
#include "platform/privacy/Auther.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "platform/config/PlatformConfig.h"

void Auther::Awake() {
    auto find = [this](const char* name) -> engine::ui::Text* {
        engine::Transform* t = gameObject().transform().Find(name);
        return t ? t->gameObject().GetComponent<engine::ui::Text>() : nullptr;
    };
    // A reference that is already set is kept; only an empty one is looked up by name.
    if (!auther.Get()) auther = find("auther");
    if (!auther_number.Get()) auther_number = find("auther_number");
    const PlatformConfig& config = PlatformConfig::Instance();
    if (engine::ui::Text* t = auther.Get()) t->SetText(config.OperatingCompany);
    if (engine::ui::Text* t = auther_number.Get()) t->SetText(config.ProjectID);
}
