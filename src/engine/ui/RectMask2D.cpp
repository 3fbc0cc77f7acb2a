/*
 * Reads Mask's setting, passing the value it already holds as fallback.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/FieldReader.h"

namespace engine::ui {

void Mask::Load(FieldReader& f) { showMaskGraphic = f.Bool("showMaskGraphic", showMaskGraphic); }

}  // namespace engine::ui
