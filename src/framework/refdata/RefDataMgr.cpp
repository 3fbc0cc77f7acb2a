/*
 * Runs the start-up table loads in order, language rows first, from a name-keyed list that stays
 * open while it is being walked.
 */
#include "framework/refdata/RefDataMgr.h"

#include "framework/refdata/RefLanguage.h"

void RefDataMgr::InitBasic() {
    LoadGeneric<std::string, RefLanguage>(RefLanguage::cacheMap);
    // A load may add further tables; walk by index so that is safe.
    for (size_t i = 0; i < tables_.size(); ++i) {
        // The load is copied out because, while running, it may call AddTable, which can
        // reallocate the list or replace this very entry.
        auto load = tables_[i].second;
        if (load) load();
    }
}

void RefDataMgr::AddTable(const std::string& name, std::function<void()> load) {
    for (auto& [existing, fn] : tables_) {
        if (existing == name) {
            fn = std::move(load);
            return;
        }
    }
    tables_.emplace_back(name, std::move(load));
}

bool RefDataMgr::HasTable(const std::string& name) const {
    for (const auto& [existing, fn] : tables_)
        if (existing == name) return true;
    return false;
}
