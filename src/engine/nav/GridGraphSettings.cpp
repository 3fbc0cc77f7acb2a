/*
 * Turns the grid settings stored on a scene object into the world-space settings a scan uses. Load
 * fills them from an asset's fields, enabling and disabling adds or withdraws the component as a
 * source in Navigation, and Navigation calls Resolve whenever it needs the current values.
 */
#include "engine/nav/GridGraphSettings.h"

#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Layers.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Sets one bit per named layer, so layers 3 and 8 give 8 + 256 = 264. An unknown name is logged
// and adds no bit; the other names still count.
uint32_t MaskOfNames(const std::vector<std::string>& names, const std::string& owner) {
    uint32_t mask = 0;
    for (const auto& n : names) {
        int layer = Layers::NameToLayer(n);
        if (layer < 0)
            Log::Error("GridGraphSettings on \"" + owner + "\": no layer is named \"" + n + "\"");
        else
            mask |= 1u << layer;
    }
    return mask;
}
}  // namespace

GridScanSettings GridGraphSettings::Resolve() const {
    GridScanSettings s = settings;
    // Worked out on each call, so a moved object yields a new centre. A non-empty name list
    // replaces its mask outright; the two are not merged.
    s.center = transform().TransformPoint(settings.center);
    if (!floorLayers.empty()) s.floorMask = MaskOfNames(floorLayers, gameObject().name());
    if (!obstacleLayers.empty()) s.obstacleMask = MaskOfNames(obstacleLayers, gameObject().name());
    return s;
}

void GridGraphSettings::Load(FieldReader& f) {
    GridScanSettings s = settings;
    s.width = f.Int("width", s.width);
    s.depth = f.Int("depth", s.depth);
    s.nodeSize = f.Float("nodeSize", s.nodeSize);
    s.center = f.Vector3("center", s.center);
    // Masks pass through a signed int: the default 0xFFFFFFFF goes in as -1 and the cast back
    // restores all 32 bits.
    s.floorMask = static_cast<uint32_t>(f.Int("floorMask", static_cast<int>(s.floorMask)));
    s.obstacleMask = static_cast<uint32_t>(f.Int("obstacleMask", static_cast<int>(s.obstacleMask)));
    s.scanHeight = f.Float("scanHeight", s.scanHeight);
    s.characterHeight = f.Float("characterHeight", s.characterHeight);
    s.obstacleClearance = f.Float("obstacleClearance", s.obstacleClearance);
    s.collisionDiameter = f.Float("collisionDiameter", s.collisionDiameter);
    s.maxClimb = f.Float("maxClimb", s.maxClimb);
    floorLayers = f.Strings("floorLayers");
    obstacleLayers = f.Strings("obstacleLayers");
    std::string why;
    if (!s.Validate(why)) {
        // Keep what was there: a scan with these would be refused anyway.
        f.BadValue("grid", why + "; settings left as they were");
        return;
    }
    settings = s;
}

void GridGraphSettings::OnEnable() { Navigation::Active().AddSource(this); }
void GridGraphSettings::OnDisable() { Navigation::Active().RemoveSource(this); }

}  // namespace engine
