/*
 * Two maps, filled together by Add, serve the two directions: name to factory for Create and Has,
 * type to name for NameOf.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {
struct Tables {
    std::unordered_map<std::string, ComponentRegistry::Factory> byName;
    std::unordered_map<std::type_index, std::string> names;
};
Tables& T() {
    // Built on first use, so registration from another file's static initialiser finds it ready.
    static Tables t;
    return t;
}
}  // namespace

void ComponentRegistry::Add(const std::string& name, std::type_index type, Factory factory) {
    // Adding a name again replaces its factory; a type added under two names keeps both factories,
    // but NameOf gives the later name.
    T().byName[name] = std::move(factory);
    T().names[type] = name;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = T().byName.find(name);
    if (it == T().byName.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return T().byName.count(name) != 0; }

std::string ComponentRegistry::NameOf(std::type_index type) {
    auto it = T().names.find(type);
    return it == T().names.end() ? std::string() : it->second;
}

}  // namespace engine
