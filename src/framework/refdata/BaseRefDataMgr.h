#pragma once
// BaseRefDataMgr<T>: loads one reference table into the registry of its row class.

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "framework/base/Singleton.h"
#include "framework/refdata/D2TableMgr.h"
#include "framework/util/LocalAssetMgr.h"

template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    // Loads "refdata/<table name of V>" into `_table`. A missing table leaves the registry empty.
    template <class K, class V>
    void LoadGeneric(RefCache<K, V>& _table) {
        const std::string name = D2TableMgr::TableName<V>();
        engine::Log::Info("LoadTable:<" + name + "> start ...");
        LocalAssetMgr::Instance().Load_RefData(name, [&_table](std::shared_ptr<engine::TextAsset> asset) {
            ParsedTable parsed = D2TableMgr::LoadTable(asset.get(), 2, 3);
            D2TableMgr::LoadByTable<K, V>(_table, parsed);
        });
    }
};
