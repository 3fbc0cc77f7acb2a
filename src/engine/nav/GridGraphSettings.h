#pragma once
// GridGraphSettings: the walkable grid's settings as a world asset states them. While enabled, the last
// one enabled is what Navigation scans with. The centre is local to this object, so the grid moves with
// its world; layers are given by name ("floorLayers": ["Ground"]) or as masks ("floorMask": 256).

#include <string>
#include <vector>

#include "engine/nav/GridGraph.h"
#include "engine/scene/Component.h"

namespace engine {

class GridGraphSettings : public Component {
public:
    GridScanSettings settings;  // center local to this object; masks used where no names are given
    std::vector<std::string> floorLayers;
    std::vector<std::string> obstacleLayers;

    // The settings in world space with the layer names resolved.
    GridScanSettings Resolve() const;

    void Load(FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
