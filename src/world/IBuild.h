#pragma once
// IBuild: the scene component base of a building part's view and of a facility's view: what the view
// controllers ask of either.

#include "engine/scene/Component.h"

class BuildUI;
class IBuildData;

class IBuild : public engine::Component {
public:
    virtual void Init() {}
    // The progress overlay; none while the view has none.
    virtual BuildUI* Overlay() const = 0;
    // All materials are in: the timer face, and the look of the build.
    virtual void StartBuild() = 0;
    virtual void RefreshView() = 0;

    IBuildData* BuildData = nullptr;
};
