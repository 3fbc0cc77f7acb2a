/*
 * Reads typed values out of one JSON object and keeps going on bad input: a missing field silently
 * gives the default, and a malformed one is logged with its place. The typed readers fetch through
 * Find, which notes the key as read; ReportUnknown compares those notes with the object's keys, so
 * it belongs after the last read. Overlong text is cut and bad elements of text or number lists
 * are left out, rather than losing the whole value.
 */
#include "engine/scene/FieldReader.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Used in place of fields that are not an object, so that look-ups simply find nothing; static
// because callers get a reference.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// Takes six or eight hex digits of either case, with or without a leading #; out is written only
// on success. Alpha starts at 255, so six digits mean opaque: #FF8000 gives the bytes 255, 128, 0,
// 255 and the colour 1, 0.502, 0, 1.
bool ParseHexColor(const std::string& s, Color& out) {
    std::string h = (!s.empty() && s[0] == '#') ? s.substr(1) : s;
    if (h.size() != 6 && h.size() != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < h.size() / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = h[i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}
}  // namespace

bool FieldReader::ToInt(const nlohmann::json& v, int& out) {
    // Unsigned values are tested on their own: 18446744073709551615 read as int64_t would become
    // -1 and pass the range test below.
    if (v.is_number_unsigned()) {
        uint64_t x = v.get<uint64_t>();
        if (x > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int>(x);
        return true;
    }
    if (!v.is_number_integer()) return false;
    int64_t x = v.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) return false;
    out = static_cast<int>(x);
    return true;
}

bool FieldReader::ToFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Written as a negated <= so that NaN fails too. The test is on the double, because converting
    // one beyond float's range is undefined.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
    out = static_cast<float>(d);
    return true;
}

FieldReader::FieldReader(const nlohmann::json& fields, std::string where)
    : fields_(fields.is_object() ? fields : EmptyObject()), where_(std::move(where)) {}

// Marks the key as read before its type is checked, so a field of the wrong type gets a bad-value
// error but not an unknown-field one as well. The result points into the JSON and is null when the
// key is missing.
const nlohmann::json* FieldReader::Find(const std::string& key) {
    auto it = fields_.find(key);
    if (it == fields_.end()) return nullptr;
    read_.insert(key);
    return &*it;
}

// Does not mark the key as read; a field only asked about here is still reported by ReportUnknown.
bool FieldReader::Has(const std::string& key) { return fields_.contains(key); }

void FieldReader::BadValue(const std::string& key, const std::string& why) const {
    Log::Error(where_ + ": field \"" + key + "\" " + why);
}

float FieldReader::Float(const std::string& key, float def) {
    const auto* v = Find(key);
    if (!v) return def;
    if (!v->is_number()) {
        BadValue(key, "is not a number");
        return def;
    }
    float x;
    if (!ToFloat(*v, x)) {
        BadValue(key, "is out of range");
        return def;
    }
    return x;
}

namespace {
// %g keeps the bounds short in messages: 0.5 prints as 0.5, where std::to_string gives 0.500000.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
}  // namespace

float FieldReader::Float(const std::string& key, float def, float lo, float hi) {
    // A missing field returns before the range test, so a default outside lo..hi passes through
    // without an error.
    if (!fields_.contains(key)) {
        read_.insert(key);
        return def;
    }
    const float x = Float(key, def);
    if (x >= lo && x <= hi) return x;
    BadValue(key, "is outside " + Number(lo) + ".." + Number(hi));
    return def;
}

int FieldReader::Int(const std::string& key, int def, int lo, int hi) {
    if (!fields_.contains(key)) {
        read_.insert(key);
        return def;
    }
    // The plain Int logs a wrong type itself and hands back def, which then takes the range test
    // too. Both bounds are inclusive.
    const int x = Int(key, def);
    if (x >= lo && x <= hi) return x;
    BadValue(key, "is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return def;
}

int FieldReader::Int(const std::string& key, int def) {
    const auto* v = Find(key);
    if (!v) return def;
    // A number written with a decimal point, such as 3.0, parses as a float and is refused.
    if (!v->is_number_integer()) {
        BadValue(key, "is not an integer");
        return def;
    }
    int x;
    if (!ToInt(*v, x)) {
        BadValue(key, "is out of range");
        return def;
    }
    return x;
}

bool FieldReader::Bool(const std::string& key, bool def) {
    const auto* v = Find(key);
    if (!v) return def;
    if (!v->is_boolean()) {
        BadValue(key, "is not true or false");
        return def;
    }
    return v->get<bool>();
}

std::string FieldReader::String(const std::string& key, const std::string& def) {
    const auto* v = Find(key);
    if (!v) return def;
    if (!v->is_string()) {
        BadValue(key, "is not a text");
        return def;
    }
    const std::string& text = v->get_ref<const std::string&>();
    if (text.size() <= kMaxText) return text;
    // The limit counts bytes, so the cut may land inside a UTF-8 character. Stepping back over
    // continuation bytes (10xxxxxx) drops that character whole: if the cut falls on the second
    // byte of a two-byte one, it moves back by 1.
    size_t cut = kMaxText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    BadValue(key, "is " + std::to_string(text.size()) + " bytes long; cut to " + std::to_string(cut));
    return text.substr(0, cut);
}

// All or nothing: one bad element, or a length other than N, gives the whole default. With N = 3,
// [1, 2] returns def rather than a partly filled vector.
template <int N, class V>
static V ReadVec(FieldReader& r, const nlohmann::json* v, const std::string& key, V def) {
    if (!v) return def;
    V out;
    bool ok = v->is_array() && v->size() == N;
    for (int i = 0; ok && i < N; ++i) ok = (*v)[i].is_number();
    if (!ok) {
        r.BadValue(key, "is not a list of " + std::to_string(N) + " numbers");
        return def;
    }
    for (int i = 0; i < N; ++i)
        if (!FieldReader::ToFloat((*v)[i], out[i])) {
            r.BadValue(key, "holds a number out of range");
            return def;
        }
    return out;
}

Vec2 FieldReader::Vector2(const std::string& key, Vec2 def) { return ReadVec<2>(*this, Find(key), key, def); }
Vec3 FieldReader::Vector3(const std::string& key, Vec3 def) { return ReadVec<3>(*this, Find(key), key, def); }
Vec4 FieldReader::Vector4(const std::string& key, Vec4 def) { return ReadVec<4>(*this, Find(key), key, def); }

Color FieldReader::ColorValue(const std::string& key, Color def) {
    const auto* v = Find(key);
    if (!v) return def;
    Color c;
    if (v->is_string() && ParseHexColor(v->get<std::string>(), c)) return c;
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        // Alpha stays 1 when only three numbers are given: [1, 0.5, 0] becomes 1, 0.5, 0, 1.
        // Numbers are taken as they are, neither divided by 255 nor clamped.
        float f[4] = {1, 1, 1, 1};
        bool ok = true;
        for (size_t i = 0; i < v->size(); ++i)
            if (!ToFloat((*v)[i], f[i])) ok = false;
        if (ok) return Color{f[0], f[1], f[2], f[3]};
    }
    BadValue(key, "is not a colour");
    return def;
}

std::vector<std::string> FieldReader::Strings(const std::string& key) {
    std::vector<std::string> out;
    const auto* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        BadValue(key, "is not a list");
        return out;
    }
    // A bad element is logged and skipped, so later ones move up: ["a", 1, "b"] gives a, b, and
    // positions in the result need not match those in the list.
    for (const auto& e : *v) {
        if (e.is_string())
            out.push_back(e.get<std::string>());
        else
            BadValue(key, "holds an element that is not a text");
    }
    return out;
}

std::vector<float> FieldReader::Floats(const std::string& key) {
    std::vector<float> out;
    const auto* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        BadValue(key, "is not a list");
        return out;
    }
    // Elements are skipped as in Strings, with separate messages for a wrong type and for a number
    // too large for a float.
    for (const auto& e : *v) {
        float x;
        if (!e.is_number())
            BadValue(key, "holds an element that is not a number");
        else if (!ToFloat(e, x))
            BadValue(key, "holds a number out of range");
        else
            out.push_back(x);
    }
    return out;
}

const nlohmann::json* FieldReader::Raw(const std::string& key) { return Find(key); }

// Null means missing or not a list, and only the second is logged. An empty list comes back as a
// valid pointer.
const nlohmann::json* FieldReader::List(const std::string& key) {
    const auto* v = Find(key);
    if (v && !v->is_array()) {
        BadValue(key, "is not a list");
        return nullptr;
    }
    return v;
}

const nlohmann::json* FieldReader::Object(const std::string& key) {
    const auto* v = Find(key);
    if (v && !v->is_object()) {
        BadValue(key, "is not an object");
        return nullptr;
    }
    return v;
}

// With where_ "a", key "items" and index 2 this gives a/items[2], which can locate an element in
// messages.
std::string FieldReader::Place(const std::string& key, size_t index) const {
    return where_ + "/" + key + "[" + std::to_string(index) + "]";
}

void FieldReader::ReportUnknown(const std::set<std::string>& ignore) const {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        // A key in ignore passes silently although nothing here has read it.
        if (read_.count(it.key()) || ignore.count(it.key())) continue;
        Log::Error(where_ + ": unknown field \"" + it.key() + "\" skipped");
    }
}

}  // namespace engine
