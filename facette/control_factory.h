// The table of control classes by name. Each class registers a creator here (control_classes.cpp
// holds the list); MDialog::CreateControl looks names up. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "facette/m_control.h"

namespace DUI {

using ControlCreator = std::function<std::unique_ptr<MControl>()>;

// Adds or replaces a class; a page can add its own classes the same way before creating them.
void RegisterControlClass(const std::string& class_name, ControlCreator creator);
// A new control of the class, or nullptr for a name nobody registered.
std::unique_ptr<MControl> CreateControlByClass(const std::string& class_name);
std::vector<std::string> RegisteredControlClasses();

template <typename T>
ControlCreator CreatorOf() {
    return [] { return std::make_unique<T>(); };
}

}  // namespace DUI
