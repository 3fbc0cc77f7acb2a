#pragma once
// Serialization<T>: the holder through which a list is saved as JSON, {"target":[12,7]}.

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

template <class T>
class Serialization {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    std::vector<T> ToList() const { return target; }

    std::vector<T> target;
};

template <class T>
void to_json(nlohmann::json& j, const Serialization<T>& s) {
    j = nlohmann::json{{"target", s.target}};
}

// Throws nlohmann::json::exception on a document of another shape; LocalSave checks the shape first.
template <class T>
void from_json(const nlohmann::json& j, Serialization<T>& s) {
    j.at("target").get_to(s.target);
}
