/*
 * Keeps one program-wide flag, false at start, which Decorative() reads afresh on each call.
 */
#include "engine/core/Motion.h"

namespace engine {
namespace {
bool reduced = false;
}

bool Motion::Reduced() { return reduced; }

void Motion::SetReduced(bool r) { reduced = r; }

}  // namespace engine
