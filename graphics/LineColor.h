#pragma once

#include <cstdint>

namespace orlek {

// The colour of a line or of the pen. The toolkit adapters turn it into
// the toolkit's colour word (red in the lowest byte).
struct LineColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    constexpr LineColor() = default;
    constexpr LineColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
        : red(r), green(g), blue(b) {}

    constexpr void set(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        red = r;
        green = g;
        blue = b;
    }

    friend constexpr bool operator==(const LineColor&, const LineColor&) = default;
};

// The fixed colours of the drawing code.
namespace colors {
inline constexpr LineColor white{255, 255, 255};
inline constexpr LineColor black{0, 0, 0};
inline constexpr LineColor red{255, 0, 0};
inline constexpr LineColor grey{127, 127, 127};
}  // namespace colors

}  // namespace orlek
