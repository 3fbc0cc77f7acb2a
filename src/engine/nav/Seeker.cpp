/*
 * Passes path queries to the active Navigation with this object's tag mask, whose default of all
 * bits set is -1 as a signed field.
 */
#include "engine/nav/Seeker.h"

#include "engine/nav/Navigation.h"
#include "engine/scene/FieldReader.h"

namespace engine {

bool Seeker::StartPath(const Vec3& from, const Vec3& to, Path& path) const {
    return Navigation::Active().FindPath(from, to, path, traversableTags);
}

void Seeker::Load(FieldReader& fields) {
    traversableTags = static_cast<uint32_t>(fields.Int("traversableTags", static_cast<int>(traversableTags)));
}

}  // namespace engine
