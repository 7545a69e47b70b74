/*
 * Draws a page that shows either a turning arc with an optional message or an error box. `set`
 * stores the state, resolves colours and font from the theme, starts or stops the spin and asks
 * for layout. `performLayout` turns that state into `m_content` and `m_textRect`, and the child
 * item's `paint` reads both along with `m_phase`, which the animation advances. Measuring and
 * painting share `layoutText`, so lines are placed by one rule in both.
 */
#include "ui/page/loading_page.h"

#include <cmath>

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtQuick/QQuickPaintedItem>

#include "theme/theme.h"

namespace zarn {

namespace {

constexpr qreal kIndicatorSize = 30;
constexpr qreal kStrokeWidth = 3;
constexpr qreal kGap = 10;
constexpr qreal kErrorMargin = 20;
constexpr qreal kErrorPadding = 10;
constexpr qreal kErrorRadius = 8;
constexpr qreal kIconSize = 30;
constexpr qreal kIconGap = 8;
// One turn of the indeterminate spinner.
constexpr int kSpinMs = 1333;

QColor toQColor(Color color)
{
    return QColor(colorRed(color), colorGreen(color), colorBlue(color), colorAlpha(color));
}

// Takes the first colour that is present, in the order of the parameters, so a scheme with missing
// roles still yields a colour.
QColor roleOr(const std::optional<Color>& role, const std::optional<Color>& fallback,
              QColor last)
{
    if (role)
        return toQColor(*role);
    if (fallback)
        return toQColor(*fallback);
    return last;
}

// Lays `text` out in lines no wider than `width`; returns the size taken.
QSizeF layoutText(QTextLayout& layout, qreal width, qreal lineHeight)
{
    layout.beginLayout();
    qreal y = 0;
    qreal widest = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        widest = std::max(widest, line.naturalTextWidth());
        y += lineHeight;
    }
    layout.endLayout();
    // The width is rounded up because `paint` lays the text out again in a rectangle this wide;
    // losing a fraction of a pixel could break a line at another place.
    return {std::ceil(widest), y};
}

} // namespace

class LoadingPageItem : public QQuickPaintedItem {
public:
    explicit LoadingPageItem(LoadingPage* page) : QQuickPaintedItem(page), m_page(page)
    {
        setAntialiasing(true);
    }

    void paint(QPainter* painter) override
    {
        const LoadingPage& p = *m_page;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(boundingRect(), p.m_surface);
        if (p.m_isLoading) {
            const QRectF ring(p.m_content.center().x() - kIndicatorSize / 2, p.m_content.top(),
                              kIndicatorSize, kIndicatorSize);
            QPen pen(p.m_indicator, kStrokeWidth);
            pen.setCapStyle(Qt::SquareCap);
            painter->setPen(pen);
            // The arc grows and shrinks while the whole ring turns.
            const qreal t = p.m_phase;
            // The cosine takes the sweep from 20 degrees at t = 0 to 270 at t = 0.5 and back to 20
            // at t = 1.
            const qreal sweep = 20 + 250 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
            const qreal start = -t * 360 * 1.5;
            // Half of the stroke lies outside its path, so the path moves in by 1.5 to keep the
            // stroke's width within the 30-pixel square.
            const qreal inset = kStrokeWidth / 2;
            // `drawArc` counts in sixteenths of a degree and negative angles run clockwise, so a
            // sweep of 270 is passed as -4320.
            painter->drawArc(ring.adjusted(inset, inset, -inset, -inset), int(start * 16),
                             int(-sweep * 16));
            if (!p.m_message.isEmpty())
                drawText(painter, p.m_textRect, p.m_text, Qt::AlignHCenter);
        } else if (!p.m_message.isEmpty()) {
            QPainterPath box;
            box.addRoundedRect(p.m_content, kErrorRadius, kErrorRadius);
            painter->fillPath(box, p.m_errorBackground);
            const QRectF icon(p.m_content.left() + kErrorPadding,
                              p.m_content.top() + kErrorPadding, kIconSize, kIconSize);
            drawErrorOutline(painter, icon, p.m_onError);
            drawText(painter, p.m_textRect, p.m_onError, Qt::AlignLeft);
        }
    }

private:
    void drawText(QPainter* painter, const QRectF& rect, QColor color, Qt::Alignment align)
    {
        const LoadingPage& p = *m_page;
        QTextLayout layout(p.m_message, p.m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(align);
        layout.setTextOption(option);
        layoutText(layout, rect.width(), p.m_lineHeight);
        painter->setPen(color);
        layout.draw(painter, rect.topLeft());
    }

    // The outlined error sign: a ring with an exclamation mark, drawn on the 24-unit grid of
    // the Material icon and scaled to `rect`.
    static void drawErrorOutline(QPainter* painter, const QRectF& rect, QColor color)
    {
        painter->save();
        painter->translate(rect.topLeft());
        // For a 30-pixel icon the factor is 1.25, so the 2-unit pen draws 2.5 pixels wide.
        painter->scale(rect.width() / 24, rect.height() / 24);
        painter->setPen(QPen(color, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QPointF(12, 12), 9, 9);
        // Without a pen the bar and the dot keep their exact size; an outline would thicken them.
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawRect(QRectF(11, 7, 2, 6));
        painter->drawRect(QRectF(11, 15, 2, 2));
        painter->restore();
    }

    LoadingPage* m_page;
};

LoadingPage::LoadingPage(QQuickItem* parent) : layout::RenderBox(parent)
{
    m_item = new LoadingPageItem(this);
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(kSpinMs);
    m_spin->setLoopCount(-1);
    // A tick repaints without a new layout, since the phase moves nothing but the arc.
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        m_item->update();
    });
}

LoadingPage::~LoadingPage() { m_spin->stop(); }

void LoadingPage::set(bool isLoading, const std::string& message, const Theme& theme)
{
    m_isLoading = isLoading;
    m_message = QString::fromStdString(message);
    const ColorScheme& scheme = theme.colorScheme;
    const TextStyle& body = theme.textTheme.bodySmall;
    m_surface = roleOr(scheme.surface, std::nullopt, Qt::white);
    m_indicator = roleOr(scheme.primary, std::nullopt, Qt::blue);
    m_errorBackground = roleOr(scheme.errorContainer, scheme.error, Qt::red);
    // Tests `errorContainer` as the background does, so box and text come from the same pair of
    // roles when the scheme has both halves of it.
    m_onError = roleOr(scheme.errorContainer ? scheme.onErrorContainer : scheme.onError,
                       scheme.onError, Qt::white);
    m_text = body.color ? toQColor(*body.color) : roleOr(scheme.onSurface, std::nullopt, Qt::black);
    m_font = QFont(QString::fromStdString(body.fontFamily.value_or("Roboto")));
    m_font.setPixelSize(int(std::lround(body.fontSize.value_or(12))));
    if (body.fontWeight)
        m_font.setWeight(QFont::Weight(*body.fontWeight));
    if (body.letterSpacing)
        m_font.setLetterSpacing(QFont::AbsoluteSpacing, *body.letterSpacing);
    // `height` is a multiple of the font size: 1.5 with size 12 gives 18. Without it a line takes
    // 16 pixels whatever the font size.
    m_lineHeight = body.height ? *body.height * body.fontSize.value_or(12) : 16;
    // A spin that is already running goes on, so a new message while loading does not set the arc
    // back.
    if (m_isLoading && m_spin->state() != QAbstractAnimation::Running)
        m_spin->start();
    else if (!m_isLoading)
        m_spin->stop();
    markNeedsLayout();
    m_item->update();
}

QSizeF LoadingPage::performLayout(const layout::BoxConstraints& constraints)
{
    // Fills a bounded axis and falls back to the minimum on an unbounded one.
    const QSizeF size(constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW,
                      constraints.hasBoundedHeight() ? constraints.maxH : constraints.minH);
    const qreal w = size.width();
    const qreal h = size.height();
    // Both are cleared first, so a page that is neither loading nor holding a message has an empty
    // content rectangle.
    m_content = {};
    m_textRect = {};
    if (m_isLoading) {
        QSizeF text;
        if (!m_message.isEmpty()) {
            QTextLayout layout(m_message, m_font);
            text = layoutText(layout, w, m_lineHeight);
        }
        const qreal contentH = kIndicatorSize + (text.isEmpty() ? 0 : kGap + text.height());
        const qreal contentW = std::max(kIndicatorSize, text.width());
        // On a 400 by 300 page with a 100 by 16 message the content is 100 by 56 and starts at
        // (150, 122); the text then starts at y = 162, below the ring and the gap.
        m_content = QRectF((w - contentW) / 2, (h - contentH) / 2, contentW, contentH);
        if (!text.isEmpty())
            m_textRect = QRectF((w - text.width()) / 2, m_content.top() + kIndicatorSize + kGap,
                                text.width(), text.height());
    } else if (!m_message.isEmpty()) {
        // Leaves room for the margins, padding, icon and gap: a width of 400 gives the text at
        // most 302. Below a width of 98 the limit stays at zero instead of turning negative.
        const qreal maxText = std::max<qreal>(
            0, w - 2 * kErrorMargin - 2 * kErrorPadding - kIconSize - kIconGap);
        QTextLayout layout(m_message, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const QSizeF text = layoutText(layout, maxText, m_lineHeight);
        const qreal innerH = std::max(kIconSize, text.height());
        const qreal boxW = 2 * kErrorPadding + kIconSize + kIconGap + text.width();
        const qreal boxH = 2 * kErrorPadding + innerH;
        m_content = QRectF((w - boxW) / 2, (h - boxH) / 2, boxW, boxH);
        // The text is centred against the icon when it is the lower of the two: 16 pixels of text
        // beside the 30-pixel icon move down by 7.
        m_textRect = QRectF(m_content.left() + kErrorPadding + kIconSize + kIconGap,
                            m_content.top() + kErrorPadding + (innerH - text.height()) / 2,
                            text.width(), text.height());
    }
    m_item->setSize(size);
    m_item->update();
    return constraints.constrain(size);
}

} // namespace zarn
