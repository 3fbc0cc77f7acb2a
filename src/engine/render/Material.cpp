/*
 * Holds a surface's shader kind, main colour and named properties, and builds them from JSON text.
 * Parse starts from a default material and overwrites what the text gives, so a bad field costs
 * only itself. The two Load functions fetch through the asset store and differ in how they report
 * a missing material. The name "_Color" stands for the color member in the getters and setters,
 * and other names go to the maps.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/scene/FieldReader.h"

namespace engine {

const char* ShaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit: return "lit";
        case ShaderKind::Unlit: return "unlit";
        case ShaderKind::Hologram: return "hologram";
        case ShaderKind::Sky: return "sky";
        case ShaderKind::Particle: return "particle";
    }
    return "?";
}

// Compares against ShaderKindName, so both directions share one spelling. A new kind must join
// this list as well as that switch, or it cannot be parsed. On failure `out` keeps its value,
// which Parse relies on to stay with the default.
bool ParseShaderKind(const std::string& name, ShaderKind& out) {
    for (ShaderKind k :
         {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Hologram, ShaderKind::Sky, ShaderKind::Particle}) {
        if (name == ShaderKindName(k)) {
            out = k;
            return true;
        }
    }
    return false;
}

bool Material::IsTranslucent() const {
    // The margin below 1 absorbs rounding, yet an alpha of 254/255, about 0.996, still counts as
    // translucent.
    return transparent || shader == ShaderKind::Hologram || shader == ShaderKind::Particle ||
           color.a < 0.999f;
}

float Material::GetFloat(const std::string& name, float def) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? def : it->second;
}

void Material::SetFloat(const std::string& name, float value) {
    // A NaN or infinity is dropped and the earlier value, if there is one, stays.
    if (!std::isfinite(value)) return;
    floats_[name] = value;
}

Color Material::GetColor(const std::string& name, Color def) const {
    // The main colour always exists, so `def` plays no part for this name.
    if (name == "_Color") return color;
    auto it = colors_.find(name);
    return it == colors_.end() ? def : it->second;
}

void Material::SetColor(const std::string& name, Color value) {
    if (name == "_Color")
        color = value;
    else
        colors_[name] = value;
}

bool Material::HasProperty(const std::string& name) const {
    return name == "_Color" || floats_.count(name) || colors_.count(name);
}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

std::shared_ptr<Material> Material::Parse(const std::string& text, const std::string& where) {
    nlohmann::json doc;
    std::string error;
    // Read as hand-written JSON: comments allowed, and a key given twice is a located error.
    if (!ParseRelaxedJson(text, doc, error) || !doc.is_object()) {
        // `error` is empty when the text parsed but its top level is, say, an array, so the
        // brackets are left out.
        Log::Error("Material " + where + " is not a JSON object" + (error.empty() ? "" : " (" + error + ")"));
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    FieldReader f(doc, where);
    std::string shader = f.String("shader", "lit");
    if (!ParseShaderKind(shader, m->shader)) f.BadValue("shader", "names no shader (\"" + shader + "\")");
    m->color = f.ColorValue("color", m->color);
    m->transparent = f.Bool("transparent", m->transparent);
    if (const auto* floats = f.Object("floats")) {
        FieldReader ff(*floats, where + " floats");
        for (auto& [k, v] : floats->items()) {
            if (ff.Has(k) && v.is_number()) {
                float x;
                // A number such as 1e39 is valid JSON but too large for a float. It is logged and
                // not stored, so GetFloat later answers with its caller's default.
                if (FieldReader::ToFloat(v, x))
                    m->SetFloat(k, x);
                else
                    Log::Error("Material " + where + ": float \"" + k + "\" is out of range");
            } else {
                Log::Error("Material " + where + ": float \"" + k + "\" is not a number");
            }
        }
    }
    if (const auto* colors = f.Object("colors")) {
        FieldReader cf(*colors, where + " colors");
        for (auto& [k, v] : colors->items()) m->colors_[k] = cf.ColorValue(k, Color{});
    }
    f.ReportUnknown();
    return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
    auto m = AssetStore::LoadAs<Material>(path, AssetKind::Material);
    if (!m) Log::Error("Material " + path + " is missing");
    return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path, const std::string& where) {
    auto m = AssetStore::LoadAs<Material>(path, AssetKind::Material);
    // The key joins place and path, so two places wanting the same missing material are each
    // reported. FirstReport is asked only after a failed load, so a successful one uses up no
    // report.
    if (!m && AssetStore::FirstReport(where + "\n" + path))
        Log::Error(where + ": Material " + path + " is missing");
    return m;
}

std::shared_ptr<Material> Material::Default() {
    // Built on the first call and shared by every caller, so a change made through one pointer
    // shows everywhere. Clone it before altering it for one renderer.
    static auto m = std::make_shared<Material>();
    return m;
}

}  // namespace engine
