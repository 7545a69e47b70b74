#include "theme/page_theme.h"

#include <map>
#include <tuple>

#include "theme/theme_decoder.h"

namespace zarn {
namespace {

// Decoded page themes by (attribute text, brightness). The UI thread is the only caller. A few
// entries cover the pages of a session (light and dark of each); the cache starts over when it
// grows past that, so an application that keeps changing its theme does not accumulate them.
struct PageThemeCache {
    std::map<std::tuple<std::string, Brightness>, ThemePtr> entries;
    static constexpr std::size_t kMaxEntries = 16;

    ThemePtr get(const std::string& text, Brightness brightness, const Control& page,
                 std::string_view attr)
    {
        auto key = std::make_tuple(text, brightness);
        if (auto it = entries.find(key); it != entries.end())
            return it->second;
        ThemePtr theme = std::make_shared<const Theme>(parseTheme(page, attr, brightness));
        if (entries.size() >= kMaxEntries)
            entries.clear();
        entries.emplace(std::move(key), theme);
        return theme;
    }
};

PageThemeCache& cache()
{
    static PageThemeCache instance;
    return instance;
}

} // namespace

ThemePtr pageTheme(const Control& page, Brightness brightness)
{
    std::string_view attr = "theme";
    if (brightness == Brightness::dark && page.findAttr("darkTheme"))
        attr = "darkTheme";
    const std::string* text = page.findAttr(attr);
    if (!text)
        return defaultTheme(brightness);
    return cache().get(*text, brightness, page, attr);
}

} // namespace zarn
