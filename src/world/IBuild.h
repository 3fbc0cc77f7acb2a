#pragma once
// IBuild: the scene component base of a building part's view and of a facility's view.

#include "engine/scene/Component.h"

class IBuildData;

class IBuild : public engine::Component {
public:
    virtual void Init() {}

    IBuildData* BuildData = nullptr;
};
