#pragma once
// Records of the game's JSON data files (levels, end wings, roles, builds).
//
// A record is a plain struct whose public fields are its JSON keys. It lists them once, in
// the order they are written:
//
//   struct FloorData : JsonRecord<FloorData> {
//       std::string name;
//       TransformData transformData;
//       static constexpr const char* kJsonName = "FloorData";
//       template <class Self, class V> static void Fields(Self& s, V&& v) {
//           v("name", s.name);
//           v("transformData", s.transformData);
//       }
//   };
//
// Reading is tolerant: an absent key, or one holding null, leaves the field at the value the
// constructor gave it, and unknown keys are ignored (older and newer files both load). A key
// of the wrong type is a fault of the file and fails with a DataFileError that names the file,
// the record, the key and where it sits. Enumerations are integers and must be one of the
// enumeration's values. Writing gives every key, in the listed order; `Dump` indents with two
// spaces.
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

#include "game/level/OrderedMap.h"

namespace game {

using OrderedJson = nlohmann::ordered_json;

// A data file that is missing, is not JSON, or holds a value of the wrong kind.
class DataFileError : public std::runtime_error {
public:
    DataFileError(std::string file, std::string record, std::string key, std::string path,
                  const std::string& message)
        : std::runtime_error(message), file_(std::move(file)), record_(std::move(record)),
          key_(std::move(key)), path_(std::move(path)) {}
    const std::string& file() const { return file_; }      // resource name, e.g. "ConfigFolder/EndData"
    const std::string& record() const { return record_; }  // record holding the bad key ("RoadData")
    const std::string& key() const { return key_; }        // that key ("isAddBoxCollider")
    const std::string& path() const { return path_; }      // from the root: "roadDatas[2].isAddBoxCollider"

    // The file itself: missing, or not JSON at all.
    static DataFileError Missing(const std::string& file, const std::string& what);
    static DataFileError NotJson(const std::string& file, const std::string& detail);

private:
    std::string file_, record_, key_, path_;
};

// Where a value sits while it is read: a chain of steps from the root, built on the stack as
// the reader descends, so that nothing is formatted unless something fails.
class JsonWhere {
public:
    JsonWhere(std::string_view file, std::string_view rootRecord) : file_(file), name_(rootRecord) {}

    JsonWhere Member(std::string_view record, std::string_view key) const {
        return JsonWhere(this, Step::Member, record, key, 0);
    }
    JsonWhere Element(size_t index) const { return JsonWhere(this, Step::Element, {}, {}, index); }
    JsonWhere Entry(std::string_view mapKey) const { return JsonWhere(this, Step::Entry, {}, mapKey, 0); }

    // Throws a DataFileError: "<file>: key "<key>" of <Record> (at <path>) <problem>".
    [[noreturn]] void Fail(const std::string& problem) const;
    // Throws for a value of the wrong kind: "... must be <expected>, found <what j is>".
    [[noreturn]] void WrongType(std::string_view expected, const OrderedJson& found) const;

private:
    enum class Step { Root, Member, Element, Entry };
    JsonWhere(const JsonWhere* parent, Step step, std::string_view record, std::string_view key, size_t index)
        : parent_(parent), step_(step), name_(record), key_(key), index_(index) {}

    const JsonWhere* parent_ = nullptr;
    Step step_ = Step::Root;
    std::string_view file_;  // root only
    std::string_view name_;  // root: the root record; member: the record holding the key
    std::string_view key_;   // member: the key; entry: the map key
    size_t index_ = 0;       // element: the position in the list
};

// A record: lists its keys through Fields and names itself in messages.
template <class T>
concept JsonRecordType = requires(T& t) {
    { T::kJsonName } -> std::convertible_to<const char*>;
    T::Fields(t, [](const char*, auto&) {});
};

// An enumeration stored as an integer declares how many values it has (0 .. count - 1) with an
// overload `constexpr std::int32_t JsonEnumCount(E)` next to it.
template <class E>
concept JsonEnum = std::is_enum_v<E> && requires(E e) {
    { JsonEnumCount(e) } -> std::convertible_to<std::int32_t>;
};

// ---- reading -------------------------------------------------------------------------------

void ReadValue(const OrderedJson& j, bool& out, const JsonWhere& at);
void ReadValue(const OrderedJson& j, std::int32_t& out, const JsonWhere& at);
void ReadValue(const OrderedJson& j, float& out, const JsonWhere& at);
void ReadValue(const OrderedJson& j, std::string& out, const JsonWhere& at);
template <JsonEnum E> void ReadValue(const OrderedJson& j, E& out, const JsonWhere& at);
template <class T> void ReadValue(const OrderedJson& j, std::vector<T>& out, const JsonWhere& at);
template <class V> void ReadValue(const OrderedJson& j, OrderedMap<std::string, V>& out, const JsonWhere& at);
template <class V> void ReadValue(const OrderedJson& j, OrderedMap<std::int32_t, V>& out, const JsonWhere& at);
template <JsonRecordType T> void ReadValue(const OrderedJson& j, T& out, const JsonWhere& at);

// Integer map keys are decimal texts in the file ("3", "-1").
std::int32_t ReadMapKey(std::string_view text, const JsonWhere& at);

template <JsonEnum E>
void ReadValue(const OrderedJson& j, E& out, const JsonWhere& at) {
    std::int32_t value = 0;
    ReadValue(j, value, at);
    const std::int32_t count = JsonEnumCount(E{});
    if (value < 0 || value >= count)
        at.Fail("must be one of 0.." + std::to_string(count - 1) + ", found " + std::to_string(value));
    out = static_cast<E>(value);
}

template <class T>
void ReadValue(const OrderedJson& j, std::vector<T>& out, const JsonWhere& at) {
    if (!j.is_array()) at.WrongType("a list", j);
    std::vector<T> read;
    read.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        T item{};
        if (!j[i].is_null()) ReadValue(j[i], item, at.Element(i));
        read.push_back(std::move(item));
    }
    out = std::move(read);
}

template <class V>
void ReadValue(const OrderedJson& j, OrderedMap<std::string, V>& out, const JsonWhere& at) {
    if (!j.is_object()) at.WrongType("a map (an object)", j);
    OrderedMap<std::string, V> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        V value{};
        if (!it.value().is_null()) ReadValue(it.value(), value, at.Entry(it.key()));
        read.insert_or_assign(it.key(), std::move(value));
    }
    out = std::move(read);
}

template <class V>
void ReadValue(const OrderedJson& j, OrderedMap<std::int32_t, V>& out, const JsonWhere& at) {
    if (!j.is_object()) at.WrongType("a map (an object)", j);
    OrderedMap<std::int32_t, V> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const JsonWhere entry = at.Entry(it.key());
        std::int32_t key = ReadMapKey(it.key(), entry);
        V value{};
        if (!it.value().is_null()) ReadValue(it.value(), value, entry);
        read.insert_or_assign(key, std::move(value));
    }
    out = std::move(read);
}

template <JsonRecordType T>
void ReadValue(const OrderedJson& j, T& out, const JsonWhere& at) {
    if (!j.is_object()) at.WrongType(std::string("a ") + T::kJsonName + " (an object)", j);
    T::Fields(out, [&](const char* key, auto& field) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;  // absent: the constructor's value stays
        ReadValue(*it, field, at.Member(T::kJsonName, key));
    });
}

// ---- writing -------------------------------------------------------------------------------

OrderedJson WriteValue(bool value);
OrderedJson WriteValue(std::int32_t value);
// The shortest decimal that reads back as the same float ("0.1", not "0.10000000149011612").
OrderedJson WriteValue(float value);
OrderedJson WriteValue(const std::string& value);
template <JsonEnum E> OrderedJson WriteValue(E value);
template <class T> OrderedJson WriteValue(const std::vector<T>& list);
template <class V> OrderedJson WriteValue(const OrderedMap<std::string, V>& map);
template <class V> OrderedJson WriteValue(const OrderedMap<std::int32_t, V>& map);
template <JsonRecordType T> OrderedJson WriteValue(const T& record);

template <JsonEnum E>
OrderedJson WriteValue(E value) {
    return static_cast<std::int32_t>(value);
}

template <class T>
OrderedJson WriteValue(const std::vector<T>& list) {
    OrderedJson j = OrderedJson::array();
    for (const auto& item : list) j.push_back(WriteValue(item));
    return j;
}

template <class V>
OrderedJson WriteValue(const OrderedMap<std::string, V>& map) {
    OrderedJson j = OrderedJson::object();
    for (const auto& [key, value] : map) j[key] = WriteValue(value);
    return j;
}

template <class V>
OrderedJson WriteValue(const OrderedMap<std::int32_t, V>& map) {
    OrderedJson j = OrderedJson::object();
    for (const auto& [key, value] : map) j[std::to_string(key)] = WriteValue(value);
    return j;
}

template <JsonRecordType T>
OrderedJson WriteValue(const T& record) {
    OrderedJson j = OrderedJson::object();
    T::Fields(record, [&](const char* key, const auto& field) { j[key] = WriteValue(field); });
    return j;
}

// ---- whole files ---------------------------------------------------------------------------

// Parses the text of resource `file`; text that is not JSON fails with a DataFileError.
OrderedJson ParseJsonText(std::string_view text, const std::string& file);

// Reads a T (a record, a list or a map) from parsed JSON; `rootName` names the root in messages.

template <class T>
T ReadJson(const OrderedJson& j, const std::string& file, std::string_view rootName) {
    T out{};
    if (!j.is_null()) ReadValue(j, out, JsonWhere(file, rootName));
    return out;
}

// Parses and reads in one step.
template <class T>
T ReadJsonText(std::string_view text, const std::string& file, std::string_view rootName) {
    return ReadJson<T>(ParseJsonText(text, file), file, rootName);
}

// The shared face of every record.
template <class T>
struct JsonRecord {
    // `file` names the source in error messages.
    static T FromJson(const OrderedJson& j, const std::string& file = "(json)") {
        return ReadJson<T>(j, file, T::kJsonName);
    }
    static T Parse(std::string_view text, const std::string& file = "(json)") {
        return ReadJsonText<T>(text, file, T::kJsonName);
    }
    OrderedJson ToJson() const { return WriteValue(static_cast<const T&>(*this)); }
    // Indented with two spaces, keys in their listed order.
    std::string Dump() const { return engine::DumpJson(ToJson(), 2); }

    bool operator==(const JsonRecord&) const = default;
};

}  // namespace game
