/*
 * Splits marked-up text into runs of one style each, in two passes over the same string. The first
 * pairs opening and closing tags on a small stack and flags the paired ones; the second cuts the
 * text at flagged tags and keeps a stack of styles. Flags are looked up by a tag's ordinal number,
 * so both passes must recognise and step over tags in exactly the same way.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

enum class TagKind : std::uint8_t { Bold, Italic, Color, Size };

// color and size are filled only for an opening tag of that kind. length is what the passes skip
// by.
struct Tag {
    TagKind kind = TagKind::Bold;
    bool close = false;
    Color color;
    int size = 0;
    size_t length = 0;  // bytes, from '<' to '>'
};

struct Style {
    Color color;
    bool bold = false, italic = false;
    int size = 0;
    bool operator==(const Style&) const = default;
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool NameIs(std::string_view name, std::string_view lowerName) {
    if (name.size() != lowerName.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (Lower(name[i]) != lowerName[i]) return false;
    return true;
}

// Strips only a matching pair. A lone or mismatched quote stays in the value, where the digit
// check for a size then refuses it.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseKind(std::string_view name, TagKind& kind) {
    if (NameIs(name, "b")) kind = TagKind::Bold;
    else if (NameIs(name, "i")) kind = TagKind::Italic;
    else if (NameIs(name, "color")) kind = TagKind::Color;
    else if (NameIs(name, "size")) kind = TagKind::Size;
    else return false;
    return true;
}

// Reads the tag that starts at text[at] == '<'; false when it is not one we know.
bool ReadTag(std::string_view text, size_t at, Tag& tag) {
    size_t end = text.find('>', at + 1);
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(at + 1, end - at - 1);
    // Another '<' before the '>' makes this one plain text. In "< <b>" the first '<' is refused
    // and the scan still finds <b> two characters later.
    if (body.find('<') != std::string_view::npos || body.empty()) return false;
    tag = Tag{};
    tag.length = end - at + 1;
    if (body[0] == '/') {
        tag.close = true;
        return ParseKind(body.substr(1), tag.kind);
    }
    size_t eq = body.find('=');
    std::string_view name = body.substr(0, eq);
    if (!ParseKind(name, tag.kind)) return false;
    bool wantsValue = tag.kind == TagKind::Color || tag.kind == TagKind::Size;
    // A value must be present exactly when the kind takes one, so <b=1> and <size> are both
    // refused.
    if (wantsValue != (eq != std::string_view::npos)) return false;
    if (!wantsValue) return true;
    std::string_view value = Unquote(body.substr(eq + 1));
    if (tag.kind == TagKind::Size) {
        // Four digits at most keep n within 9999, so the sum cannot overflow. Zero is refused
        // further down because a run uses 0 to mean the text's own size.
        if (value.empty() || value.size() > 4) return false;
        int n = 0;
        for (char c : value) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n <= 0) return false;
        tag.size = n;
        return true;
    }
    std::array<char, 16> lower{};
    if (value.empty() || value.size() > lower.size()) return false;
    for (size_t i = 0; i < value.size(); ++i) lower[i] = Lower(value[i]);
    auto color = math::ParseHtmlColor(std::string_view(lower.data(), value.size()));
    if (!color) return false;
    tag.color = *color;
    return true;
}

constexpr size_t kMaxDepth = 32;

// Overwrites the runs already in out, so their strings keep their storage; used counts the valid
// ones. Neighbours of equal style are merged: "a<b></b>b" yields the single run "ab".
struct RunWriter {
    std::vector<TextRun>& out;
    size_t used = 0;
    void Add(std::string_view piece, const Style& s) {
        if (piece.empty()) return;
        if (used > 0) {
            TextRun& last = out[used - 1];
            if (last.color == s.color && last.bold == s.bold && last.italic == s.italic && last.size == s.size) {
                last.text.append(piece);
                return;
            }
        }
        if (used == out.size()) out.emplace_back();
        TextRun& r = out[used++];
        r.text.assign(piece);
        r.color = s.color;
        r.bold = s.bold;
        r.italic = s.italic;
        r.size = s.size;
    }
};

}  // namespace

void ParseRichText(std::string_view text, Color baseColor, std::vector<TextRun>& out) {
    // First pass: which tags pair up. An opening tag counts only once its closing tag is found
    // with nothing unclosed in between; everything else stays literal.
    thread_local std::vector<std::uint8_t> accepted;
    accepted.clear();
    struct Open { TagKind kind; size_t index; };
    std::array<Open, kMaxDepth> open{};
    size_t depth = 0;
    Tag tag;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '<' || !ReadTag(text, i, tag)) {
            ++i;
            continue;
        }
        // Refused tags take a number too, otherwise the second pass would read the wrong flags.
        size_t index = accepted.size();
        accepted.push_back(0);
        if (!tag.close) {
            // Past the depth limit an opening tag is not pushed and so stays literal, which also
            // bounds the style stack below.
            if (depth < kMaxDepth) open[depth++] = {tag.kind, index};
        } else if (depth > 0 && open[depth - 1].kind == tag.kind) {
            // Only the innermost open tag can be closed. In "<b><i>x</b></i>" the </b> meets <i>
            // and is refused, then </i> pairs with <i>; the output is a literal "<b>" followed by
            // "x</b>" in italics.
            accepted[open[depth - 1].index] = 1;
            accepted[index] = 1;
            --depth;
        }
        i += tag.length;
    }

    // Second pass: emit the runs.
    RunWriter writer{out};
    std::array<Style, kMaxDepth + 1> styles{};
    size_t level = 0;
    styles[0].color = baseColor;
    size_t literalFrom = 0, index = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '<' || !ReadTag(text, i, tag)) {
            ++i;
            continue;
        }
        // literalFrom is left where it was, so the refused tag is emitted as part of the
        // surrounding text.
        if (!accepted[index++]) {
            i += tag.length;
            continue;
        }
        writer.Add(text.substr(literalFrom, i - literalFrom), styles[level]);
        if (tag.close) {
            // Cannot drop below zero, because accepted tags come in properly nested pairs.
            --level;
        } else {
            Style next = styles[level];
            switch (tag.kind) {
                case TagKind::Bold: next.bold = true; break;
                case TagKind::Italic: next.italic = true; break;
                case TagKind::Size: next.size = tag.size; break;
                case TagKind::Color:
                    next.color = tag.color;
                    // Uses the base alpha and not that of the enclosing tag, so nested colours do
                    // not fade each other.
                    next.color.a *= baseColor.a;
                    break;
            }
            styles[++level] = next;
        }
        i += tag.length;
        literalFrom = i;
    }
    writer.Add(text.substr(literalFrom), styles[level]);
    // Drops runs left over from an earlier, longer result.
    out.resize(writer.used);
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<TextRun> out;
    ParseRichText(text, baseColor, out);
    return out;
}

}  // namespace engine
