/*
 * Checks a font from the outside in and stops at the first problem: collection header, table
 * directory, table bounds, character map, metrics, then glyph index. Each stage relies on ranges
 * that earlier ones have proved, so the order of the checks matters. The reads in Bytes do no
 * checking themselves; the code around them compares with the file size or a table length first.
 */
#include "engine/core/FontFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace engine {
namespace {

// Big-endian reads that say when they would leave the bytes.
struct Bytes {
    const unsigned char* data;
    std::size_t size;
    // Subtracts instead of adding so that a huge offset cannot wrap around. With size 10, at 8 and
    // n 2 fit, while at 8 and n 3 do not.
    bool Has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
    std::uint32_t U16(std::size_t at) const { return static_cast<std::uint32_t>(data[at] << 8 | data[at + 1]); }
    std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
};

struct Table {
    std::size_t offset = 0, length = 0;
};

std::string CmapProblem(const Bytes& b, Table cmap) {
    if (cmap.length < 4) return "its character map is cut short";
    const std::size_t count = b.U16(cmap.offset + 2);
    // A 4-byte header is followed by 8-byte records, so two records need 20 bytes.
    if (4 + count * 8 > cmap.length) return "its character map is cut short";
    for (std::size_t i = 0; i < count; ++i) {
        // The last four bytes of a record give the subtable's offset, counted from the start of
        // the map.
        const std::size_t sub = b.U32(cmap.offset + 4 + i * 8 + 4);
        if (sub + 4 > cmap.length) return "a character map subtable lies outside the map";
        const std::uint32_t format = b.U16(cmap.offset + sub);
        std::size_t length = 0;
        // These formats keep a 16-bit length right after the format number; the others are read as
        // having a 32-bit length at byte 4, which takes 8 bytes to reach.
        if (format == 0 || format == 2 || format == 4 || format == 6) length = b.U16(cmap.offset + sub + 2);
        else if (sub + 8 <= cmap.length) length = b.U32(cmap.offset + sub + 4);
        else return "a character map subtable is cut short";
        if (sub + length > cmap.length) return "a character map subtable is cut short";
    }
    return {};
}

}  // namespace

std::string FontFileProblem(const unsigned char* data, std::size_t size) {
    const Bytes b{data, size};
    if (!b.Has(0, 12)) return "too short to be a font";
    std::size_t font = 0;
    if (std::memcmp(data, "ttcf", 4) == 0) {
        if (!b.Has(8, 8)) return "too short to be a font";
        if (b.U32(8) == 0) return "a font collection with no font in it";
        font = b.U32(12);
        if (!b.Has(font, 12)) return "the collection's first font lies outside the file";
    }
    const std::uint32_t version = b.U32(font);
    if (version != 0x00010000 && std::memcmp(data + font, "true", 4) != 0 && std::memcmp(data + font, "OTTO", 4) != 0)
        return "not a TrueType font";
    const std::size_t tables = b.U16(font + 4);
    if (!b.Has(font + 12, tables * 16)) return "its table directory is cut short";

    std::optional<Table> cmap, head, hhea, hmtx, maxp, loca, glyf, cff;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = font + 12 + i * 16;
        // Offsets count from the start of the file, even for a font inside a collection, so `font`
        // is not added.
        const Table t{b.U32(record + 8), b.U32(record + 12)};
        const std::string tag(reinterpret_cast<const char*>(data + record), 4);
        if (!b.Has(t.offset, t.length)) return "its table '" + tag + "' lies outside the file (cut short?)";
        if (tag == "cmap") cmap = t;
        else if (tag == "head") head = t;
        else if (tag == "hhea") hhea = t;
        else if (tag == "hmtx") hmtx = t;
        else if (tag == "maxp") maxp = t;
        else if (tag == "loca") loca = t;
        else if (tag == "glyf") glyf = t;
        else if (tag == "CFF ") cff = t;
    }
    if (!cmap || !head || !hhea || !hmtx || !maxp) return "a table text needs (cmap, head, hhea, hmtx or maxp) is missing";
    // These minimum lengths cover the fixed fields read below, such as the two bytes at head + 50
    // and at hhea + 34.
    if (head->length < 54 || hhea->length < 36 || maxp->length < 6) return "its head, hhea or maxp table is cut short";
    if (auto problem = CmapProblem(b, *cmap); !problem.empty()) return problem;

    const std::size_t glyphs = b.U16(maxp->offset + 4);
    const std::size_t longMetrics = b.U16(hhea->offset + 34);
    // Long metrics take 4 bytes and the remaining glyphs 2 each: 100 glyphs with 60 long ones need
    // 240 + 80 = 320. Testing longMetrics > glyphs first keeps the subtraction from wrapping.
    if (longMetrics == 0 || longMetrics > glyphs || hmtx->length < longMetrics * 4 + (glyphs - longMetrics) * 2)
        return "its glyph metrics (hmtx) do not cover its glyphs";
    if (cff) return {};  // outlines in CFF: no glyph index to check
    if (!loca || !glyf) return "it has no glyph outlines (loca and glyf, or CFF)";
    const bool longOffsets = b.U16(head->offset + 50) != 0;
    const std::size_t entry = longOffsets ? 4 : 2;
    if (loca->length < (glyphs + 1) * entry) return "its glyph index (loca) is cut short";
    // The index has one entry more than there are glyphs, marking the end of the last one, so an
    // offset equal to the length of glyf is valid.
    for (std::size_t g = 0; g <= glyphs; ++g) {
        const std::size_t at = loca->offset + g * entry;
        // Short entries store half the real offset: 300 means byte 600.
        const std::size_t offset = longOffsets ? b.U32(at) : std::size_t{b.U16(at)} * 2;
        if (offset > glyf->length) return "its glyph index (loca) points outside the glyphs";
    }
    return {};
}

std::string FontFileProblemAt(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    // The stream stays closed for a folder or a missing file, so both get the same answer.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) return "cannot open it";
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    return FontFileProblem(bytes.data(), bytes.size());
}

}  // namespace engine
