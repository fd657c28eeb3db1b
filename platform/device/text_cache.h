#pragma once
// Text drawing with SDL2_ttf and DejaVu Sans (shipped in fonts/). Glyphs are rendered at the size they take
// in output pixels (canvas size times the letterbox scale), so text is sharp in every window; each line is
// rendered once in white, kept as a texture and tinted when drawn. Lines that have not been drawn for a few
// seconds are dropped.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace hr::device {

class Painter;

enum class Align { Left, Center, Right };

class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// False when the font files could not be opened (text is then not drawn).
    bool ready() const { return ready_; }

    /// Draws `text` inside `rect` (lines split at '\n' and wrapped at spaces where wider than
    /// the rect), centred vertically and aligned
    /// horizontally; `size` is the font size in canvas pixels.
    void draw(Painter& painter, const std::string& text, const Rect& rect, float size, Color color,
              Align align, bool bold);

    /// The room `text` takes when drawn in a rect `width` canvas pixels wide, in canvas
    /// pixels: its widest line after wrapping as draw wraps, and the height of all its lines.
    /// A word wider than the rect stays whole, so the width can exceed `width`.
    Vec2 measure(const Painter& painter, const std::string& text, float width, float size, bool bold);
    /// Width of one line in canvas pixels at `size`, as draw would lay it out.
    float lineWidth(const Painter& painter, const std::string& line, float size, bool bold);

    /// Ends a frame: forgets lines unused for a while.
    void endFrame();

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;   ///< output pixels
        int height = 0;  ///< output pixels
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool>;
    TTF_Font* font(int pixelSize, bool bold);
    Entry* line(const std::string& text, int pixelSize, bool bold);
    /// The text's lines broken to `maxWidth` output pixels in font `f` (of `pixelSize` and
    /// `bold`), kept while they are asked for: a text is measured once, not every frame.
    const std::vector<std::string>& wrapped(TTF_Font* f, const std::string& text, int pixelSize, bool bold,
                                            int maxWidth);
    struct Wrap {
        std::vector<std::string> lines;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, bool, int>, Wrap> wraps_;

    SDL_Renderer* renderer_;
    std::string regularFile_;
    std::string boldFile_;
    bool ready_ = false;
    bool ttfStarted_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry> lines_;
    std::uint64_t frame_ = 0;
};

}  // namespace hr::device
