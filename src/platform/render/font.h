#pragma once
// Typefaces for the game's text, on the CPU: metrics, measuring and glyph bitmaps. No GL here,
// so the UI can lay text out headless with the same widths the renderer draws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

enum class FontWeight : std::uint8_t {
    regular,
    bold
};

// A glyph's coverage bitmap (one byte per pixel, 0..255), placed relative to the pen on the
// baseline: its top-left pixel is at (pen.x + left, baseline + top); top is negative above it.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

// One typeface: a TrueType file, or the small built-in face used when no file can be read.
// Sizes are em sizes in pixels.
class Font {
public:
    // nullptr when the file cannot be read or is not a TrueType font.
    static std::unique_ptr<Font> from_file(const std::string& path);
    static std::unique_ptr<Font> builtin();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool is_builtin() const;
    float ascent(float px) const;       // above the baseline, positive
    float descent(float px) const;      // below the baseline, positive
    float line_height(float px) const;  // baseline to baseline
    float advance(char32_t cp, float px) const;
    float kerning(char32_t left, char32_t right, float px) const;
    // Width of the widest line ('\n' separates lines), as the renderer lays it out.
    float measure(std::string_view utf8, float px) const;
    GlyphBitmap rasterize(char32_t cp, float px) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The regular and bold faces of the UI. A missing bold face uses the regular one; a missing
// regular face uses the built-in one (with one log line), so text never disappears.
class FontSet {
public:
    // Looks for DejaVuSans.ttf and DejaVuSans-Bold.ttf in each folder in turn.
    static FontSet load(const std::vector<std::string>& folders);
    // The first file of each list that loads is its face.
    static FontSet load_files(const std::vector<std::string>& regular, const std::vector<std::string>& bold);
    static std::vector<std::string> default_folders();
    // The system's DejaVu Sans files as fontconfig finds them (regular, bold), in the order it
    // prefers; empty where fontconfig is missing or knows no such face.
    static std::vector<std::string> fontconfig_files(bool bold);

    const Font& face(FontWeight weight) const;

private:
    std::shared_ptr<const Font> regular_;
    std::shared_ptr<const Font> bold_;
};

// The faces fontconfig names, else those found in the default folders, loaded on first use
// (thread-safe).
const FontSet& ui_fonts();
// Width in pixels of utf8 at the em size px with the UI's faces; usable without a window.
float measure_text(std::string_view utf8, float px, FontWeight weight = FontWeight::regular);

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string decode_utf8(std::string_view utf8);

// The same, one code point at a time to f, with nothing allocated (text is measured every frame).
template <class F>
void for_each_code_point(std::string_view s, F&& f) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1Fu;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0Fu;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07u;
            extra = 3;
        } else {
            f(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        constexpr char32_t min_for_length[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < min_for_length[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
        if (!ok) {
            f(U'\uFFFD');
            ++i;
            continue;
        }
        f(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

}  // namespace nq
