/*
 * Looks up a pointer shape by its name in a fixed table and falls back to the caller's default,
 * which is itself empty unless one is given.
 */
#include "decode/mouse_cursor.h"

#include "core/conventions.h"

namespace zarn {

std::optional<MouseCursor> parseMouseCursor(std::optional<std::string_view> text,
                                            std::optional<MouseCursor> defaultValue)
{
    using M = MouseCursor;
    // Keys are the enumerator names written in lower case, so resizeUpLeftDownRight is listed as
    // "resizeupleftdownright". A new MouseCursor value needs a row here; without one its name
    // would give the default. The table is built at compile time and shared by all calls.
    static constexpr NamedValue<MouseCursor> kNames[] = {
        {"alias", M::alias},
        {"allscroll", M::allScroll},
        {"basic", M::basic},
        {"cell", M::cell},
        {"click", M::click},
        {"contextmenu", M::contextMenu},
        {"copy", M::copy},
        {"disappearing", M::disappearing},
        {"forbidden", M::forbidden},
        {"grab", M::grab},
        {"grabbing", M::grabbing},
        {"help", M::help},
        {"move", M::move},
        {"nodrop", M::noDrop},
        {"none", M::none},
        {"precise", M::precise},
        {"progress", M::progress},
        {"resizecolumn", M::resizeColumn},
        {"resizedown", M::resizeDown},
        {"resizedownleft", M::resizeDownLeft},
        {"resizedownright", M::resizeDownRight},
        {"resizeleft", M::resizeLeft},
        {"resizeleftright", M::resizeLeftRight},
        {"resizeright", M::resizeRight},
        {"resizerow", M::resizeRow},
        {"resizeup", M::resizeUp},
        {"resizeupdown", M::resizeUpDown},
        {"resizeupleft", M::resizeUpLeft},
        {"resizeupleftdownright", M::resizeUpLeftDownRight},
        {"resizeupright", M::resizeUpRight},
        {"resizeuprightdownleft", M::resizeUpRightDownLeft},
        {"text", M::text},
        {"verticaltext", M::verticalText},
        {"wait", M::wait},
        {"zoomin", M::zoomIn},
        {"zoomout", M::zoomOut},
    };
    if (auto match = matchName<MouseCursor>(text, kNames))
        return match;
    // Absent text and an unlisted name both end here, so the caller cannot tell them apart by the
    // result.
    return defaultValue;
}

} // namespace zarn
