#pragma once
// DebugTool: the developer trace channel. Code traces through Log (the worker's task search, for one);
// the channel discards what it gets, so traces cost nothing in a release.

#include <set>

#include "framework/base/SingletonMonoBehavior.h"

enum class DebugToolType : int32_t { Worker = 0, Test = 1 };

class DebugTool : public SingletonMonoBehavior<DebugTool> {
public:
    std::string TypeName() const override { return "DebugTool"; }

    // The trace categories chosen on the scene object.
    std::set<DebugToolType> selectedDebugTypes;

    template <class... Objs>
    static void Log(DebugToolType /*type*/, const Objs&... /*objs*/) {}

    void Load(engine::FieldReader& fields) override;
};
