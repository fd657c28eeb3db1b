#pragma once
// A UI text element.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Text : public Component {
  public:
    /// Sets the text shown (the garages show the balance and prices this way).
    void setText(std::string text);
    const std::string& text() const { return text_; }

    std::string text_;
    float size = 28.0f;  ///< canvas pixels
    Color color{255, 255, 255, 255};
    std::string align = "center";  ///< left, center, right
    bool bold = false;

    std::string validate() const override;
};

}  // namespace hr
