#pragma once
// One icon glyph as a layout box: a square of the icon's size with the glyph of an icon font
// centred in it, in one colour, optionally with shadows, mirrored in right-to-left text when the
// icon follows the reading direction. Reused by every control that shows an icon.

#include <optional>
#include <vector>

#include <QtGui/QColor>
#include <QtGui/QTextLayout>

#include "decode/icons.h"
#include "decode/shadows.h"
#include "ui/layout/render_box.h"

namespace zarn {

class IconBox : public layout::RenderBox {
    Q_OBJECT
  public:
    explicit IconBox(QQuickItem* parent = nullptr);
    ~IconBox() override;

    // The glyph; absent shows nothing (the box keeps its size).
    void setIcon(const std::optional<IconData>& icon);
    const std::optional<IconData>& icon() const { return m_icon; }
    // Edge length of the square, in logical pixels (default 24).
    void setIconSize(qreal size);
    qreal iconSize() const { return m_size; }
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setShadows(std::vector<BoxShadow> shadows);
    const std::vector<BoxShadow>& shadows() const { return m_shadows; }
    void setRightToLeft(bool rightToLeft);
    void setAccessibleName(const QString& name);

    // Whether the glyph is drawn mirrored (a directional icon in right-to-left text).
    bool mirrored() const { return m_icon && m_icon->matchTextDirection && m_rightToLeft; }
    std::optional<qreal> baseline() const override;

  protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

  private:
    void relayoutGlyph();

    std::optional<IconData> m_icon;
    qreal m_size = 24;
    QColor m_color{0x1D, 0x1B, 0x20};
    std::vector<BoxShadow> m_shadows;
    bool m_rightToLeft = false;
    QTextLayout m_layout;
    bool m_glyphDirty = true;
    qreal m_ascent = 0;
};

} // namespace zarn
