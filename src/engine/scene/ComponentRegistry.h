#pragma once
// ComponentRegistry: component types by name, so that prefabs can name the components they carry.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(const std::string& name = TypeNameOf<T>()) {
        Add(name, typeid(T), [] { return std::make_unique<T>(); });
    }
    static void Add(const std::string& name, std::type_index type, Factory factory);
    // Null for an unknown name.
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    // The registered name of a type, or empty.
    static std::string NameOf(std::type_index type);
};

}  // namespace engine
