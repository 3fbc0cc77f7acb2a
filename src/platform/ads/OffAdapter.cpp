/*
 * Logs the refused kind, then answers 2 before returning if a callback was given.
 */
#include "platform/ads/OffAdapter.h"

#include "engine/core/Log.h"

void OffAdapter::Refuse(const char* kind, const AdCallback& cb) {
    engine::Log::Info(std::string("OffAdapter: ads are switched off; no ") + kind);
    if (cb) cb(2, "ads are switched off");
}
