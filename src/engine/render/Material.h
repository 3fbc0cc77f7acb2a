#pragma once
// Material: how a surface is shaded — the shader kind, the main colour, and named float and colour
// properties ("_Rotation", "_Exposure", "_RimColor", ...). Read from "Material/Name" →
// assets/Material/Name.mat.json:
//   { "shader": "lit" | "unlit" | "hologram" | "sky" | "particle", "color": "#RRGGBBAA",
//     "transparent": false, "floats": { "_Exposure": 1.2 }, "colors": { "_TopColor": "#102040" } }
// A material shared by many renderers is one asset; Clone() gives a renderer its own copy.

#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

enum class ShaderKind : int { Lit = 0, Unlit, Hologram, Sky, Particle };

const char* ShaderKindName(ShaderKind kind);
bool ParseShaderKind(const std::string& name, ShaderKind& out);

class Material : public Asset {
public:
    AssetKind kind() const override { return AssetKind::Material; }

    ShaderKind shader = ShaderKind::Lit;
    Color color{1, 1, 1, 1};
    // Drawn after the opaque pass, back to front, with blending. Holograms and particles always are.
    bool transparent = false;

    bool IsTranslucent() const;
    float GetFloat(const std::string& name, float def = 0.0f) const;
    void SetFloat(const std::string& name, float value);
    Color GetColor(const std::string& name, Color def = Color{}) const;
    void SetColor(const std::string& name, Color value);
    bool HasProperty(const std::string& name) const;
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

    // A copy with its own properties (for one renderer).
    std::shared_ptr<Material> Clone() const;

    // Parses a material file; bad fields are logged with `where` and left at their defaults. Null only
    // when the text is not a JSON object.
    static std::shared_ptr<Material> Parse(const std::string& text, const std::string& where);
    // Through the asset store; null (logged) when missing.
    static std::shared_ptr<Material> Load(const std::string& path);
    // The same for a prefab field: a missing material is reported once for each place that wants it,
    // naming that place (`where`: file and object).
    static std::shared_ptr<Material> Load(const std::string& path, const std::string& where);
    // The plain lit white material used when a renderer names none or a missing one.
    static std::shared_ptr<Material> Default();

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine
