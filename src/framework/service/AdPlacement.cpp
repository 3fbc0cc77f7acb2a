/*
 * Answers ad requests without showing any ads: the three calls share log_, so only the first to
 * arrive produces the unbound-service warning, whichever it is.
 */
#include "framework/service/AdPlacement.h"

#include "engine/core/Log.h"

void NullAdPlacement::ShowAd(const std::string& scene) {
    log_.Reached("the advertisement of " + scene + " is skipped");
    engine::Log::Debug("PlayAD " + scene + " skipped");
}

void NullAdPlacement::ShowVideo(VideoResult result) {
    log_.Reached("a rewarded video counts as watched at once");
    if (result) result(0, "");
}

void NullAdPlacement::ShowFirstStartTip() { log_.Reached("no privacy agreement is asked for"); }
