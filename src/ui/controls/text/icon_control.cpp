#include "ui/controls/text/icon_control.h"

#include <algorithm>
#include <cmath>

#include "core/colors.h"
#include "core/debug_log.h"
#include "decode/icons.h"
#include "decode/shadows.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_format.h"

namespace zarn {

IconControl::IconControl(ControlHost& host) : ControlElement(host), m_box(new IconBox()) {}

IconControl::~IconControl()
{
    delete m_box;
}

layout::RenderBox* IconControl::box() const
{
    return m_box;
}

void IconControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Icon build: ", controlId());
    const Theme& theme = themeOf(context);
    const ColorScheme* scheme = &theme.colorScheme;

    const std::string name = control.attrString("name", "");
    const std::optional<IconData> icon = parseIcon(name);
    if (!icon && !name.empty())
        debugLog("Icon ", controlId(), ": unknown icon name ", name);
    // "fill", "grade", "weight" and "opticalSize" are axes of variable icon fonts; the shipped
    // Material Icons fonts are static, so they draw every glyph the same way.
    // Unset, they are what the ancestors hand down (a button's icon colour and size), else the
    // icon theme's; the icon theme's opacity scales whichever colour the icon ends up with.
    const IconTheme& iconTheme = theme.components.icon;
    const double size = control.attrDouble("size").value_or(
        context.defaultIconSize.value_or(iconTheme.size.value_or(24.0)));
    Color color = attrColor(control, "color", scheme)
                      .value_or(context.defaultIconColor.value_or(iconTheme.color.value_or(
                          theme.colorScheme.onSurface.value_or(0xFF1D1B20))));
    if (iconTheme.opacity && std::isfinite(*iconTheme.opacity))
        color = withAlpha(color, int(std::lround(colorAlpha(color) *
                                                 std::clamp(*iconTheme.opacity, 0.0, 1.0))));

    m_box->setIcon(icon);
    m_box->setIconSize(size);
    m_box->setColor(toQColor(color));
    std::optional<std::vector<BoxShadow>> shadows = parseBoxShadow(scheme, control, "shadows");
    if (!shadows)
        shadows = iconTheme.shadows;
    m_box->setShadows(shadows.value_or(std::vector<BoxShadow>{}));
    m_box->setRightToLeft(rightToLeft(control, context));
    m_box->setAccessibleName(QString::fromStdString(control.attrString("semanticsLabel", "")));
}

} // namespace zarn
