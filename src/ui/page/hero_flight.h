#pragma once
// The shared-element flight of a floating action button between two views. When a view
// transition goes from a view whose scaffold shows a button tagged X to a view whose scaffold
// shows a button with the same tag, the new view's button leaves its scaffold for the time of
// the transition and flies, drawn above both views, from where the old view's button is to where
// the new view puts its own; the old view's button is hidden meanwhile. Landing hands the button
// back to its scaffold and shows the old one again.
//
// Both views have their own button (one control host per place the id is listed), so nothing is
// shared between them: the flight borrows the destination's box and hides the source's box.
//
//   HeroFlight flight(navigator);
//   flight.begin(oldViewBox, newViewBox);   // false: no matching buttons, nothing flies
//   ...each animation tick: flight.setProgress(eased t);
//   ...after the stage lays out its pages: flight.place();
//   ...when the transition ends or is cut short: flight.land();

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QString>

class QQuickItem;

namespace zarn {

namespace layout {
class RenderBox;
}

class ScaffoldBox;

// Marks `item` as a shared element with `tag` (an empty tag removes the mark).
void setHeroTag(QQuickItem* item, const QString& tag);
// The tag of `item` itself, or an empty text.
QString heroTag(const QQuickItem* item);
// The tag of the first marked item at or below `item` (a control's box inside its wrappers).
QString findHeroTag(QQuickItem* item);

class HeroFlight : public QObject {
    Q_OBJECT
public:
    // `stage` holds the views and draws the flight above them.
    explicit HeroFlight(QQuickItem* stage);
    // Lands a flight still in the air.
    ~HeroFlight() override;

    // Starts the flight from the view box `from` to the view box `to` (children of the stage)
    // when their scaffolds hold buttons with the same tag. A flight in the air lands first.
    // Returns whether a flight started.
    bool begin(QQuickItem* from, QQuickItem* to);
    // Progress along the transition, 0 at the old place and 1 at the new, already eased.
    void setProgress(qreal progress);
    // Lays the button out and places it for the current progress. Lands when the button or its
    // scaffold went away or the scaffold holds another button now.
    void place();
    // Ends the flight; does nothing when none is in the air.
    void land();

    bool isFlying() const { return m_layer != nullptr; }
    // The views the flight goes between (null when none flies).
    QQuickItem* fromView() const { return m_fromView; }
    QQuickItem* toView() const { return m_toView; }
    // The layer the button flies in, above the views, and the flying button.
    QQuickItem* layer() const { return m_layer; }
    layout::RenderBox* flyingBox() const { return m_box; }
    QString tag() const { return m_tag; }
    // Where the button is now and where it lands, in stage coordinates.
    QRectF currentRect() const { return m_current; }
    QRectF targetRect() const;

private:
    QQuickItem* m_stage;
    QQuickItem* m_layer = nullptr;
    QPointer<QQuickItem> m_fromView, m_toView;
    QPointer<ScaffoldBox> m_toScaffold;
    QPointer<layout::RenderBox> m_box;    // the destination's button, flying
    QPointer<layout::RenderBox> m_hidden; // the source's button, hidden
    QMetaObject::Connection m_boxGone;
    QString m_tag;
    QRectF m_from;
    QRectF m_current;
    qreal m_progress = 0;
    qreal m_boxZ = 0;
};

} // namespace zarn
