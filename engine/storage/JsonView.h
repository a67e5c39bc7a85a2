#pragma once
// Read-only, validating view over a JSON value of a content file. Every accessor checks the type
// (and range where given) and throws ContentError naming the file and the JSON path of the fault:
//   content/balance.json: /upgradeData/shelter/startPrice: expected an integer
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Errors.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class JsonView {
public:
    JsonView(const nlohmann::json& value, std::string file, std::string path = "");

    // Parses a whole file. Missing file: "cannot open file"; bad JSON: "not valid JSON (...)".
    static nlohmann::json LoadFile(const std::string& file);
    static nlohmann::json Parse(const std::string& text, const std::string& file);

    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    const nlohmann::json& Raw() const { return *value_; }

    bool IsObject() const { return value_->is_object(); }
    bool IsArray() const { return value_->is_array(); }
    bool IsNull() const { return value_->is_null(); }
    bool IsString() const { return value_->is_string(); }
    bool IsNumber() const { return value_->is_number(); }

    // Object members. operator[] requires the member ("missing field").
    bool Has(std::string_view key) const;
    JsonView operator[](std::string_view key) const;
    std::optional<JsonView> Optional(std::string_view key) const;
    // Names of an object's members, in file order.
    std::vector<std::string> Keys() const;
    // Fails on any member that is not in `allowed` ("unknown field"), catching typos in content.
    void RequireOnly(std::initializer_list<std::string_view> allowed) const;

    // Arrays.
    std::size_t Size() const;  // requires an array
    JsonView At(std::size_t index) const;
    std::vector<JsonView> Items() const;

    // Scalars.
    int Int() const;
    int Int(int min, int max) const;
    float Float() const;  // any finite number
    float Float(float min, float max) const;
    double Double() const;
    bool Bool() const;
    std::string String() const;
    std::string NonEmptyString() const;
    Vector3 Vec3() const;  // [x, y, z] or {"x":..,"y":..,"z":..}
    Vector2 Vec2() const;  // [x, y] or {"x":..,"y":..}
    Color Colour() const;  // [r, g, b] / [r, g, b, a] or "#rrggbb" / "#rrggbbaa"

    // Optional members with a default.
    int Int(std::string_view key, int fallback) const;
    float Float(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, const std::string& fallback) const;

    // Maps a string to one of `names` (an enum by name); the error lists the allowed names.
    int Enum(const std::vector<std::string_view>& names) const;

    [[noreturn]] void Fail(const std::string& problem) const;

private:
    std::string Child(std::string_view key) const;
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

}  // namespace engine
