#pragma once
// Seeker: the path requester of an object: which tags its paths may cross, and the last path it asked
// for. A PathAgent on the same object asks through it.

#include <cstdint>

#include "engine/nav/Path.h"
#include "engine/scene/Component.h"

namespace engine {

class Seeker : public Component {
public:
    uint32_t traversableTags = 0xFFFFFFFFu;

    // Computes a smoothed path at once into `path`; false when there is none.
    bool StartPath(const Vec3& from, const Vec3& to, Path& path) const;

    void Load(FieldReader& fields) override;
};

}  // namespace engine
