#pragma once
// PathAgent: moves its object along a path towards a destination at up to `maxSpeed`, turning towards the
// direction of travel. Setting a destination computes the path at once; the agent still reports the path
// as pending until its next Update, so that code checking arrival in the frame it gave a new destination
// never mistakes the old path's end for the new one. Agents do not avoid each other.

#include <limits>

#include "engine/core/Math.h"
#include "engine/nav/Path.h"
#include "engine/scene/Component.h"

namespace engine {

class PathAgent : public Component {
public:
    float maxSpeed = 1.0f;
    bool canMove = true;
    bool enableRotation = true;
    float rotationSpeed = 360.0f;     // degrees per second
    float endReachedDistance = 0.2f;  // within this of the path's end counts as arrived

    const Vec3& destination() const { return destination_; }
    // Requests a path to `target` at once. NaN or infinite targets are logged and ignored.
    void SetDestination(const Vec3& target);
    // A new path towards the current destination (after the walkable grid changed).
    void SearchPath();
    // Moves the object to `position`; with clearPath, the current path and any pending request are dropped.
    void Teleport(const Vec3& position, bool clearPath = true);

    bool pathPending() const { return pending_; }
    bool hasPath() const { return path_.found; }
    bool reachedEndOfPath() const { return reachedEnd_; }
    // Along the path from where the agent stands; infinite without a path.
    float remainingDistance() const;
    const Path& path() const { return path_; }

    void Load(FieldReader& fields) override;

protected:
    void Update() override;

private:
    void Request();
    void TurnTowards(const Vec3& direction, float dt);

    Vec3 destination_{std::numeric_limits<float>::infinity()};
    Path path_;
    size_t next_ = 0;  // index of the path point walked towards
    bool pending_ = false;
    bool reachedEnd_ = false;
};

}  // namespace engine
