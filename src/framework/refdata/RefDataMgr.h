#pragma once
// RefDataMgr: loads every reference table at start-up. The language table belongs to the framework;
// the game layers add their own tables (AddTable) before InitBasic runs, in the order they must load.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/refdata/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    // Loads the language table, then every added table in the order added. Synchronous.
    void InitBasic();

    // Adds a table load to InitBasic; adding a name again replaces its load and keeps its place.
    void AddTable(const std::string& name, std::function<void()> load);
    bool HasTable(const std::string& name) const;

private:
    friend class Singleton<RefDataMgr>;
    RefDataMgr() = default;

    std::vector<std::pair<std::string, std::function<void()>>> tables_;
};
