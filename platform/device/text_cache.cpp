/*
 * Turns strings into tinted SDL textures through three caches: open fonts by pixel size and
 * weight, wrapped line lists by text, font and width, and line textures by text and font. Drawing
 * and measuring convert canvas sizes to output pixels, fetch the font and share the same wrapped
 * lines, so a measured text breaks where it is drawn. Each use of a wrap or texture stamps it with
 * the frame counter, and endFrame, to be called once per frame, drops the stale ones. Fonts stay
 * open until the cache is destroyed.
 */
#include "platform/device/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/device/files.h"
#include "platform/device/painter.h"
#include "platform/device/system.h"
#include "platform/engine/log.h"

namespace hr::device {

namespace {

// The fonts the game ships, found among its data folders (system.h).
constexpr const char* kRegular = "fonts/DejaVuSans.ttf";
constexpr const char* kBold = "fonts/DejaVuSans-Bold.ttf";
// A line unused for this many frames (about four seconds at 60 per second) is freed.
constexpr std::uint64_t kKeepFrames = 240;

// Returns at least one line, even for an empty text, and keeps blank ones: "a\n\nb" gives "a", ""
// and "b", and a trailing newline adds an empty last line. The height in measure relies on the
// count never being zero.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

/// Breaks each line at spaces so that no line is wider than `maxWidth` output pixels; a
/// single word wider than that stays whole.
std::vector<std::string> wrapLines(TTF_Font* font, const std::vector<std::string>& lines, int maxWidth) {
    std::vector<std::string> out;
    auto widthOf = [font](const std::string& t) {
        int w = 0, h = 0;
        // A text that SDL_ttf cannot size counts as width 0, so it is taken to fit and is not
        // broken.
        return TTF_SizeUTF8(font, t.c_str(), &w, &h) == 0 ? w : 0;
    };
    for (const std::string& line : lines) {
        // A width of zero or less turns wrapping off. Lines that fit are copied untouched, with
        // their spaces as they were.
        if (maxWidth <= 0 || widthOf(line) <= maxWidth) {
            out.push_back(line);
            continue;
        }
        std::string current;
        std::size_t start = 0;
        // Greedy filling: words join `current` until the next one would make it too wide, then
        // that word starts a new line. If "one two" fits but "one two three" does not, the result
        // is "one two" and "three". The space at a break is dropped.
        while (start <= line.size()) {
            std::size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(start, end - start);
            const std::string candidate = current.empty() ? word : current + " " + word;
            // The check for an empty `current` lets an overlong word stand alone on its line
            // instead of pushing out an empty line before it.
            if (!current.empty() && widthOf(candidate) > maxWidth) {
                out.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            start = end + 1;
        }
        // The loop only pushes a line when a later word overflows it, so the last one is still
        // pending here.
        out.push_back(current);
    }
    return out;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL_ttf counts its users: each cache starts it once and stops it once.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        log::error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    // An empty path means the font was found in no data folder. Both weights are required: with
    // either one missing, ready_ stays false and draw, measure and lineWidth return early.
    regularFile_ = findData(kRegular);
    boldFile_ = findData(kBold);
    ready_ = !regularFile_.empty() && !boldFile_.empty();
    if (!ready_) {
        std::string looked;
        for (const std::string& folder : dataFolders()) looked += (looked.empty() ? "" : ", ") + folder;
        log::error(std::string("the game's fonts are missing (") + kRegular + " and " + kBold +
                   " in none of " + looked + "); texts are not drawn");
    }
}

// Fonts must be closed before TTF_Quit shuts the library down. The SDL renderer must still exist
// at this point, because destroying a renderer also frees its textures.
TextCache::~TextCache() {
    for (auto& [key, entry] : lines_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto it = fonts_.find({pixelSize, bold});
    if (it != fonts_.end()) return it->second;
    // The 1 hands the stream to SDL_ttf, which closes it along with the font, or at once if
    // opening fails.
    TTF_Font* f = TTF_OpenFontRW(openData(bold ? boldFile_ : regularFile_), 1, pixelSize);
    if (f == nullptr) {
        log::error(std::string("cannot open the font: ") + TTF_GetError());
        // One failed open switches off all later drawing and measuring, which also keeps the error
        // from being logged again every frame.
        ready_ = false;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[{pixelSize, bold}] = f;
    return f;
}

// The key leaves out the colour, so one white texture serves a text in every colour. The returned
// entry belongs to the cache and stays valid until endFrame drops it. A failure returns null and
// stores nothing, so the next call tries again.
TextCache::Entry* TextCache::line(const std::string& text, int pixelSize, bool bold) {
    const Key key{text, pixelSize, bold};
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TTF_Font* f = font(pixelSize, bold);
        if (f == nullptr) return nullptr;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) return nullptr;
        Entry e;
        e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        e.width = surface->w;
        e.height = surface->h;
        SDL_FreeSurface(surface);
        if (e.texture == nullptr) return nullptr;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        it = lines_.emplace(key, e).first;
    }
    // Stamped on hits as well as on creation, so a line that is drawn every frame is never
    // dropped.
    it->second.lastUsed = frame_;
    return &it->second;
}

// Measures the string as a single line, without splitting or wrapping it. The font is sized in
// output pixels and the result divided by the scale again: at scale 1.5, size 20 is measured at 30
// pixels, and 300 output pixels come back as 200.
float TextCache::lineWidth(const Painter& painter, const std::string& text, float size, bool bold) {
    if (!ready_ || text.empty()) return 0.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * painter.letterbox().scale)));
    TTF_Font* f = font(pixelSize, bold);
    int w = 0, h = 0;
    if (f == nullptr || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w) / painter.letterbox().scale;
}

Vec2 TextCache::measure(const Painter& painter, const std::string& text, float width, float size, bool bold) {
    if (!ready_ || text.empty() || size <= 0) return {};
    const Letterbox& box = painter.letterbox();
    // Rounding can give 0 for a tiny text, and the lower bound keeps the font at 1 pixel or more.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * box.scale)));
    TTF_Font* f = font(pixelSize, bold);
    if (f == nullptr) return {};
    // The same output width as draw's rect, so that the lines break where they are drawn.
    const float left = box.toOutput(Vec2{0.0f, 0.0f}).x;
    const float right = box.toOutput(Vec2{width, 0.0f}).x;
    const std::vector<std::string>& lines =
        wrapped(f, text, pixelSize, bold, static_cast<int>(std::floor(right - left)));
    int widest = 0;
    for (const std::string& l : lines) {
        int w = 0, h = 0;
        // Blank lines add nothing to the width but still count in the height below.
        if (!l.empty() && TTF_SizeUTF8(f, l.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    // Each line below the first moves down by the line skip; the last takes the font's height.
    const float height = static_cast<float>(TTF_FontLineSkip(f)) * static_cast<float>(lines.size() - 1) +
                         static_cast<float>(TTF_FontHeight(f));
    return {static_cast<float>(widest) / box.scale, height / box.scale};
}

const std::vector<std::string>& TextCache::wrapped(TTF_Font* f, const std::string& text, int pixelSize,
                                                   bool bold, int maxWidth) {
    // The pixel width is part of the key, so resizing the window or the rect makes a new entry,
    // and the old one ages out. The map keeps its nodes in place, so the returned reference holds
    // until endFrame erases the entry.
    auto [it, made] = wraps_.try_emplace({text, pixelSize, bold, maxWidth});
    if (made) it->second.lines = wrapLines(f, splitLines(text), maxWidth);
    it->second.lastUsed = frame_;
    return it->second.lines;
}

void TextCache::draw(Painter& painter, const std::string& text, const Rect& rect, float size, Color color,
                     Align align, bool bold) {
    if (!ready_ || text.empty() || color.a == 0 || size <= 0) return;
    const Letterbox& box = painter.letterbox();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * box.scale)));
    TTF_Font* f = font(pixelSize, bold);
    if (f == nullptr) return;
    const float lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    const Vec2 topLeft = box.toOutput({rect.x, rect.y});
    const Vec2 bottomRight = box.toOutput({rect.x + rect.w, rect.y + rect.h});
    // Texts wider than their rect wrap at spaces.
    const std::vector<std::string>& lines =
        wrapped(f, text, pixelSize, bold, static_cast<int>(std::floor(bottomRight.x - topLeft.x)));
    // Centres the block of lines on the middle of the rect, rounded to a whole pixel. With edges
    // at 100 and 160 and two lines of 24, it starts at 130 - 24 = 106. A block taller than the
    // rect sticks out equally above and below.
    float y = std::floor((topLeft.y + bottomRight.y) * 0.5f -
                         lineHeight * static_cast<float>(lines.size()) * 0.5f + 0.5f);
    for (const std::string& text1 : lines) {
        // A blank line has nothing to render, but y still moves down past it.
        if (!text1.empty()) {
            if (Entry* e = line(text1, pixelSize, bold)) {
                float x = topLeft.x;
                if (align == Align::Center)
                    x = (topLeft.x + bottomRight.x - static_cast<float>(e->width)) * 0.5f;
                if (align == Align::Right) x = bottomRight.x - static_cast<float>(e->width);
                // Whole output pixels: glyphs drawn 1:1 stay sharp.
                const SDL_Rect dst{static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y)),
                                   e->width, e->height};
                // The texture is shared by all colours, so tint and alpha are set again before
                // each copy; otherwise the last user's colour would remain.
                SDL_SetTextureColorMod(e->texture, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(e->texture, color.a);
                SDL_RenderCopy(painter.sdl(), e->texture, nullptr, &dst);
                painter.touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
            }
        }
        y += lineHeight;
    }
}

void TextCache::endFrame() {
    ++frame_;
    // The counter has already moved on, so something used in the frame just ended has an age of 1.
    // An entry last used at frame 10 goes when the counter reaches 251.
    std::erase_if(wraps_, [&](const auto& kept) { return frame_ - kept.second.lastUsed > kKeepFrames; });
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, so the iterator is only advanced by hand when nothing
            // was removed.
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hr::device
