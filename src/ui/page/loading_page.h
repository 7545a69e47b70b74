#pragma once
// The page shown while the client connects or when the page has an error: a spinner with an
// optional message while loading, the error message in an error box otherwise, on the surface
// colour.

#include <QtGui/QColor>
#include <QtGui/QFont>

#include "ui/layout/render_box.h"

class QVariantAnimation;

namespace zarn {

struct Theme;
class LoadingPageItem;

class LoadingPage : public layout::RenderBox {
    Q_OBJECT
public:
    explicit LoadingPage(QQuickItem* parent = nullptr);
    ~LoadingPage() override;

    // Colours and text style come from `theme`.
    void set(bool isLoading, const std::string& message, const Theme& theme);

    bool isLoading() const { return m_isLoading; }
    const QString& message() const { return m_message; }
    // The rectangle of the content (spinner and message, or the error box), in box coordinates.
    QRectF contentRect() const { return m_content; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    friend class LoadingPageItem;
    bool m_isLoading = true;
    QString m_message;
    QColor m_surface, m_indicator, m_errorBackground, m_onError, m_text;
    QFont m_font;
    qreal m_lineHeight = 16;
    QRectF m_content;
    QRectF m_textRect;
    LoadingPageItem* m_item = nullptr;
    QVariantAnimation* m_spin = nullptr;
    qreal m_phase = 0;
};

} // namespace zarn
