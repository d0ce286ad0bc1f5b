/*
 * Checks that pictures are rendered within their size limits and that exports refuse targets that
 * are not regular files. Rendered PNG bytes are examined independently of the code under test:
 * pngSize() reads the dimensions from the header, and showsColour() decodes the image through
 * cairo to find the painted line. The dimensions in the file, those reported in PictureSize and
 * the notice to the user must all agree. The export test counts calls of the paint callback to
 * show that a refusal comes before any drawing.
 */
#include "picture/Picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cairo.h>

#include <filesystem>

#include "graphics/Painter.h"

namespace orlek {
namespace {

namespace fs = std::filesystem;

// A PNG's width and height, from its header.
std::pair<std::int64_t, std::int64_t> pngSize(const std::string& bytes) {
    // Reads four bytes, highest first: 0, 0, 2, 128 give 2 * 256 + 128 = 640. The cast to unsigned
    // char keeps bytes from 128 up from turning negative and spoiling the sum.
    const auto word = [&](std::size_t at) {
        std::int64_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    EXPECT_GE(bytes.size(), 24u);
    // Eight bytes of signature and eight of chunk length and type come before the width at 16 and
    // the height at 20, so 24 bytes are needed.
    return {word(16), word(20)};
}

// Whether a PNG shows any pixel of the given colour.
bool showsColour(const std::string& bytes, std::uint32_t rgb) {
    std::string_view rest = bytes;
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            // Each call takes its bytes from the front of `rest`, so the view itself remembers the
            // position. A request beyond the end is an error, and a truncated PNG then counts as
            // not showing the colour.
            auto& left = *static_cast<std::string_view*>(closure);
            if (left.size() < length) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(left.data(), length, data);
            left.remove_prefix(length);
            return CAIRO_STATUS_SUCCESS;
        },
        &rest);
    bool found = false;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(image);
        const int height = cairo_image_surface_get_height(image);
        const int stride = cairo_image_surface_get_stride(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        for (int y = 0; y < height && !found; ++y) {
            // Rows are found through the stride, which may be larger than four bytes times the
            // width.
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride);
            // The mask drops the top byte, which holds alpha or nothing. The match is exact, so
            // pixels blended at the edge of a line do not count.
            for (int x = 0; x < width && !found; ++x) found = (row[x] & 0xFFFFFF) == rgb;
        }
    }
    // cairo returns a surface object even on failure, so it is released on both ways.
    cairo_surface_destroy(image);
    return found;
}

// Draws a single diagonal in the pure blue that the test looks for, from 10 units inside one
// corner to 10 units inside the opposite one.
void drawCross(Painter& painter, int width, int height) {
    painter.setForeground(LineColor(0, 0, 255));
    painter.setLineWidth(3);
    painter.drawLine({10, 10}, {width - 10, height - 10});
}

// A PNG larger than the limits is scaled down to fit them, and says so; one
// within them is drawn pixel for pixel.
TEST(Picture, APngStaysWithinItsPixelLimits) {
    // Sides scale by one factor and are rounded down: 20000 by 100 shrinks by 16384 / 20000 =
    // 0.8192, and 81.92 becomes 81. For 9000 by 9000 both sides are within bounds and the pixel
    // count is what forces the scaling, so no exact size is given.
    const struct {
        int width;
        int height;
        std::int64_t pngWidth;  // 0: any within the limits
        std::int64_t pngHeight;
    } cases[] = {
        {640, 480, 640, 480},    {16384, 200, 16384, 200}, {20000, 100, 16384, 81},
        {100, 32767, 50, 16384}, {9000, 9000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
        std::string bytes;
        std::string error;
        PictureSize size;
        ASSERT_TRUE(renderPicture(
            PictureFormat::png, c.width, c.height,
            [&](Painter& painter) { drawCross(painter, c.width, c.height); }, bytes, error, &size))
            << error;
        const auto [width, height] = pngSize(bytes);
        EXPECT_EQ(width, size.width);
        EXPECT_EQ(height, size.height);
        EXPECT_LE(width, maxRasterSide);
        EXPECT_LE(height, maxRasterSide);
        EXPECT_LE(width * height, maxRasterPixels);
        if (c.pngWidth != 0) {
            EXPECT_EQ(width, c.pngWidth);
            EXPECT_EQ(height, c.pngHeight);
        } else {
            EXPECT_GE(width * height, maxRasterPixels * 99 / 100);  // no smaller than it must
        }
        EXPECT_TRUE(showsColour(bytes, 0x0000FF)) << "the drawing is not in the picture";
        const bool scaled = width != c.width || height != c.height;
        // The reported scale is below 1 exactly when the size changed; an unscaled picture must
        // neither claim a reduction nor carry a notice.
        EXPECT_EQ(size.scale < 1.0, scaled);
        const std::string notice = scaledNotice(size);
        EXPECT_EQ(notice.empty(), !scaled);
        if (scaled) {
            // rfind with position 0 can match only at the very start, which makes this a test for
            // a prefix.
            EXPECT_EQ(notice.rfind("scaled down to " + std::to_string(width) + " by " +
                                       std::to_string(height) + " pixels (",
                                   0),
                      0u)
                << notice;
        }
    }
}

// An export to something that is not a regular file is refused before the
// drawing is painted, and the thing stays what it was.
TEST(Picture, AnExportToASpecialFileIsRefusedBeforePainting) {
    std::string pattern = (fs::temp_directory_path() / "orlek-picture.XXXXXX").string();
    // mkdtemp writes the final name into the string in place, so `folder` is taken from it only
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0644), 0);
    // The expected error names the character device, so the check has to look at what the link
    // points to and not at the link.
    fs::create_symlink("/dev/null", folder / "null.pdf");
    fs::create_directory(folder / "taken.svg");
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"pipe.png", "not a regular file (a FIFO)"},
        {"null.pdf", "not a regular file (a character device)"},
        {"taken.svg", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int painted = 0;
        std::string error;
        // Nobody reads from the FIFO. An ordinary open for writing would wait forever, so the
        // refusal must come without one.
        EXPECT_FALSE(exportPicture((folder / c.name).string(), 100, 100,
                                   [&](Painter&) { ++painted; }, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(painted, 0);
    }
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.png"));
    // A link replaced by a finished picture would fail here, even if the export had reported an
    // error.
    EXPECT_TRUE(fs::is_symlink(folder / "null.pdf"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace orlek
