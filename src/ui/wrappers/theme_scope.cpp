#include "ui/wrappers/theme_scope.h"

#include <map>
#include <tuple>

#include "theme/theme_decoder.h"

namespace zarn {
namespace {

// Decoded control themes. Entries hold their parent theme, so a parent's address is never reused
// while an entry names it. The cache starts over when it grows past a bound, so an application
// that keeps changing themes does not accumulate them. UI thread only.
class ScopeCache {
public:
    ThemePtr get(const Control& control, std::string_view attr, Brightness brightness,
                 const ThemePtr& parent)
    {
        const std::string* text = control.findAttr(attr);
        Key key{text ? *text : std::string(), std::string(attr), brightness, parent.get()};
        if (auto it = m_entries.find(key); it != m_entries.end())
            return it->second.theme;
        ThemePtr theme = std::make_shared<const Theme>(
            parseTheme(control, attr, brightness, parent.get()));
        if (m_entries.size() >= kMaxEntries)
            m_entries.clear();
        m_entries.emplace(std::move(key), Entry{theme, parent});
        return theme;
    }

private:
    using Key = std::tuple<std::string, std::string, Brightness, const Theme*>;
    struct Entry {
        ThemePtr theme;
        ThemePtr parent;
    };
    static constexpr std::size_t kMaxEntries = 64;
    std::map<Key, Entry> m_entries;
};

ScopeCache& cache()
{
    static ScopeCache instance;
    return instance;
}

} // namespace

BuildContext themeScopeFromAttributes(const Control& control, const ThemeScopeRequest& request,
                                      const BuildContext& context)
{
    ThemePtr parent;
    if (request.inheritParent)
        parent = context.theme ? context.theme : defaultTheme(context.brightness);
    BuildContext out = context;
    out.theme = cache().get(control, request.themeAttr, request.brightness, parent);
    out.colorScheme = &out.theme->colorScheme;
    out.brightness = out.theme->brightness;
    return out;
}

} // namespace zarn
