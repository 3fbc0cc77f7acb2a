/*
 * Limits each NullServiceLog object to one warning; a rebuilt null service starts afresh.
 */
#include "framework/service/Service.h"

#include "engine/core/Log.h"

void NullServiceLog::Reached(const std::string& call) const {
    if (logged_) return;
    logged_ = true;
    engine::Log::Warning(service_ + " is not bound in this build; " + call +
                         " (further calls are not logged)");
}
