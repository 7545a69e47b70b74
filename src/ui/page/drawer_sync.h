#pragma once
// Keeps the drawers of a scaffold in step with their "open" attributes. The record whose state
// map remembers what the client last did ("drawerOpened", "endDrawerOpened") is the page for
// views and the pagelet itself for pagelets.

#include <optional>
#include <string>

#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace zarn {

class ScaffoldBox;
class ZarnAppServices;

class DrawerSync : public QObject {
    Q_OBJECT
public:
    DrawerSync(ZarnAppServices& services, ScaffoldBox* scaffold);

    // The flags' owner and the drawers present after a build; the sync runs after the frame.
    void update(const std::string& stateOwnerId, std::optional<std::string> drawerId,
                std::optional<std::string> endDrawerId);
    // Runs the synchronisation now.
    void sync();

private:
    void onClosed(bool end);
    void dismiss(const std::string& drawerId);
    bool flag(const char* name) const;
    void setFlag(const char* name, bool value);

    ZarnAppServices& m_services;
    QPointer<ScaffoldBox> m_scaffold;
    std::string m_ownerId;
    std::optional<std::string> m_drawerId;
    std::optional<std::string> m_endDrawerId;
    // A drawer asked to open that the scaffold has not opened yet.
    bool m_opening[2] = {false, false};
};

} // namespace zarn
