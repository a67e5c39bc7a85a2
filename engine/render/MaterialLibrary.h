#pragma once
// The game's named materials, loaded from content and shared by the renderers that name them.
// Editing one here changes every renderer that shares it and has no instance of its own.
//
// Content file: {"materials": {"UnitBlue": {"colors": {"_Color": "#3060d0", "_EmissionColor": [0, 0, 0]}},
//                              "Ground":   {"colors": {"_Color": "#6b8f4e"}}}}
#include <map>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class MaterialLibrary final : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Materials;  // see Runtime.h
    // Loads every material of a file. A broken file or a name already loaded from anywhere fails
    // with a ContentError naming the file and the JSON path, and adds nothing.
    void LoadFile(const std::string& file);
    void Load(const JsonView& json);
    // Adds one material under its name, replacing none: false when the name is taken.
    bool Add(std::shared_ptr<Material> material);

    std::shared_ptr<Material> Find(const std::string& name) const;
    bool Has(const std::string& name) const { return materials_.count(name) != 0; }
    std::size_t Count() const { return materials_.size(); }

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
