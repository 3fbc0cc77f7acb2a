/*
 * Keeps one global list of owner and stack pairs for code that draws marks on figure piles. The
 * pairs hold pointers, so changes to an owner's figures or material show up without registering
 * again.
 */
#include "world/FigureStacks.h"

#include <algorithm>
#include <utility>

namespace {
std::vector<std::pair<const void*, FigureStacks::Stack>>& All() {
    static std::vector<std::pair<const void*, FigureStacks::Stack>> all;
    return all;
}
}  // namespace

void FigureStacks::Add(const void* owner, Stack stack) {
    if (!owner || !stack.figures || !stack.material) return;
    // Registering again replaces the earlier entry, so an owner is never listed twice.
    Remove(owner);
    All().emplace_back(owner, stack);
}

void FigureStacks::Remove(const void* owner) {
    std::erase_if(All(), [owner](const auto& e) { return e.first == owner; });
}

size_t FigureStacks::Count() { return All().size(); }

// fn must not call Add or Remove, as either would change the list during the loop.
void FigureStacks::ForEachShown(const std::function<void(engine::Transform&, EnumCurrencyType)>& fn) {
    for (const auto& [owner, s] : All()) {
        // The top figure still in the scene and shown.
        for (auto it = s.figures->rbegin(); it != s.figures->rend(); ++it) {
            engine::Transform* t = it->Get();
            // Skips destroyed and hidden figures, working down from the top.
            if (!t || !t->gameObject().activeInHierarchy()) continue;
            fn(*t, *s.material);
            break;
        }
    }
}
