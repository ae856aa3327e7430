/*
 * Checks and converts the plain values of a JSON data file in both directions, and turns a failed
 * check into a DataFileError that says where the value sits. The record, list and map templates
 * descend through the JSON and end in these ReadValue overloads, handing each a JsonWhere. A
 * failed check goes through Fail, which walks the parent chain to build the message and throws; a
 * target is assigned only once its checks have passed, so a rejected value leaves it as it was.
 */
#include "game/level/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game {
namespace {

std::string Describe(const OrderedJson& j) {
    switch (j.type()) {
        case OrderedJson::value_t::object: return "an object";
        case OrderedJson::value_t::array: return "a list";
        case OrderedJson::value_t::null: return "null";
        default: break;
    }
    std::string text = engine::DumpJson(j);
    // Keeps 37 bytes plus three dots, so an overlong value takes 40 in the message.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    // A boolean reads clearly alone; other values get their JSON type in front, so 7 becomes
    // "number 7".
    if (j.is_boolean()) return text;
    return std::string(j.type_name()) + " " + text;
}

}  // namespace

DataFileError DataFileError::Missing(const std::string& file, const std::string& what) {
    return DataFileError(file, "", "", "", what + " \"" + file + "\" is missing (no such text resource)");
}

DataFileError DataFileError::NotJson(const std::string& file, const std::string& detail) {
    return DataFileError(file, "", "", "", "\"" + file + "\" is not valid JSON: " + detail);
}

void JsonWhere::Fail(const std::string& problem) const {
    // Steps from the root down to this value.
    std::vector<const JsonWhere*> steps;
    // Collected from this value upwards: the front is the value itself and the back is the root,
    // which alone holds the file name.
    for (const JsonWhere* w = this; w; w = w->parent_) steps.push_back(w);
    const JsonWhere* root = steps.back();

    std::string path;
    // Walked backwards to get root-first order. Member "roadDatas", element 2, member
    // "isAddBoxCollider" gives "roadDatas[2].isAddBoxCollider"; the dot is left out at the start.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const JsonWhere& s = **it;
        switch (s.step_) {
            case Step::Root: break;
            case Step::Member:
                if (!path.empty()) path += '.';
                path += s.key_;
                break;
            case Step::Element: path += "[" + std::to_string(s.index_) + "]"; break;
            case Step::Entry:
                path += "[\"";
                path += s.key_;
                path += "\"]";
                break;
        }
    }

    const JsonWhere* member = nullptr;
    // The first member met is the one nearest the value, so a bad list element is reported under
    // the key that holds its list.
    for (const JsonWhere* w : steps)
        if (w->step_ == Step::Member) {
            member = w;
            break;
        }

    const std::string file(root->file_);
    std::string message = "\"" + file + "\": ";
    std::string record, key;
    if (member) {
        record = member->name_;
        key = member->key_;
        message += "key \"" + key + "\" of " + record;
        // For a key directly in the root record the path equals the key and would only repeat it.
        if (path != key) message += " (at " + path + ")";
    } else {
        // Without a member on the way, the root is itself the bad value, or a list or map
        // containing it; the path then starts with a bracket and follows the root's name directly.
        record = root->name_;
        message += path.empty() ? std::string("the root") : record + path;
    }
    message += " " + problem;
    throw DataFileError(file, record, key, path, message);
}

void JsonWhere::WrongType(std::string_view expected, const OrderedJson& found) const {
    Fail("must be " + std::string(expected) + ", found " + Describe(found));
}

void ReadValue(const OrderedJson& j, bool& out, const JsonWhere& at) {
    if (!j.is_boolean()) at.WrongType("true or false", j);
    out = j.get<bool>();
}

void ReadValue(const OrderedJson& j, std::int32_t& out, const JsonWhere& at) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Unsigned must be tested first, because is_number_integer is true for unsigned values too,
    // and a huge one read as int64 could wrap to a negative number.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) at.WrongType("a 32-bit whole number", j);
        out = static_cast<std::int32_t>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) at.WrongType("a 32-bit whole number", j);
        out = static_cast<std::int32_t>(v);
    } else if (j.is_number_float()) {
        // Some tools write every number as a float; 3.0 is still a whole number.
        double v = j.get<double>();
        // Written as a negated range test so that NaN fails as well. The range is checked before
        // the cast, which is undefined for values that don't fit; 3.5 fails the trunc comparison.
        if (!(v >= lo && v <= hi) || std::trunc(v) != v) at.WrongType("a 32-bit whole number", j);
        out = static_cast<std::int32_t>(v);
    } else {
        at.WrongType("a whole number", j);
    }
}

void ReadValue(const OrderedJson& j, float& out, const JsonWhere& at) {
    if (!j.is_number()) at.WrongType("a number", j);
    // What rounds to a finite float reads: the writer's shortest "3.4028235e+38" for the
    // largest float lies a little above it as a double. Half a step past it is too far.
    constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
    // Neighbouring floats just below the maximum lie 2^104 apart, so half a step is 2^103.
    static const double limit = largest + std::ldexp(1.0, 103);
    double v = j.get<double>();
    if (!(std::fabs(v) < limit)) at.WrongType("a 32-bit float", j);
    // Values between the largest float and the limit are clamped to it, keeping their sign.
    out = std::fabs(v) > largest ? static_cast<float>(std::copysign(largest, v)) : static_cast<float>(v);
}

void ReadValue(const OrderedJson& j, std::string& out, const JsonWhere& at) {
    if (!j.is_string()) at.WrongType("a text", j);
    out = j.get<std::string>();
}

std::int32_t ReadMapKey(std::string_view text, const JsonWhere& at) {
    std::int32_t key = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
    // Parsing must consume the whole text: "3x" yields 3 but stops early and is refused, as are a
    // leading plus or space and numbers beyond 32 bits.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        at.Fail("is not a 32-bit whole-number key");
    return key;
}

OrderedJson WriteValue(bool value) { return value; }

OrderedJson WriteValue(std::int32_t value) { return value; }

OrderedJson WriteValue(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);  // written as null
    char buffer[32];
    // Formats as a float, then parses that text as a double: 0.1f becomes "0.1" and then the
    // double 0.1, whereas a direct cast would carry the float's rounding error into the file.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

OrderedJson WriteValue(const std::string& value) { return value; }

OrderedJson ParseJsonText(std::string_view text, const std::string& file) {
    try {
        return engine::ParseJson(text);
    } catch (const engine::JsonTextError& e) {
        throw DataFileError::NotJson(file, e.what());
    }
}

}  // namespace game
