/*
 * Turns text into ordered JSON and back, and seals single-line objects with a checksum of their
 * own text. ParseJson feeds the library's parser events to a Builder, which grows the tree in
 * place through a stack of open containers and leaves any refusal as a message for ParseJson to
 * throw. SealLine and OpenSealedLine mirror each other: both hash the same bytes, the line up to
 * the seal, and the seal's fixed size lets the reader find it from the end. The shape is checked
 * first, then the checksum, and only then is the line parsed.
 */
#include "engine/core/JsonText.h"

#include <array>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Builds an ordered_json from the parser's events. Keys go straight to the end of their
// object; a hash index, made once an object grows past a few keys, finds duplicates (the last
// value wins, at the place of the first, as the library itself does).
class Builder {
public:
    using number_integer_t = OrderedJson::number_integer_t;
    using number_unsigned_t = OrderedJson::number_unsigned_t;
    using number_float_t = OrderedJson::number_float_t;
    using string_t = OrderedJson::string_t;
    using binary_t = OrderedJson::binary_t;

    explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool v) { return Put(v) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
    bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
    bool binary(binary_t& v) { return Put(OrderedJson::binary(std::move(v))) != nullptr; }

    bool start_object(std::size_t) { return Open(OrderedJson::object()); }
    bool start_array(std::size_t) { return Open(OrderedJson::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // Comes before the value it names, inside an object, so a frame is open. The key only waits
    // here; Put uses it when the value arrives.
    bool key(string_t& k) {
        stack_.back().key = std::move(k);
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        error_ = e.what();
        return false;
    }

    OrderedJson& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    // One open container. `value` points into the parent's storage, which cannot move meanwhile:
    // the parent grows again only after this frame is popped.
    struct Frame {
        OrderedJson* value = nullptr;
        string_t key;                                  // objects: the key of the next value
        std::unordered_map<std::string, size_t> index;  // objects past kIndexFrom keys
    };
    static constexpr size_t kIndexFrom = 16;
    using Entries = OrderedJson::object_t::Container;

    // The limit is tested before anything is stored: with maxDepth 2, [[1]] passes and the third
    // bracket of [[[1]]] is refused. Returning false stops the parser, and error_ keeps the reason
    // for ParseJson.
    bool Open(OrderedJson empty) {
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        OrderedJson* slot = Put(std::move(empty));
        if (!slot) return false;
        stack_.push_back(Frame{slot, {}, {}});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    // Stores `value` where the parser stands; the new value's address, stable while it is open.
    OrderedJson* Put(OrderedJson value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<OrderedJson::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        // The ordered map is a vector of pairs underneath; its own lookups are the slow part.
        auto& object = static_cast<Entries&>(top.value->get_ref<OrderedJson::object_t&>());
        // A repeated key replaces the whole value and merges nothing: {"a":[1],"b":2,"a":[3]} ends
        // as a:[3], b:2, since the second array starts empty.
        if (auto at = Find(top, object); at < object.size()) {
            object[at].second = std::move(value);
            return &object[at].second;
        }
        // The key is copied, not moved, because the index below still needs it.
        object.emplace_back(top.key, std::move(value));
        if (!top.index.empty() || object.size() > kIndexFrom) {
            // The 17th key builds the index over all 17 entries at once; later keys add only
            // themselves. Positions stay right because Builder never erases or reorders entries.
            if (top.index.empty())
                for (size_t i = 0; i < object.size(); ++i) top.index.emplace(object[i].first, i);
            else
                top.index.emplace(top.key, object.size() - 1);
        }
        return &object.back().second;
    }

    // The position of the pending key in `object`, or object.size().
    static size_t Find(const Frame& top, const Entries& object) {
        if (!top.index.empty()) {
            auto it = top.index.find(top.key);
            return it == top.index.end() ? object.size() : it->second;
        }
        for (size_t i = 0; i < object.size(); ++i)
            if (object[i].first == top.key) return i;
        return object.size();
    }

    int maxDepth_;
    OrderedJson root_;
    std::vector<Frame> stack_;
    std::string error_;
};

const std::array<std::uint32_t, 256>& CrcTable() {
    // Entry n is what byte n leaves after eight low-bit-first steps. For n = 128, seven shifts
    // bring the bit down to 1 and the eighth step gives 0xEDB88320. Built on first use, then
    // shared.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

constexpr std::string_view kCrcOpen = ",\"crc\":\"";
constexpr size_t kCrcDigits = 8;
constexpr size_t kSealSize = kCrcOpen.size() + kCrcDigits + 2;  // ..."xxxxxxxx"}

// The library's messages quote what it read last, which can be a whole file's worth of an
// unclosed string: a log line keeps the start of it.
std::string Shortened(std::string message) {
    constexpr size_t kMost = 300;
    if (message.size() > kMost) message = message.substr(0, kMost) + "...";
    return message;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string DumpJson(const nlohmann::json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DumpJson(const nlohmann::ordered_json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json ParseJson(std::string_view text, int maxDepth) {
    Builder builder(maxDepth);
    bool ok = false;
    try {
        ok = OrderedJson::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {  // the library's own guards, and allocation
        throw JsonTextError(Shortened(e.what()));
    }
    if (!ok) throw JsonTextError(builder.error().empty() ? "not JSON" : Shortened(builder.error()));
    return std::move(builder.root());
}

std::uint32_t Crc32(std::string_view bytes) {
    const auto& table = CrcTable();
    // Starting from all ones makes leading zero bytes count; with the final inversion, empty input
    // gives 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string SealLine(const nlohmann::ordered_json& object) {
    std::string text = DumpJson(object);
    if (!object.is_object() || object.empty()) throw JsonTextError("only a non-empty object can be sealed");
    // With the brace gone, the CRC covers exactly what OpenSealedLine will hash: {"a":1} is hashed
    // as the 6 bytes {"a":1 and the 18-byte seal makes 24. An empty object is refused above
    // because the seal begins with a comma.
    text.pop_back();  // the closing brace
    char crc[kCrcDigits + 1];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(text)));
    text += kCrcOpen;
    text += crc;
    text += "\"}";
    return text;
}

bool LooksSealed(std::string_view line) {
    // The strict minimum leaves at least the opening brace in front of the seal and keeps the
    // substr below in range.
    if (line.size() <= kSealSize || line.front() != '{') return false;
    std::string_view seal = line.substr(line.size() - kSealSize);
    if (seal.substr(0, kCrcOpen.size()) != kCrcOpen || seal.substr(kSealSize - 2) != "\"}") return false;
    for (size_t i = 0; i < kCrcDigits; ++i)
        if (!IsHexDigit(seal[kCrcOpen.size() + i])) return false;
    return true;
}

std::optional<nlohmann::ordered_json> OpenSealedLine(std::string_view line, std::string& why) {
    if (!LooksSealed(line)) {
        why = "not a sealed line (cut short or broken)";
        return std::nullopt;
    }
    std::string_view body = line.substr(0, line.size() - kSealSize);
    std::uint32_t stored = 0;
    // LooksSealed has let through only 0-9 and a-f, so two cases are enough: 1 then f gives 1 * 16
    // + 15 = 31.
    for (char c : line.substr(body.size() + kCrcOpen.size(), kCrcDigits))
        stored = stored * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    if (Crc32(body) != stored) {
        why = "its check does not match (a changed byte)";
        return std::nullopt;
    }
    try {
        auto object = ParseJson(line);
        if (!object.is_object()) throw JsonTextError("not an object");
        // The seal parses as an ordinary member, so it is taken out before the caller sees the
        // object.
        object.erase("crc");
        return object;
    } catch (const JsonTextError& e) {
        why = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace engine
