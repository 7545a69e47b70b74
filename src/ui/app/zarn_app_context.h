#pragma once
// What a page hands down to applications nested inside it: its theme mode. Each application's
// services hold the context its page sets; a nested application reads the one of the application
// that encloses it.

#include <optional>

#include <QtCore/QObject>

#include "decode/theme_mode.h"

namespace zarn {

class ZarnAppServices;

class ZarnAppContext : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The theme mode of the page that set this context; absent when it has none.
    const std::optional<ThemeMode>& themeMode() const { return m_themeMode; }
    void setThemeMode(std::optional<ThemeMode> mode);

    // The context above the application of `services`: the one its enclosing page set, or null
    // for a top-level application.
    static const ZarnAppContext* maybeOf(const ZarnAppServices& services);

signals:
    void changed();

private:
    std::optional<ThemeMode> m_themeMode;
};

} // namespace zarn
