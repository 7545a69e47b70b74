/*
 * Lays out a single glyph with QTextLayout and paints it through a text node. Setters that affect
 * the glyph only mark it dirty; relayoutGlyph() does the work when layout or painting next needs
 * it. Layout, baseline and painting all share that one m_layout.
 */
#include "ui/controls/text/icon_box.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QMatrix4x4>
#include <QtGui/QAccessible>
#include <QtQuick/private/qquicktextnode_p.h>

#include "ui/controls/text/app_fonts.h"
#include "ui/look/accessibility.h"

namespace zarn {

IconBox::IconBox(QQuickItem* parent) : RenderBox(parent)
{
    // Without this flag the scene graph never calls updatePaintNode().
    setFlag(ItemHasContents, true);
}

IconBox::~IconBox() = default;

// Only a repaint is requested, since the box's size comes from m_size and not from the glyph.
void IconBox::setIcon(const std::optional<IconData>& icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    m_glyphDirty = true;
    update();
}

// The value is normalised before the comparison: -5 or NaN becomes 24 and 10000 becomes 4096. Zero
// is accepted and paints nothing.
void IconBox::setIconSize(qreal size)
{
    if (!std::isfinite(size) || size < 0)
        size = 24;
    size = std::min<qreal>(size, 4096);
    if (size == m_size)
        return;
    m_size = size;
    m_glyphDirty = true;
    markNeedsLayout();
    update();
}

// The colour is applied when painting, so the glyph layout stays valid.
void IconBox::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void IconBox::setShadows(std::vector<BoxShadow> shadows)
{
    if (shadows == m_shadows)
        return;
    m_shadows = std::move(shadows);
    update();
}

void IconBox::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    update();
}

void IconBox::setAccessibleName(const QString& name)
{
    look::setAccessible(this, QAccessible::Graphic, name, std::nullopt, !name.isEmpty());
}

void IconBox::relayoutGlyph()
{
    if (!m_glyphDirty)
        return;
    m_glyphDirty = false;
    // The families must be registered before the font below is resolved.
    ensureAppFonts();
    if (!m_icon) {
        m_layout.clearLayout();
        m_layout.setText(QString());
        return;
    }
    QFont font(QString::fromLatin1(iconFontFamily(m_icon->font)));
    // A pixel size must be above zero, so 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(m_size))));
    font.setHintingPreference(QFont::PreferNoHinting);
    const char32_t code = m_icon->codePoint;
    m_layout.setText(QString::fromUcs4(&code, 1));
    m_layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    if (line.isValid())
        line.setLineWidth(1.0e6);
    m_layout.endLayout();
    if (!line.isValid())
        return;
    // The glyph's em box is centred in the square.
    const qreal width = line.naturalTextWidth();
    const qreal height = line.ascent() + line.descent();
    // For size 24 and a glyph 20 wide and 28 high this gives (2, -2): a tall line box may start
    // above the square.
    line.setPosition({(m_size - width) / 2, (m_size - height) / 2});
    m_ascent = line.ascent();
}

// Reads the layout as last built, measured from the top of the box. A line at y -2 with ascent 22
// gives 20.
std::optional<qreal> IconBox::baseline() const
{
    if (!m_icon || m_layout.lineCount() == 0)
        return std::nullopt;
    const QTextLine line = m_layout.lineAt(0);
    return line.y() + line.ascent();
}

QSizeF IconBox::performLayout(const layout::BoxConstraints& constraints)
{
    relayoutGlyph();
    return constraints.constrain({m_size, m_size});
}

QSGNode* IconBox::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // A new icon triggers a repaint without a layout pass, so the glyph may still be dirty here.
    relayoutGlyph();
    if (!m_icon || m_layout.lineCount() == 0 || m_size <= 0) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QQuickTextNode*>(old);
    if (!node)
        node = new QQuickTextNode(this);
    node->deleteContent();
    QMatrix4x4 matrix;
    // Maps x to width - x: in a box 24 wide, 2 becomes 22. Shadow offsets are flipped too.
    if (mirrored()) {
        matrix.translate(float(width()), 0);
        matrix.scale(-1, 1);
    }
    node->setMatrix(matrix);
    // Shadows are added first so that the icon is painted over them.
    for (const BoxShadow& shadow : m_shadows) {
        const QColor color = QColor::fromRgba(shadow.color);
        node->addTextLayout({shadow.offset.x, shadow.offset.y}, &m_layout, color);
    }
    node->addTextLayout({0, 0}, &m_layout, m_color);
    return node;
}

} // namespace zarn
