#pragma once
// Helpers shared by the button tests: the button box of a control, pointer moves
// that hover and leave, and a sheet that shows buttons in states a single pointer cannot hold at
// once (each button captured in its own state and pasted into one image).

#include <functional>
#include <string>
#include <vector>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include "ui/controls/buttons/button_box.h"
#include "ui_fixture.h"

namespace zarn::testing {

// The ButtonBox of the control `id` when its element is an `Element` (null otherwise, e.g. when
// the error element shows).
template <typename Element>
ButtonBox* buttonOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    auto* element = host ? dynamic_cast<Element*>(host->element()) : nullptr;
    return element ? element->buttonBox() : nullptr;
}

// A page theme whose floating action buttons take the large size (96).
inline std::string largeFabTheme()
{
    return nlohmann::ordered_json{{"floating_action_button_theme",
                                   {{"size_constraints",
                                     {{"min_width", 96}, {"max_width", 96}, {"min_height", 96},
                                      {"max_height", 96}}}}}}
        .dump();
}

inline const ColorScheme& lightScheme()
{
    return defaultTheme(Brightness::light)->colorScheme;
}

inline const ColorScheme& darkScheme()
{
    return defaultTheme(Brightness::dark)->colorScheme;
}

// Moves the pointer in from the window's far corner to `at`.
inline void hover(UiFixture& ui, QPoint at)
{
    QTest::mouseMove(ui.window.get(), QPoint(ui.window->width() - 2, ui.window->height() - 2));
    QTest::mouseMove(ui.window.get(), at);
    ui.settle();
}

inline void leave(UiFixture& ui)
{
    QTest::mouseMove(ui.window.get(), QPoint(ui.window->width() - 2, ui.window->height() - 2));
    ui.settle();
}

// The pixel of the window at `at` (window coordinates).
inline QColor pixelAt(UiFixture& ui, QPoint at)
{
    return ui.window->grabWindow().pixelColor(at);
}

// The interaction a sheet shows a button in.
enum class SheetState { rest, hovered, pressed, focused };

// Grabs the window once per state and keeps, for each control, the part of the image taken while
// it was in its state: hover and press with the pointer, focus with a focus token (keyboard
// focus, ring shown). Controls at rest (and disabled or selected ones, set by their records) come
// from the first grab.
inline QImage stateSheet(UiFixture& ui,
                         const std::vector<std::pair<std::string, SheetState>>& controls)
{
    leave(ui);
    QImage sheet = ui.window->grabWindow();
    QPainter painter(&sheet);
    const qreal dpr = sheet.devicePixelRatio();
    const auto paste = [&](const std::string& id, const QImage& from) {
        // Margin for shadows and the focus ring.
        const QRectF r = ui.rectOf(id).adjusted(-6, -6, 6, 8);
        const QRect source(QPointF(r.topLeft() * dpr).toPoint(), QSizeF(r.size() * dpr).toSize());
        painter.drawImage(r.topLeft(), from.copy(source));
    };
    int token = 0;
    for (const auto& [id, state] : controls) {
        switch (state) {
        case SheetState::rest:
            break;
        case SheetState::hovered:
            hover(ui, ui.centerOf(id));
            paste(id, ui.window->grabWindow());
            leave(ui);
            break;
        case SheetState::pressed:
            hover(ui, ui.centerOf(id));
            QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
            // A press shows as the ripple, which spreads from the press point: held until it
            // covers the control.
            QTest::qWait(300);
            ui.settle();
            paste(id, ui.window->grabWindow());
            QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
            leave(ui);
            break;
        case SheetState::focused:
            ui.updateProps(nlohmann::ordered_json::array(
                {{{"i", id}, {"focus", "sheet" + std::to_string(++token)}}}));
            paste(id, ui.window->grabWindow());
            break;
        }
    }
    // Drop the focus a sheet state gave, so that later grabs start clean.
    if (QQuickItem* focused = ui.window->activeFocusItem())
        focused->setFocus(false);
    ui.settle();
    return sheet;
}

// Imports QtQuick into the fixture's engine, after which items get attached Accessible objects
// (as in the application, once any QML visual has loaded).
inline void importQtQuick(UiFixture& ui)
{
    QQmlComponent quick(ui.services->qmlEngine());
    quick.setData("import QtQuick\nItem {}", QUrl());
    delete quick.create();
}

// The item's attached Accessible object (its "role", "name", "checkable", "checked" are
// properties), or null.
inline QObject* accessibleOf(QQuickItem* item)
{
    for (QObject* child : item->children())
        if (QByteArrayView(child->metaObject()->className()) == "QQuickAccessibleAttached")
            return child;
    return nullptr;
}

// Saves an image as a screenshot ($ZARN_SCREENSHOT_DIR/<name>.png) when the directory is set.
inline void saveScreenshot(const QImage& image, const QString& name)
{
    const QByteArray dir = qgetenv("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    image.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

} // namespace zarn::testing
