/*
 * Turns the fields of a window asset into a WindowInfo and gives the names of its enumeration
 * values. Load reads the fields one after another, with ReadEnum handling the three enumerations,
 * and reports a bad value without stopping, so one mistake costs only its own field. The two name
 * arrays serve both directions: text to value while loading, value to text in the name functions.
 */
#include "framework/window/WindowInfo.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/FieldReader.h"

namespace {
// Position is the value, so the order must follow WindowType: "Tips" at index 2 is
// WindowType::Tips.
const char* const kWindowTypes[] = {"Normal", "Modal", "Tips", "System"};
const char* const kAnimTypes[] = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

// Reads an enumeration field given as a name from `names` or as its number.
template <class E, size_t N>
E ReadEnum(engine::FieldReader& f, const std::string& key, E def, const char* const (&names)[N]) {
    const nlohmann::json* raw = f.Raw(key);
    if (!raw) return def;
    if (raw->is_string()) {
        const std::string s = raw->get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) return static_cast<E>(i);
        f.BadValue(key, "unknown value '" + s + "'");
        return def;
    }
    if (raw->is_number_integer()) {
        // Read as 64 bits before the range check, so 4294967297 is refused; cut to 32 bits it
        // would pass as 1.
        auto v = raw->get<int64_t>();
        if (v >= 0 && v < static_cast<int64_t>(N)) return static_cast<E>(v);
    }
    f.BadValue(key, "not one of the known values");
    return def;
}
}  // namespace

const char* WindowTypeName(WindowType t) {
    // A negative value becomes a huge size_t, so the one comparison catches both ends.
    auto i = static_cast<size_t>(t);
    return i < std::size(kWindowTypes) ? kWindowTypes[i] : "?";
}

const char* OpenAnimTypeName(OpenAnimType t) {
    auto i = static_cast<size_t>(t);
    return i < std::size(kAnimTypes) ? kAnimTypes[i] : "?";
}

void WindowInfo::Load(engine::FieldReader& f) {
    windowType = ReadEnum(f, "windowType", windowType, kWindowTypes);
    openAnimType = ReadEnum(f, "openAnimType", openAnimType, kAnimTypes);
    closeAnimType = ReadEnum(f, "closeAnimType", closeAnimType, kAnimTypes);
    float t = f.Float("animTime", animTime);
    // A negative or broken duration would never finish or jump oddly; keep the default instead.
    if (!std::isfinite(t) || t < 0.0f) {
        f.BadValue("animTime", "must be a duration of 0 or more seconds");
    } else {
        animTime = t;
    }
    closeOnEmpty = f.Bool("closeOnEmpty", closeOnEmpty);
    mask = f.Bool("mask", mask);
    defaultPos = f.Vector3("defaultPos", defaultPos);
    openPos = f.Vector3("openPos", openPos);
    group = f.Int("group", group);
}
