#include "tvwin/TvtMarkup.h"

#include <array>
#include <utility>

namespace Tarvex::TvWin
{
namespace
{
constexpr std::array<std::pair<const char*, unsigned>, 10> kColours{{{"black", 0x000000},
                                                                     {"red", 0xC00000},
                                                                     {"green", 0x008000},
                                                                     {"blue", 0x0000C0},
                                                                     {"silver", 0xA0A0A0},
                                                                     {"grey", 0x808080},
                                                                     {"gray", 0x808080},
                                                                     {"orange", 0xE07000},
                                                                     {"purple", 0x800080},
                                                                     {"maroon", 0x800000}}};

bool IsColour(const std::string& name)
{
    for (const auto& [known, rgb] : kColours)
    {
        if (name == known)
        {
            return true;
        }
    }
    return false;
}
} // namespace

unsigned MarkupColour(const std::string& name)
{
    for (const auto& [known, rgb] : kColours)
    {
        if (name == known)
        {
            return rgb;
        }
    }
    return 0;
}

std::vector<SMarkupLine> ParseMarkup(const std::string& markup)
{
    std::vector<SMarkupLine> lines(1);
    SMarkupCell style; // the style that the next text takes
    auto current = [&]() -> SMarkupCell&
    {
        auto& cells = lines.back().cells;
        if (cells.empty())
        {
            cells.push_back(style);
        }
        return cells.back();
    };
    auto restyle = [&]()
    {
        // Text already written keeps its style; new text after a tag starts a new run only
        // when the cell is still empty, so a cell carries the style of its first text.
        auto& cells = lines.back().cells;
        if (!cells.empty() && cells.back().text.empty())
        {
            cells.back().colour = style.colour;
            cells.back().bold = style.bold;
        }
    };
    for (std::size_t i = 0; i < markup.size(); ++i)
    {
        const char c = markup[i];
        if (c == '<')
        {
            const std::size_t end = markup.find('>', i);
            if (end == std::string::npos)
            {
                current().text += markup.substr(i);
                break;
            }
            const std::string tag = markup.substr(i + 1, end - i - 1);
            i = end;
            if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '3')
            {
                lines.back().heading = tag[1] - '0';
            }
            else if (tag == "b")
            {
                style.bold = true;
            }
            else if (tag == "/b")
            {
                style.bold = false;
            }
            else if (tag == "/colors")
            {
                style.colour.clear();
            }
            else if (tag == "br" || tag == "br/")
            {
                lines.emplace_back();
            }
            else if (IsColour(tag))
            {
                style.colour = tag;
            }
            restyle();
            continue;
        }
        if (c == '\n')
        {
            lines.emplace_back();
            continue;
        }
        if (c == '\r')
        {
            continue;
        }
        if (c == '\t')
        {
            current();
            lines.back().cells.push_back(style);
            continue;
        }
        current().text += c;
    }
    if (lines.back().cells.empty() && lines.back().heading == 0 && lines.size() > 1)
    {
        lines.pop_back();
    }
    return lines;
}

} // namespace Tarvex::TvWin
