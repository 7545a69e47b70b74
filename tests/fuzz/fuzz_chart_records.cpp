// Arbitrary attribute texts through the chart record decoders (lines, grids, indicator lines,
// markers, dash patterns) and through a whole line, bar and pie chart tree whose records carry
// the text. The first byte picks the decoder and whether a theme is in effect. Decoding errors
// are expected; anything else is a fault.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/control.h"
#include "core/view_models.h"
#include "decode/chart_data.h"
#include "decode/chart_records.h"
#include "fuzz_support.h"

namespace {

using namespace zarn;

ControlPtr record(const std::string& id, const std::string& type, const std::string& name,
                  AttrMap attrs)
{
    auto c = std::make_shared<Control>();
    c->id = id;
    c->type = type;
    c->name = name;
    c->attrs = std::move(attrs);
    return c;
}

// A chart of `type` whose every record carries `text` in the attribute `attr`.
void decodeTree(const ColorScheme* theme, const std::string& type, const std::string& attr,
                std::string_view text)
{
    const std::string value(text);
    const auto attrs = [&](AttrMap base) {
        base[attr] = value;
        return base;
    };
    ControlTreeViewModel leaf{record("l", "p", "", attrs({{"x", "1"}, {"y", "2"}, {"fromy", "0"},
                                                           {"color", "red"}})),
                              {}};
    ControlTreeViewModel middle{record("m", type == "linechart" ? "data" : "r", "", attrs({})), {leaf}};
    const char* groupType = type == "linechart" ? "data" : type == "barchart" ? "group" : "section";
    ControlTreeViewModel group{record("g", groupType, "badge", attrs({})),
                               type == "barchart" ? std::vector{middle} : middle.children};
    ControlTreeViewModel axis{record("a", "axis", "b", attrs({})),
                              {{record("al", "l", "l", attrs({{"value", "1"}})), {leaf}}}};
    ControlTreeViewModel chart{record("c", type, "", attrs({})), {axis, group}};
    if (type == "linechart")
        (void)decodeLineChart(theme, chart);
    else if (type == "barchart")
        (void)decodeBarChart(theme, chart);
    else
        (void)decodePieChart(theme, chart);
}

void run(std::uint8_t selector, std::string_view text)
{
    const ColorScheme* theme = (selector & 0x80) ? &fuzz::scheme() : nullptr;
    Control control;
    control.id = "c";
    control.type = "data";
    control.attrs["r"] = std::string(text);
    switch (selector & 0x7) {
    case 0:
        (void)parseFlLine(theme, control, "r");
        break;
    case 1:
        control.attrs["horizontalgridlines"] = std::string(text);
        (void)parseChartGridData(theme, control);
        break;
    case 2:
        (void)parseSelectedFlLine(theme, control, "r");
        (void)parseChartDashPattern(control, "r");
        break;
    case 3:
        if (auto dot = parseChartDotPainter(theme, control, "r"))
            (void)dot->visible();
        (void)parseChartSelectedDotPainter(theme, control, "r");
        break;
    case 4:
        decodeTree(theme, "linechart", (selector & 0x40) ? "point" : "tooltip", text);
        break;
    case 5:
        decodeTree(theme, "barchart", (selector & 0x40) ? "borderradius" : "bggradient", text);
        break;
    case 6:
        decodeTree(theme, "piechart", (selector & 0x40) ? "titlestyle" : "animate", text);
        break;
    case 7:
        (void)parseTooltipDirection(text);
        (void)chartNumberText(parseDouble(text, 0.0));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
