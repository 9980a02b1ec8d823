// The chart image files: BMP bytes, the JPEG's depth and quality, the metafile as libwmf reads
// it, and a damage-interaction chart of an analysed sample model in each format (kept as PNG
// pictures under <build>/screenshots).

#include "TestPaths.h"
#include "groundel/testsupport/AnalysedStationBox.h"
#include "groundel/core/charts/ResultsChart.h"
#include "groundel/gui/export/ChartImageTarget.h"
#include "tvwin/ImageFiles.h"
#include "pellar/core/wmf/WmfWriter.h"
#include "tvutil/tests/SpecialFiles.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("chart-images-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t U16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

} // namespace

TEST(ChartImageFiles, BitmapFilesTakeTheDisplaysBitsPerPixelWithTheirHeaderFields)
{
    // An ordinary display (24-bit colour, as the test display has) gives 32-bit files.
    EXPECT_EQ(Tarvex::TvWin::DisplayBitsPerPixel(), 32);
    EXPECT_EQ(Tarvex::TvWin::BitsPerPixelOfDepth(32), 32);
    EXPECT_EQ(Tarvex::TvWin::BitsPerPixelOfDepth(16), 16);
    EXPECT_EQ(Tarvex::TvWin::BitsPerPixelOfDepth(15), 16);

    const fs::path dir = Scratch("bmp");
    struct SCase
    {
        int width, height, bits;
    };
    for (const SCase c : {SCase{3, 2, 32}, SCase{1000, 500, 32}, SCase{3, 2, 24}, SCase{1000, 500, 24}, SCase{3, 2, 16}})
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.bits));
        wxImage image(c.width, c.height);
        image.SetRGB(wxRect(0, 0, c.width, c.height), 255, 255, 255);
        image.SetRGB(0, 0, 10, 20, 30);               // top left
        image.SetRGB(c.width - 1, c.height - 1, 200, 100, 48); // bottom right
        const wxBitmap bitmap(image, 24);
        const fs::path file = dir / "picture.bmp";
        std::ofstream(file) << "an older file";
        ASSERT_TRUE(Tarvex::TvWin::WriteBitmapFile(bitmap, file, c.bits));
        const std::string b = Bytes(file);
        const std::uint32_t row = static_cast<std::uint32_t>((c.width * c.bits + 31) / 32 * 4);
        const std::uint32_t imageSize = row * static_cast<std::uint32_t>(c.height);
        // No colour table above 8 bits per pixel: the pixels start at 54.
        ASSERT_EQ(b.size(), 54 + imageSize);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(U32(b, 2), 54 + imageSize);
        EXPECT_EQ(U32(b, 6), 0u);
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(U32(b, 22), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(U16(b, 26), 1);
        EXPECT_EQ(U16(b, 28), c.bits);
        EXPECT_EQ(U32(b, 30), 0u);
        EXPECT_EQ(U32(b, 34), imageSize);
        EXPECT_EQ(U32(b, 38), 0u); // resolution
        EXPECT_EQ(U32(b, 42), 0u);
        EXPECT_EQ(U32(b, 46), 0u); // colours used and important
        EXPECT_EQ(U32(b, 50), 0u);
        // Rows bottom-up, blue-green-red: the first pixel stored is the bottom left one, the top
        // row comes last.
        const std::size_t top = 54 + row * static_cast<std::size_t>(c.height - 1);
        const std::size_t bottomRight = 54 + static_cast<std::size_t>(c.width - 1) * (c.bits / 8);
        if (c.bits == 16)
        {
            EXPECT_EQ(U16(b, top), (10 >> 3) << 10 | (20 >> 3) << 5 | (30 >> 3));
            EXPECT_EQ(U16(b, bottomRight), (200 >> 3) << 10 | (100 >> 3) << 5 | (48 >> 3));
        }
        else
        {
            EXPECT_EQ(static_cast<std::uint8_t>(b[top]), 30);
            EXPECT_EQ(static_cast<std::uint8_t>(b[top + 2]), 10);
            EXPECT_EQ(static_cast<std::uint8_t>(b[bottomRight]), 48);
            EXPECT_EQ(static_cast<std::uint8_t>(b[bottomRight + 2]), 200);
        }
        // Other programs read it back as it was drawn.
        wxImage back(wxString(file.string()), wxBITMAP_TYPE_BMP);
        ASSERT_TRUE(back.IsOk());
        EXPECT_EQ(back.GetRed(0, 0), c.bits == 16 ? (10 >> 3) * 255 / 31 : 10) << "top left";
        EXPECT_FALSE(fs::exists(dir / "picture.bmp.part"));
    }
    EXPECT_FALSE(Tarvex::TvWin::WriteBitmapFile(wxBitmap(4, 4, 24), dir / "missing" / "folder" / "x.bmp", 32));
    EXPECT_FALSE(Tarvex::TvWin::WriteBitmapFile(wxBitmap(4, 4, 24), dir / "x.bmp", 8)); // no palette depth
    EXPECT_FALSE(fs::exists(dir / "x.bmp"));
    fs::remove_all(dir);
}

TEST(ChartImageFiles, JpegIs24BitAtQuality85)
{
    const fs::path dir = Scratch("jpg");
    wxImage image(64, 32);
    image.SetRGB(wxRect(0, 0, 64, 32), 0, 120, 255);
    const fs::path file = dir / "picture.jpg";
    ASSERT_TRUE(MfcUtil::SaveBitmapToJPegFile(file, wxBitmap(image, 24), 24, 85));
    const std::string b = Bytes(file);
    ASSERT_GT(b.size(), 4u);
    EXPECT_EQ(static_cast<std::uint8_t>(b[0]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(b[1]), 0xD8);
    // The first quantisation table (luminance): 16 scaled to quality 85 is 5.
    const std::size_t dqt = b.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    EXPECT_EQ(static_cast<std::uint8_t>(b[dqt + 4]) & 0x0F, 0);
    EXPECT_EQ(static_cast<std::uint8_t>(b[dqt + 5]), 5);
    // Baseline frame of three 8-bit components: 24 bits per pixel.
    const std::size_t sof = b.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    EXPECT_EQ(static_cast<std::uint8_t>(b[sof + 4]), 8);
    EXPECT_EQ(static_cast<std::uint8_t>(b[sof + 9]), 3);
    EXPECT_FALSE(MfcUtil::SaveBitmapToJPegFile(file, wxBitmap(image, 24), 8, 85));
    fs::remove_all(dir);
}

TEST(ChartImageFiles, DamageInteractionChartInEveryFormat)
{
    static ExportTest::CAnalysedStationBox model;
    ASSERT_TRUE(model.solved);
    const fs::path shots = GROUNDEL_SCREENSHOT_DIR;
    fs::create_directories(shots);
    const fs::path dir = Scratch("chart");
    std::unique_ptr<Groundel::Charts::CResultsChart> chart = Groundel::Charts::CreateChart(108);
    ASSERT_NE(chart, nullptr);
    chart->SetDoc(&model);
    chart->SetUpChart({1, 0, -1, 0, -1, false, 0, true});
    const char* names[] = {"jpg", "bmp", "wmf"};
    for (int kind = 0; kind < 3; ++kind)
    {
        ChartImageTarget target;
        ASSERT_TRUE(target.Initialise(kind, 1000, 500));
        // Twice over one path: the second replaces the first whole.
        for (int pass = 0; pass < 2; ++pass)
        {
            target.Draw(*chart);
            ASSERT_TRUE(target.WriteImage(dir / "chart-108"));
        }
        target.Release();
        const fs::path file = dir / (std::string("chart-108.") + names[kind]);
        ASSERT_TRUE(fs::is_regular_file(file));
        const fs::path png = shots / (std::string("chart-108-") + names[kind] + ".png");
        if (kind < 2)
        {
            wxImage image(wxString(file.string()));
            ASSERT_TRUE(image.IsOk());
            EXPECT_EQ(image.GetSize(), wxSize(1000, 500));
            if (kind == 1)
            {
                EXPECT_EQ(U16(Bytes(file), 28), 32); // the display's bits per pixel
            }
            EXPECT_FALSE(image.HasAlpha()); // the unused fourth byte of a 32-bit pixel is no transparency
            // Not a blank picture: the curves and texts are there.
            std::size_t dark = 0;
            for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
                dark += image.GetData()[3 * i] < 128 ? 1 : 0;
            EXPECT_GT(dark, 1000u);
            ASSERT_TRUE(image.SaveFile(wxString(png.string()), wxBITMAP_TYPE_PNG));
            continue;
        }
        fs::copy_file(file, shots / "chart-108.wmf", fs::copy_options::overwrite_existing);
        // libwmf reads the metafile back: as a picture, and as SVG with the chart's texts.
        const std::string bytes = Bytes(file);
        EXPECT_EQ(U32(bytes, 0), 0x9AC6CDD7u);
        EXPECT_EQ(U16(bytes, 10), 1000);
        EXPECT_EQ(U16(bytes, 12), 500);
        const fs::path fonts = dir / "fonts";
        fs::create_directories(fonts);
        for (const char* face : {"NimbusSans-Regular", "NimbusSans-Italic", "NimbusSans-Bold", "NimbusSans-BoldItalic",
                                 "NimbusRoman-Regular", "NimbusMonoPS-Regular", "StandardSymbolsPS"})
            fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts / (std::string(face) + ".t1"));
        const fs::path svg = dir / "chart.svg";
        const std::string toSvg = "wmf2svg --wmf-fontdir='" + fonts.string() + "' -o '" + svg.string() + "' '" +
                                  file.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(toSvg.c_str()), 0);
        const std::string text = Bytes(svg);
        EXPECT_NE(text.find("Specific Building"), std::string::npos);
        EXPECT_NE(text.find("<polyline"), std::string::npos);
        // The reader maps the picture as the bitmap has it: the plot's frame ends about 70 per
        // cent across (a metafile that set its own map mode was drawn squeezed to a third).
        double rightmost = 0.0;
        for (std::size_t at = text.find("<line x1=\""); at != std::string::npos; at = text.find("<line x1=\"", at + 1))
            rightmost = std::max(rightmost, std::strtod(text.c_str() + at + 10, nullptr));
        const std::size_t width = text.find("<svg width=\"");
        ASSERT_NE(width, std::string::npos);
        EXPECT_GT(rightmost / std::strtod(text.c_str() + width + 12, nullptr), 0.55);
        const std::string toPng = "wmf2gd -t png --wmf-fontdir='" + fonts.string() + "' -o '" + png.string() + "' '" +
                                  file.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(toPng.c_str()), 0);
    }
    fs::remove_all(dir);
}

// A chart image replaces only a regular file: a pipe, a socket, a folder or a link to a pipe of
// the image's name is left as it was, in every format, and a free name is written.
TEST(ChartImageFiles, NoFormatReplacesWhatIsNoRegularFile)
{
    const fs::path dir = Scratch("special");
    const char* names[] = {"jpg", "bmp", "wmf"};
    // A picture of the format, written to the path without its extension as the export does;
    // a metafile is written by the writer itself, which a chart would draw on.
    const auto write = [](int kind, const fs::path& stem)
    {
        if (kind == 2)
        {
            return Tarvex::Wmf::CWmfWriter(Tarvex::Draw::SPoint{0, 0}, 100, 50)
                .Save(Groundel::Export::WithImageExtension(stem, kind));
        }
        ChartImageTarget target;
        const bool written = target.Initialise(kind, 100, 50) && target.WriteImage(stem);
        target.Release();
        return written;
    };
    for (int kind = 0; kind < 3; ++kind)
    {
        const fs::path own = dir / names[kind];
        fs::create_directories(own);
        TvUtilTest::CSpecialFiles special(own, std::string(".") + names[kind], false);
        for (const auto& file : special.Files())
        {
            const fs::file_type before = fs::symlink_status(file.path).type();
            fs::path stem = file.path;
            stem.replace_extension();
            EXPECT_FALSE(TvUtilTest::WithinSeconds(10, file.name, [&] { return write(kind, stem); }))
                << names[kind] << ", " << file.name;
            EXPECT_EQ(fs::symlink_status(file.path).type(), before) << names[kind] << ", " << file.name;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 4) << "nothing beside them";
        EXPECT_TRUE(write(kind, own / "free")) << names[kind];
        EXPECT_TRUE(fs::is_regular_file(own / (std::string("free.") + names[kind]))) << names[kind];
    }
    fs::remove_all(dir);
}

TEST(ChartImageFiles, NoSurfaceForAnUnknownKindOrSize)
{
    ChartImageTarget target;
    EXPECT_FALSE(target.Initialise(3, 1000, 500));
    EXPECT_FALSE(target.Initialise(0, 0, 500));
    EXPECT_FALSE(target.WriteImage(fs::temp_directory_path() / "never"));
}
