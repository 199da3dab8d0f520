/*
 * Gives text its metrics, widths and glyph bitmaps, from a TrueType file through stb_truetype or,
 * when no file loads, from stb_easy_font's segments. Metrics stay in font units beside a factor
 * for one pixel per em, so the size is applied at each call and one loaded face serves many sizes.
 * Candidate paths from fontconfig and then the fixed folders form two ordered lists, and the first
 * file that loads from a list becomes its face. The UI's set is built on the first request and
 * then kept.
 */
#include "platform/render/font.h"

#include <stb_easy_font.h>
#include <stb_truetype.h>

#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#define NQ_HAS_FONTCONFIG 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

namespace nq {

namespace {

// The built-in face draws with stb_easy_font's segments: 12 units from line to line, capitals
// 7 units tall. One em is taken as 10 units.
constexpr float builtin_units_per_em = 10.0f;
constexpr float builtin_ascent = 8.0f;
constexpr float builtin_descent = 3.0f;
constexpr float builtin_line = 12.0f;

// The result lies in 32..126, so callers may index the segment table with c - 32 unchecked.
// U+00E9, for one, is measured and drawn as '?'.
char builtin_char(char32_t cp) {
    // The segment tables cover printable ASCII only.
    return (cp >= 32 && cp <= 126) ? static_cast<char>(cp) : '?';
}

// In one read: the font files are most of a megabyte, and a character at a time costs a few
// milliseconds of start-up each.
bool read_file(const std::string& path, std::vector<unsigned char>& out) {
    // Opened at the end so that tellg gives the size; the seekg below goes back before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // Catches an empty file and the -1 of a failed tellg before the value becomes an unsigned
    // size.
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // A short read sets the stream's fail state; the partial bytes are dropped so that half a font
    // is not parsed.
    if (!in) out.clear();
    return !out.empty();
}

}  // namespace

// State behind both kinds of face; the built-in one leaves data and info unused. It lives on the
// heap, so handing the pointer to a Font moves neither info nor the bytes it points into. data
// must not be resized once info is initialised.
struct Font::Impl {
    bool builtin = false;
    std::vector<unsigned char> data;  // the font file; stbtt_fontinfo points into it
    stbtt_fontinfo info{};
    float ascent_units = 0.0f, descent_units = 0.0f, line_units = 0.0f;
    float em_scale = 1.0f;  // scale for 1 pixel per em

    // With 2048 units per em, em_scale is 1/2048, so at 16 px an advance of 1024 units becomes 8
    // px.
    float scale(float px) const { return px * em_scale; }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::from_file(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (!read_file(path, impl->data)) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) return nullptr;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    impl->ascent_units = static_cast<float>(ascent);
    // stb_truetype gives the descent as a negative number; Font reports it as positive. Ascent
    // 1900, descent -480 and gap 0 make a line of 2380 units.
    impl->descent_units = static_cast<float>(-descent);
    impl->line_units = static_cast<float>(ascent - descent + gap);
    impl->em_scale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    // Written as a negation so that a NaN scale is refused too.
    if (!(impl->em_scale > 0.0f) || impl->line_units <= 0.0f) return nullptr;
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

std::unique_ptr<Font> Font::builtin() {
    auto impl = std::make_unique<Impl>();
    impl->builtin = true;
    impl->ascent_units = builtin_ascent;
    impl->descent_units = builtin_descent;
    impl->line_units = builtin_line;
    // At 20 px the scale is 2: ascent 16, descent 6 and line height 24 px.
    impl->em_scale = 1.0f / builtin_units_per_em;
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

bool Font::is_builtin() const { return impl_->builtin; }
float Font::ascent(float px) const { return impl_->ascent_units * impl_->scale(px); }
float Font::descent(float px) const { return impl_->descent_units * impl_->scale(px); }
float Font::line_height(float px) const { return impl_->line_units * impl_->scale(px); }

float Font::advance(char32_t cp, float px) const {
    if (impl_->builtin) {
        const char c = builtin_char(cp);
        // The low four bits hold the advance; a flag that shifts the glyph vertically sits above
        // them and must be masked off.
        return static_cast<float>(stb_easy_font_charinfo[c - 32].advance & 15) * impl_->scale(px);
    }
    int adv = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &bearing);
    return static_cast<float>(adv) * impl_->scale(px);
}

float Font::kerning(char32_t left, char32_t right, float px) const {
    if (impl_->builtin) return 0.0f;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
        impl_->scale(px);
}

float Font::measure(std::string_view utf8, float px) const {
    float widest = 0.0f, line = 0.0f;
    char32_t prev = 0;
    for_each_code_point(utf8, [&](char32_t cp) {
        if (cp == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            // Forgetting the previous character keeps kerning from reaching across the line break.
            prev = 0;
            return;
        }
        if (prev) line += kerning(prev, cp, px);
        line += advance(cp, px);
        prev = cp;
    });
    // The last line has no newline to close it, so it is compared here; empty text gives 0.
    return std::max(widest, line);
}

GlyphBitmap Font::rasterize(char32_t cp, float px) const {
    GlyphBitmap g;
    const float s = impl_->scale(px);
    // A zero, negative or NaN size gives an empty bitmap.
    if (!(s > 0.0f)) return g;
    if (!impl_->builtin) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
        g.width = std::max(x1 - x0, 0);
        g.height = std::max(y1 - y0, 0);
        g.left = x0;
        g.top = y0;
        g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
        // A glyph without an outline, such as a space, has an empty box and keeps an empty
        // coverage.
        if (g.width > 0 && g.height > 0)
            stbtt_MakeCodepointBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, s, s,
                                      static_cast<int>(cp));
        return g;
    }

    // Built-in face: fill the segment rectangles with exact area coverage.
    char text[2] = {builtin_char(cp), 0};
    // Room for 64 segments of 16 floats; the byte size passed below stops stb_easy_font at the
    // buffer's end.
    alignas(16) float quads[64 * 16];  // 16 bytes per vertex, 4 vertices per segment
    const int count = stb_easy_font_print(0.0f, 0.0f, text, nullptr, quads, static_cast<int>(sizeof(quads)));
    const float advance_units = static_cast<float>(stb_easy_font_charinfo[text[0] - 32].advance & 15);
    g.left = 0;
    // Rounded up to whole pixels, with shift making up the difference. At 12 px s is 1.2, the
    // ascent of 9.6 px gives top = -10, and shift is 0.4.
    g.top = -static_cast<int>(std::ceil(builtin_ascent * s));
    g.width = std::max(1, static_cast<int>(std::ceil(advance_units * s)));
    // The extra row takes up shift, which can push the lowest segment down by almost a pixel: at
    // 12 px, 14 + 1 = 15 rows.
    g.height = std::max(1, static_cast<int>(std::ceil((builtin_ascent + builtin_descent) * s)) + 1);
    const float shift = static_cast<float>(-g.top) - builtin_ascent * s;  // unit y = ascent lands on the baseline
    std::vector<float> cover(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0.0f);
    for (int q = 0; q < count; ++q) {
        const float* v = quads + q * 16;  // vertex 0 at v[0..1], vertex 2 (opposite corner) at v[8..9]
        const float qx0 = v[0] * s, qy0 = v[1] * s + shift;
        const float qx1 = v[8] * s, qy1 = v[9] * s + shift;
        for (int y = std::max(0, static_cast<int>(qy0)); y < std::min(g.height, static_cast<int>(std::ceil(qy1)));
             ++y) {
            const float cy = std::min(qy1, static_cast<float>(y + 1)) - std::max(qy0, static_cast<float>(y));
            for (int x = std::max(0, static_cast<int>(qx0)); x < std::min(g.width, static_cast<int>(std::ceil(qx1)));
                 ++x) {
                // Width of the overlap with this pixel: a segment from x 1.2 to 2.4 gives 0.8 to
                // pixel 1 and 0.4 to pixel 2.
                const float cx = std::min(qx1, static_cast<float>(x + 1)) - std::max(qx0, static_cast<float>(x));
                // Added up because several segments may share a pixel; where they overlap the sum
                // can pass 1, hence the clamp below.
                if (cx > 0.0f && cy > 0.0f) cover[static_cast<std::size_t>(y * g.width + x)] += cx * cy;
            }
        }
    }
    g.coverage.resize(cover.size());
    for (std::size_t i = 0; i < cover.size(); ++i)
        g.coverage[i] = static_cast<std::uint8_t>(std::lround(std::min(cover[i], 1.0f) * 255.0f));
    return g;
}

namespace {

// The DejaVu files each folder would hold, after those already listed.
void add_folder_files(const std::vector<std::string>& folders, std::vector<std::string>& regular,
                      std::vector<std::string>& bold) {
    for (const std::string& folder : folders) {
        regular.push_back(folder + "/DejaVuSans.ttf");
        bold.push_back(folder + "/DejaVuSans-Bold.ttf");
    }
}

}  // namespace

FontSet FontSet::load(const std::vector<std::string>& folders) {
    std::vector<std::string> regular, bold;
    add_folder_files(folders, regular, bold);
    return load_files(regular, bold);
}

FontSet FontSet::load_files(const std::vector<std::string>& regular, const std::vector<std::string>& bold) {
    FontSet set;
    // List order is preference: once a face is set, the remaining files are not opened.
    for (const std::string& file : regular)
        if (!set.regular_) set.regular_ = Font::from_file(file);
    for (const std::string& file : bold)
        if (!set.bold_) set.bold_ = Font::from_file(file);
    if (!set.regular_) {
        std::fprintf(stderr, "font: DejaVuSans.ttf not found; drawing text with the built-in face\n");
        set.regular_ = Font::builtin();
    }
    // Must follow the regular face's fallback, so that there is a face to share, at worst the
    // built-in one.
    if (!set.bold_) set.bold_ = set.regular_;
    return set;
}

std::vector<std::string> FontSet::default_folders() {
    // Where the common Linux distributions install DejaVu.
    return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
            "/usr/local/share/fonts"};
}

const Font& FontSet::face(FontWeight weight) const { return weight == FontWeight::bold ? *bold_ : *regular_; }

std::vector<std::string> FontSet::fontconfig_files(bool bold) {
    std::vector<std::string> files;
#ifdef NQ_HAS_FONTCONFIG
    // A configuration of our own, not the process's current one, so it can be destroyed below.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(want, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the sort, which expects a completed pattern.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off; trimming drops fonts that add no new characters, and could drop
    // a wanted file.
    if (FcFontSet* found = FcFontSort(config, want, FcFalse, nullptr, &result)) {
        // Only DejaVu Sans itself, at the weight asked: the screens are laid out for its measures,
        // and a substitute family is left to the fallback's own choice.
        for (int i = 0; i < found->nfont; ++i) {
            FcChar8 *family = nullptr, *file = nullptr;
            int weight = 0, slant = 0;
            FcPattern* p = found->fonts[i];
            if (FcPatternGetString(p, FC_FAMILY, 0, &family) != FcResultMatch ||
                FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetInteger(p, FC_WEIGHT, 0, &weight) != FcResultMatch)
                continue;
            // A font that states no slant counts as upright.
            if (FcPatternGetInteger(p, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN) continue;
            if (std::string_view(reinterpret_cast<const char*>(family)) != "DejaVu Sans") continue;
            // Anything lighter than bold, semibold included, counts as regular; heavier weights
            // count as bold.
            if ((weight >= FC_WEIGHT_BOLD) != bold) continue;
            // The path belongs to the pattern, so it is copied before the set is destroyed.
            files.emplace_back(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(found);
    }
    FcPatternDestroy(want);
    FcConfigDestroy(config);
#else
    (void)bold;
#endif
    return files;
}

const FontSet& ui_fonts() {
    static const FontSet fonts = [] {
        std::vector<std::string> regular = FontSet::fontconfig_files(false), bold = FontSet::fontconfig_files(true);
        // Appended after fontconfig's files, so a folder's file is tried only when none of those
        // loads.
        add_folder_files(FontSet::default_folders(), regular, bold);
        return FontSet::load_files(regular, bold);
    }();
    return fonts;
}

float measure_text(std::string_view utf8, float px, FontWeight weight) {
    return ui_fonts().face(weight).measure(utf8, px);
}

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    // Enough without regrowing: each code point handed out uses up at least one byte.
    out.reserve(s.size());
    for_each_code_point(s, [&out](char32_t cp) { out.push_back(cp); });
    return out;
}

}  // namespace nq
