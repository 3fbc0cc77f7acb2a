#pragma once
// FigureStacks: the stacks of material figures the world shows (a worker's bag, a machine's products), each
// registered by its owner for as long as it lives, so that what marks them (the colour-blind-safe shapes)
// needs to know none of their owners.

#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "model/ModelEnums.h"

class FigureStacks {
public:
    struct Stack {
        const std::vector<engine::Ref<engine::Transform>>* figures = nullptr;  // bottom first
        const EnumCurrencyType* material = nullptr;
    };
    // `owner` keeps both pointed-to values alive until it calls Remove.
    static void Add(const void* owner, Stack stack);
    static void Remove(const void* owner);
    // Every stack with at least one figure shown: its top figure and its material.
    static void ForEachShown(const std::function<void(engine::Transform& top, EnumCurrencyType)>& fn);
    static size_t Count();
};
