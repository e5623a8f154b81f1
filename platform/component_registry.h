// Component classes by name, so object templates (JSON) can name the components of their objects.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/component.h"

namespace engine {

// Builds a component from the properties its template gives; throws std::exception on bad properties.
using component_factory = std::function<std::unique_ptr<component>(const nlohmann::ordered_json& properties)>;

void register_component(const std::string& name, component_factory factory);
bool component_registered(const std::string& name);

// A component class without template properties.
template <class T>
void register_component_class() {
    register_component(std::string(T::type_name),
                       [](const nlohmann::ordered_json&) { return std::make_unique<T>(); });
}

// Nothing, with the reason in error, when the name is unknown or the properties do not fit.
std::unique_ptr<component> make_component(const std::string& name, const nlohmann::ordered_json& properties,
                                          std::string& error);

}  // namespace engine
