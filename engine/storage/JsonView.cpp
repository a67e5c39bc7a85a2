/*
 * Converts nodes of a parsed JSON document to typed values and throws ContentError with the file
 * and JSON path when a value does not fit. LoadFile reads the text and hands it to Parse; the
 * caller keeps the returned document, because a view holds just a pointer into it and two strings.
 * The document must therefore outlive its views. Stepping to a member or element makes a new view
 * with a path one segment longer, and the vector, colour and default readers are built from such
 * steps, so a bad component is reported at its own path.
 */
#include "engine/storage/JsonView.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {
// JSON pointer escaping of one path segment.
std::string Escape(std::string_view key) {
    // '~' has to be escaped as well as '/', or a key containing "~1" would look the same as one
    // containing a slash. The key "a/b~c" becomes "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit, which Colour() uses to reject
// the whole string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

JsonView::JsonView(const nlohmann::json& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

// Binary mode keeps the bytes as they are on disk. An empty file opens normally and then fails in
// Parse as invalid JSON, so "cannot open file" is kept for files that did not open.
nlohmann::json JsonView::LoadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file, "", "cannot open file");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file);
}

nlohmann::json JsonView::Parse(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too large (1e400)
        // The error path stays empty because no value exists yet to point at; the position of the
        // fault is in the library's own text.
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        auto pos = what.find("] ");
        throw ContentError(
            file, "", "not valid JSON (" + (pos == std::string::npos ? what : what.substr(pos + 2)) + ")");
    }
}

void JsonView::Fail(const std::string& problem) const {
    throw ContentError(file_, path_, problem);
}

// Extends the path by one escaped segment: "startPrice" below "/upgradeData/shelter" gives
// "/upgradeData/shelter/startPrice". The root path is empty, so its members start with a single
// slash.
std::string JsonView::Child(std::string_view key) const {
    return path_ + "/" + Escape(key);
}

// Answers false instead of throwing when the value is not an object. A member that is present but
// null counts here, while Optional() treats it as absent.
bool JsonView::Has(std::string_view key) const {
    return value_->is_object() && value_->find(std::string(key)) != value_->end();
}

JsonView JsonView::operator[](std::string_view key) const {
    if (!value_->is_object()) Fail("expected an object");
    auto it = value_->find(std::string(key));
    // Reported at the path the member would have had, so the message names the missing key and not
    // just its parent.
    if (it == value_->end()) throw ContentError(file_, Child(key), "missing field");
    return JsonView(*it, file_, Child(key));
}

// A missing member and an explicit null both give nullopt, so content can write null to ask for
// the default. A value that is not an object is still an error.
std::optional<JsonView> JsonView::Optional(std::string_view key) const {
    if (!value_->is_object()) Fail("expected an object");
    auto it = value_->find(std::string(key));
    if (it == value_->end() || it->is_null()) return std::nullopt;
    return JsonView(*it, file_, Child(key));
}

std::vector<std::string> JsonView::Keys() const {
    if (!value_->is_object()) Fail("expected an object");
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
    return keys;
}

void JsonView::RequireOnly(std::initializer_list<std::string_view> allowed) const {
    if (!value_->is_object()) Fail("expected an object");
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool ok = false;
        for (std::string_view a : allowed) ok |= (a == it.key());
        // The error carries the path of the unexpected member itself; the first one met ends the
        // check.
        if (!ok) throw ContentError(file_, Child(it.key()), "unknown field");
    }
}

std::size_t JsonView::Size() const {
    if (!value_->is_array()) Fail("expected an array");
    return value_->size();
}

JsonView JsonView::At(std::size_t index) const {
    if (!value_->is_array()) Fail("expected an array");
    if (index >= value_->size()) Fail("index " + std::to_string(index) + " out of range");
    return JsonView((*value_)[index], file_, path_ + "/" + std::to_string(index));
}

// Size() runs first and rejects anything but an array; an empty array gives an empty vector.
std::vector<JsonView> JsonView::Items() const {
    std::vector<JsonView> items;
    std::size_t n = Size();
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i) items.push_back(At(i));
    return items;
}

// Accepts a number written with a fraction or exponent if its value is whole: 3.0 and 2e3 read as
// 3 and 2000, while 3.5 fails.
int JsonView::Int() const {
    if (value_->is_number_integer()) {
        auto v = value_->get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
        Fail("integer out of range");
    }
    if (value_->is_number_float()) {
        double d = value_->get<double>();
        // The magnitude test has to pass before the cast, since converting a double that does not
        // fit in an int is undefined behaviour.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483647.0) return static_cast<int>(d);
    }
    Fail("expected an integer");
}

// Both bounds are inclusive.
int JsonView::Int(int min, int max) const {
    int v = Int();
    if (v < min || v > max)
        Fail("expected an integer in [" + std::to_string(min) + ", " + std::to_string(max) + "], got " +
             std::to_string(v));
    return v;
}

double JsonView::Double() const {
    if (!value_->is_number()) Fail("expected a number");
    double d = value_->get<double>();
    if (!std::isfinite(d)) Fail("expected a finite number");
    return d;
}

float JsonView::Float() const {
    double d = Double();
    // A finite double can still exceed the float range: 1e39 passes Double() but is refused here,
    // before the narrowing cast.
    if (std::fabs(d) > std::numeric_limits<float>::max()) Fail("expected a finite number");
    return static_cast<float>(d);
}

// The bounds are inclusive and are compared after narrowing to float, so the value tested is the
// value returned.
float JsonView::Float(float min, float max) const {
    float v = Float();
    if (v < min || v > max) {
        std::ostringstream ss;
        ss << "expected a number in [" << min << ", " << max << "], got " << v;
        Fail(ss.str());
    }
    return v;
}

bool JsonView::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

std::string JsonView::String() const {
    if (!value_->is_string()) Fail("expected a string");
    return value_->get<std::string>();
}

std::string JsonView::NonEmptyString() const {
    std::string s = String();
    if (s.empty()) Fail("expected a non-empty string");
    return s;
}

// The length is checked before any element is read, so [1, 2] fails at the vector's own path,
// while a string in second place fails at "/1" below it. In the object form RequireOnly rejects
// extra keys and operator[] rejects missing ones, so exactly x, y and z must be there.
Vector3 JsonView::Vec3() const {
    if (value_->is_array()) {
        if (value_->size() != 3) Fail("expected [x, y, z]");
        return {At(0).Float(), At(1).Float(), At(2).Float()};
    }
    if (value_->is_object()) {
        RequireOnly({"x", "y", "z"});
        return {(*this)["x"].Float(), (*this)["y"].Float(), (*this)["z"].Float()};
    }
    Fail("expected [x, y, z]");
}

// Follows the same rules as Vec3() with two components.
Vector2 JsonView::Vec2() const {
    if (value_->is_array()) {
        if (value_->size() != 2) Fail("expected [x, y]");
        return {At(0).Float(), At(1).Float()};
    }
    if (value_->is_object()) {
        RequireOnly({"x", "y"});
        return {(*this)["x"].Float(), (*this)["y"].Float()};
    }
    Fail("expected [x, y]");
}

Color JsonView::Colour() const {
    if (value_->is_array()) {
        if (value_->size() != 3 && value_->size() != 4) Fail("expected [r, g, b] or [r, g, b, a]");
        // Components must lie in 0 to 1, not 0 to 255. Alpha starts at 1 and is replaced only when
        // a fourth element exists.
        Color c{At(0).Float(0, 1), At(1).Float(0, 1), At(2).Float(0, 1), 1};
        if (value_->size() == 4) c.a = At(3).Float(0, 1);
        return c;
    }
    if (value_->is_string()) {
        std::string s = value_->get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float parts[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each pass reads two digits after the '#': i = 0, 2, 4 fill red, green and blue, and
            // i = 6 fills alpha in the nine-character form. For "#ff8000" the pairs are 255, 128
            // and 0, giving 1, about 0.502 and 0, with alpha left at 1.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0)
                    ok = false;
                else
                    parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {parts[0], parts[1], parts[2], parts[3]};
        }
    }
    Fail("expected a colour ([r, g, b, a] or \"#rrggbb\")");
}

// The fallback covers only a missing or null member; a member of the wrong type still throws, so a
// mistake in content is not hidden by the default. The three overloads below work the same way.
int JsonView::Int(std::string_view key, int fallback) const {
    auto v = Optional(key);
    return v ? v->Int() : fallback;
}
float JsonView::Float(std::string_view key, float fallback) const {
    auto v = Optional(key);
    return v ? v->Float() : fallback;
}
bool JsonView::Bool(std::string_view key, bool fallback) const {
    auto v = Optional(key);
    return v ? v->Bool() : fallback;
}
std::string JsonView::String(std::string_view key, const std::string& fallback) const {
    auto v = Optional(key);
    return v ? v->String() : fallback;
}

// The result is the position in `names`, so the list must follow the order of the enum the caller
// casts to. With {"low", "high"}, "high" gives 1. Matching is exact, including case.
int JsonView::Enum(const std::vector<std::string_view>& names) const {
    std::string s = String();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) return static_cast<int>(i);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + std::string(names[i]);
    Fail("unknown value \"" + s + "\" (expected one of: " + list + ")");
}

}  // namespace engine
