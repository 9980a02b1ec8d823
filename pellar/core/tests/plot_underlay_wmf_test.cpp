/*
 * Tests two picture formats: reading an uncompressed bitmap as an underlay and writing a drawing
 * as a Windows metafile. The bitmap test builds small files byte by byte, then cuts them short or
 * overwrites single header fields, and ParseUnderlayBitmap has to refuse the damaged ones. The
 * metafile test draws with CWmfWriter, walks the resulting bytes record by record, and then has
 * the external program wmf2svg read the saved file, so it needs that program installed.
 */
#include "pellar/core/plot/UnderlayBitmap.h"
#include "pellar/core/wmf/WmfWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace Tarvex;

namespace
{
// Writes v low byte first, whatever the byte order of the machine; b must already hold the four
// bytes from at onwards.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A bottom-up bitmap of `bits` per pixel, 3 x 2 pixels, left column black, the rest white.
std::vector<std::uint8_t> Bitmap(int bits)
{
    const int w = 3, h = 2;
    // A palette of four bytes per colour exists up to 8 bits: 8 bytes for 1 bit, 1024 for 8. Rows
    // are padded to a multiple of four bytes, so three pixels of 24 bits fill 9 bytes and take 12.
    const std::size_t palette = bits <= 8 ? 4u << bits : 0;
    const std::size_t stride = ((w * bits + 31) / 32) * 4;
    const std::size_t offset = 14 + 40 + palette;
    std::vector<std::uint8_t> b(offset + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, w);
    Put32(b, 22, h);
    b[26] = 1;
    b[28] = static_cast<std::uint8_t>(bits);
    if (bits <= 8)
        for (int k = 0; k < 3; ++k)
            b[14 + 40 + 4 + k] = 0xFF; // entry 1 white, entry 0 black
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
        {
            std::uint8_t* row = b.data() + offset + y * stride;
            if (bits == 24)
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 0xFF;
            else if (bits == 8)
                row[x] = 1;
            else if (bits == 1)
                row[0] |= static_cast<std::uint8_t>(0x80 >> x);
        }
    return b;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

TEST(UnderlayBitmap, ReadsUncompressedBitmapsAndRefusesLyingOnes)
{
    for (int bits : {1, 8, 24})
    {
        const auto bmp = Plot::ParseUnderlayBitmap(Bitmap(bits));
        ASSERT_TRUE(bmp) << bits;
        const Draw::SImage image = bmp->ToImage();
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 2);
        EXPECT_EQ(image.rgb[0], 0) << bits;   // left column black
        EXPECT_EQ(image.rgb[3], 255) << bits; // the rest white
        // At three bytes per pixel, index 15 is the start of the sixth and last pixel.
        EXPECT_EQ(image.rgb[15], 255) << bits;
    }
    // A file cut short anywhere is refused.
    const auto good = Bitmap(24);
    // The longest prefix lacks just one padding byte of the final row, and even that is refused.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(Plot::ParseUnderlayBitmap({good.begin(), good.begin() + n})) << n;

    struct
    {
        std::size_t at;
        // Offset 10 says where the pixels start, 14 is the header size, 18 the width, 22 the
        // height and 30 the compression. 0x80000000 is the height whose sign can't be flipped in
        // 32 bits, and 1000000 rows claim far more data than the file holds.
        std::uint32_t value;
    } lies[] = {{10, 0xFFFFFFF0u}, {10, 4},       {18, 0x7FFFFFFFu}, {22, 0x80000000u},
                {18, 0},           {30, 1},       {14, 0x7FFFFFFFu}, {22, 1000000}};
    for (const auto& lie : lies)
    {
        auto b = good;
        Put32(b, lie.at, lie.value);
        EXPECT_FALSE(Plot::ParseUnderlayBitmap(b)) << lie.at << " " << lie.value;
    }
    // The image size field may be 0 or wrong: the size comes from width, height and bits.
    auto zeroSize = good;
    Put32(zeroSize, 34, 0);
    EXPECT_TRUE(Plot::ParseUnderlayBitmap(zeroSize));
    EXPECT_FALSE(Plot::ReadUnderlayBitmap("/nonexistent/plan.bmp"));
}

TEST(WmfWriter, WritesAPlaceableMetafileThatLibwmfReadsBack)
{
    // The window runs from x -100 to 900 and from y 500 down to -100, as y grows upwards.
    Wmf::CWmfWriter wmf({-100, 500}, 1000, 600);
    wmf.SetPen({0x0000FF, 1, Draw::EPenStyle::Solid, {}});
    wmf.SetBrush({0xFFFFFF, true});
    wmf.SetFont({"Arial", 90, 0});
    wmf.SetTextColour(0);
    wmf.SetTextAlign(Draw::kAlignTop | Draw::kAlignCentre);
    wmf.Rectangle({0, 400, 800, -50});
    wmf.Line({0, 0}, {800, 0});
    wmf.SetPen({0, 5, Draw::EPenStyle::User, {45, 15}});
    wmf.Polygon({{0, 0}, {100, 100}, {200, 0}});
    wmf.Ellipse({300, 300, 400, 200});
    wmf.Text({400, -10}, "Scale x 1:2000");
    wmf.SetFont({"Arial", 90, -900});
    wmf.Text({-50, 200}, "Northing");
    Draw::SImage image{2, 2, std::vector<std::uint8_t>(12, 128)};
    wmf.StretchImageAnd({100, 300, 300, 100}, image);
    const auto bytes = wmf.Bytes();

    // Placeable header: key, bounding box, 254 units per inch, checksum over the first words.
    ASSERT_GE(bytes.size(), 40u);
    const auto u16 = [&bytes](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    EXPECT_EQ(u16(0) | (u16(2) << 16), 0x9AC6CDD7);
    EXPECT_EQ(u16(10), 1000);
    EXPECT_EQ(u16(12), 600);
    EXPECT_EQ(u16(14), 254);
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= u16(2 * i);
    EXPECT_EQ(u16(20), sum);
    // The records, walked by their sizes, end exactly at the end record.
    std::map<int, int> counts;
    // The placeable header takes 22 bytes and the metafile header 18, so the first record starts
    // at 40.
    std::size_t at = 22 + 18;
    while (at + 6 <= bytes.size())
    {
        const std::size_t words = u16(at) | (u16(at + 2) << 16);
        ++counts[u16(at + 4)];
        // A size counts the record's own three header words; a size of zero would keep the walk on
        // the spot for ever.
        ASSERT_GE(words, 3u);
        at += 2 * words;
        if (u16(at - 2 * words + 4) == 0)
            break;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(counts[0x0521], 2); // texts
    EXPECT_EQ(counts[0x041B], 1); // rectangle
    EXPECT_EQ(counts[0x0418], 1); // ellipse
    EXPECT_EQ(counts[0x0324], 1); // polygon
    EXPECT_EQ(counts[0x0F43], 1); // picture
    EXPECT_EQ(counts[0x02FA], 2); // pens
    EXPECT_EQ(counts[0x01F0], 2); // the replaced pen and font deleted

    // The process id keeps test runs side by side out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("plot-wmf-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "plot.wmf";
    ASSERT_TRUE(wmf.Save(file));
    // libwmf draws text only with the standard PostScript faces at hand; the system's sans face
    // serves under their file names.
    const fs::path fonts = dir / "fonts";
    fs::create_directories(fonts);
    for (const char* face : {"NimbusSans-Regular", "NimbusSans-Italic", "NimbusSans-Bold", "NimbusSans-BoldItalic",
                             "NimbusRoman-Regular", "NimbusMonoPS-Regular", "StandardSymbolsPS"})
        fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts / (std::string(face) + ".t1"));
    const fs::path svg = dir / "plot.svg";
    const std::string command = "wmf2svg --wmf-fontdir='" + fonts.string() + "' -o '" + svg.string() + "' '" +
                                file.string() + "' 2>/dev/null";
    // A missing program also gives a non-zero result, so the test then fails rather than skips.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = ReadAll(svg);
    EXPECT_NE(text.find("Scale x 1:2000"), std::string::npos);
    EXPECT_NE(text.find("Northing"), std::string::npos);
    EXPECT_NE(text.find("<ellipse"), std::string::npos);
    EXPECT_NE(text.find("<polygon"), std::string::npos);
    // The height follows from the width: 768 x 600 / 1000 = 460.8, cut to 460, so x and y keep the
    // same scale.
    EXPECT_NE(text.find("<svg width=\"768\" height=\"460\""), std::string::npos); // 1000 x 600 at 254 units per inch
    fs::remove_all(dir);
}
