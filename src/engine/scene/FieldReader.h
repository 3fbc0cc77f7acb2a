#pragma once
// FieldReader: typed, forgiving access to the fields of one component (or object) in a prefab file.
// Remembers which fields were read so that unknown ones can be reported with the file and place, as are
// values of the wrong kind or out of their type's range (the default is used for those).

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, std::string where);

    // Texts longer than this are cut (at a character boundary) and reported: one runaway field must not
    // cost memory and shaping time at every use.
    static constexpr size_t kMaxText = 16384;

    bool Has(const std::string& key);
    float Float(const std::string& key, float def = 0.0f);
    int Int(const std::string& key, int def = 0);
    // Numbers whose use has a range: a value outside [lo, hi] is reported with the range and `def` used.
    float Float(const std::string& key, float def, float lo, float hi);
    int Int(const std::string& key, int def, int lo, int hi);
    bool Bool(const std::string& key, bool def = false);
    std::string String(const std::string& key, const std::string& def = {});
    Vec2 Vector2(const std::string& key, Vec2 def = Vec2(0));
    Vec3 Vector3(const std::string& key, Vec3 def = Vec3(0));
    Vec4 Vector4(const std::string& key, Vec4 def = Vec4(0));
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
    Color ColorValue(const std::string& key, Color def = Color{});
    std::vector<std::string> Strings(const std::string& key);
    std::vector<float> Floats(const std::string& key);
    // Raw access for nested structures; marks the key as read.
    const nlohmann::json* Raw(const std::string& key);
    // A nested list or object, or null (reported when present but of another kind). Read its elements
    // with a FieldReader of their own, placed by Place().
    const nlohmann::json* List(const std::string& key);
    const nlohmann::json* Object(const std::string& key);
    // "where/key[i]": the place of an element of a nested list, for its own reader.
    std::string Place(const std::string& key, size_t index) const;
    // A JSON value as a 32-bit integer or a finite float; false when it is no number of that kind or lies
    // outside the type's range (18446744073709551615 would wrap to -1, 1e300 become infinity).
    static bool ToInt(const nlohmann::json& value, int& out);
    static bool ToFloat(const nlohmann::json& value, float& out);

    // Logs every field that no reader asked for; `ignore` names fields handled elsewhere.
    void ReportUnknown(const std::set<std::string>& ignore = {}) const;
    const std::string& Where() const { return where_; }
    // Logs a bad value of `key` with the place.
    void BadValue(const std::string& key, const std::string& why) const;

private:
    const nlohmann::json* Find(const std::string& key);
    const nlohmann::json& fields_;
    std::string where_;
    std::set<std::string> read_;
};

}  // namespace engine
