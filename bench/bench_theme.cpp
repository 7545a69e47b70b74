// Theme decoding: a theme object with every component key, fresh (seed colour generation
// included) and on top of a parent theme; and the seed-to-scheme generation alone.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "theme/material_schemes.h"
#include "theme/theme_decoder.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace zarn;

// One value per component key, each with a few typical entries.
Json everyComponentTheme()
{
    // The parse throws on malformed text, so a slip in this literal surfaces as an exception
    // instead of a timing for a smaller theme. Both decoding benchmarks call this before their
    // loops, which gives them identical input and keeps the JSON parse out of their figures.
    return Json::parse(R"({
      "color_scheme_seed": "#6750A4",
      "visual_density": "comfortable",
      "page_transitions": {"windows": "fadeUpwards"},
      "color_scheme": {"primary": "#6750A4", "surface_variant": "#EEEEEE"},
      "text_theme": {"body_large": {"size": 17}},
      "primary_text_theme": {"title_large": {"size": 23, "weight": "bold"}},
      "appbar_theme": {"bgcolor": "primary", "elevation": 2, "center_title": true},
      "badge_theme": {"bgcolor": "error", "small_size": 6},
      "banner_theme": {"bgcolor": "surface", "padding": 8},
      "bottom_app_bar_theme": {"color": "surface", "height": 80, "shape": "circular"},
      "bottom_sheet_theme": {"bgcolor": "surface", "show_drag_handle": true},
      "button_theme": {"button_color": "primary", "height": 40},
      "card_theme": {"color": "surface", "elevation": 1, "margin": 4},
      "checkbox_theme": {"fill_color": {"selected": "primary", "": "surface"}},
      "chip_theme": {"bgcolor": "surface", "brightness": "light"},
      "data_table_theme": {"column_spacing": 12, "heading_row_color": {"hovered": "primary"}},
      "date_picker_theme": {"bgcolor": "surface", "day_bgcolor": {"selected": "primary"}},
      "dialog_theme": {"bgcolor": "surface", "elevation": 6},
      "divider_theme": {"color": "outline", "thickness": 1},
      "dropdown_menu_theme": {"menu_style": {"bgcolor": "surface"}},
      "elevated_button_theme": {"bgcolor": "primary", "foreground_color": "onprimary"},
      "expansion_tile_theme": {"bgcolor": "surface"},
      "filled_button_theme": {"bgcolor": "primary"},
      "floating_action_button_theme": {"bgcolor": "primarycontainer", "elevation": 3},
      "icon_button_theme": {"foreground_color": "primary", "hover_color": "#10000000"},
      "icon_theme": {"color": "onsurface", "size": 24},
      "list_tile_theme": {"icon_color": "primary", "dense": true},
      "navigation_bar_theme": {"bgcolor": "surface", "label_behavior": "alwaysShow"},
      "navigation_drawer_theme": {"bgcolor": "surface"},
      "navigation_rail_theme": {"bgcolor": "surface", "label_type": "all"},
      "outlined_button_theme": {"border_side": {"w": 1, "c": "outline"}},
      "popup_menu_theme": {"color": "surface", "menu_position": "under"},
      "progress_indicator_theme": {"color": "primary"},
      "radio_theme": {"fill_color": {"selected": "primary"}},
      "scrollbar_theme": {"thickness": {"hovered": 10, "": 6}},
      "search_bar_theme": {"bgcolor": {"": "surface"}},
      "search_view_theme": {"bgcolor": "surface"},
      "segmented_button_theme": {"selected_icon": "check", "style": {"bgcolor": "primary"}},
      "slider_theme": {"active_track_color": "primary"},
      "snackbar_theme": {"bgcolor": "inversesurface", "behavior": "floating"},
      "switch_theme": {"thumb_color": {"selected": "onprimary"}},
      "tabs_theme": {"indicator_color": "primary", "indicator_border_side": {"w": 3}},
      "text_button_theme": {"foreground_color": "primary"},
      "time_picker_theme": {"bgcolor": "surface"},
      "tooltip_theme": {"wait_duration": 500, "decoration": {"bgcolor": "inversesurface"}},
      "system_overlay_style": {"status_bar_brightness": "dark"}
    })");
}

// The null parent leaves each pass nothing to build on. One parsed theme is reused read-only, so
// an iteration covers the themeFromJson call and the release of its result, which is dropped at
// the end of the statement.
void BM_ThemeEveryComponentKeyFresh(benchmark::State& state)
{
    const Json theme = everyComponentTheme();
    for (auto _ : state)
        benchmark::DoNotOptimize(themeFromJson(theme, Brightness::light, nullptr));
}
BENCHMARK(BM_ThemeEveryComponentKeyFresh)->Unit(benchmark::kMicrosecond);

// Differs from the fresh case only in the parent pointer: JSON and brightness are the same, so the
// gap between the two figures is what a parent changes.
void BM_ThemeEveryComponentKeyOnParent(benchmark::State& state)
{
    const Json theme = everyComponentTheme();
    // Fetched once before the loop so that obtaining the default theme is not timed. The reference
    // owns nothing, so the theme behind the returned pointer has to stay alive until the loop
    // ends.
    const Theme& parent = *defaultTheme(Brightness::light);
    for (auto _ : state)
        benchmark::DoNotOptimize(themeFromJson(theme, Brightness::light, &parent));
}
BENCHMARK(BM_ThemeEveryComponentKeyOnParent)->Unit(benchmark::kMicrosecond);

void BM_SeedToScheme(benchmark::State& state)
{
    Color seed = 0xFF2196F3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(colorSchemeFromSeed(seed, Brightness::dark));
        // Steps the lower three bytes by 1, 3 and 5 so that successive calls get different seeds
        // and a result kept for the last one could not be reused: 0xFF2196F3 becomes 0xFF2299F8,
        // then 0xFF239CFD, then 0xFF24A002 once the low byte carries. The OR restores the top byte
        // to FF after the lower 24 bits overflow.
        seed = (seed + 0x010305) | 0xFF000000;
    }
}
BENCHMARK(BM_SeedToScheme)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies a main that runs what the BENCHMARK lines registered during static initialisation; no
// Qt application object is created here.
BENCHMARK_MAIN();
