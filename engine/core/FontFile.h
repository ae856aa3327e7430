#pragma once
// A first look at a TrueType font (or collection) before a rasteriser is let loose on it. The
// rasterisers we use trust every offset in the file, so a font cut short or overwritten would
// read past its end; this checks that the tables they read are all there and inside the file.
#include <cstddef>
#include <string>

namespace engine {

// Empty when the first font of `bytes` has the tables text needs (cmap, head, hhea, hmtx, and
// loca and glyf or CFF outlines), each inside the file, with a glyph index (loca), metrics and
// character map subtables that stay inside their tables; else what is wrong, in a few words.
std::string FontFileProblem(const unsigned char* bytes, std::size_t size);
// The same for the file at `path`, or why it cannot be read.
std::string FontFileProblemAt(const std::string& path);

}  // namespace engine
