/*
 * Draws the batches from opaqueBatchCount() to the end of the list with alpha blending, so the
 * list must keep its opaque batches in front of the translucent ones.
 */
#include "engine/render/GlTransparentPass.h"

#include "engine/render/GlApi.h"
#include "engine/render/GlFrame.h"
#include "engine/render/GlMeshBatches.h"
#include "engine/render/RenderList.h"

namespace engine {

void GlTransparentPass::Draw(GlFrame& frame, GlMeshBatches& batches) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    batches.Draw(frame, frame.list.opaqueBatchCount(), frame.list.batches().size());
}

}  // namespace engine
