/*
 * Reconciles three things for each of two drawers: the drawer control's "open" attribute, a
 * boolean in the owner's state map and what the scaffold shows. A build hands over the ids through
 * update, which queues sync; sync compares the three and opens or closes the scaffold's drawers.
 * In the other direction, the scaffold's change signals lead to onClosed, which clears the flag
 * and reports the dismissal.
 */
#include "ui/page/drawer_sync.h"

#include <any>

#include <QtCore/QTimer>

#include "core/zarn_control_backend.h"
#include "ui/app/zarn_app_services.h"
#include "ui/page/scaffold_box.h"

namespace zarn {

namespace {
constexpr const char* kDrawerOpened = "drawerOpened";
constexpr const char* kEndDrawerOpened = "endDrawerOpened";
// The pause between closing one drawer and opening the other.
constexpr int kReopenDelayMs = 1;
} // namespace

DrawerSync::DrawerSync(ZarnAppServices& services, ScaffoldBox* scaffold)
    : m_services(services), m_scaffold(scaffold)
{
    // Openings need no handling, since sync sets the flag itself before it asks for one.
    connect(scaffold, &ScaffoldBox::drawerChanged, this, [this](bool opened) {
        if (!opened)
            onClosed(false);
    });
    connect(scaffold, &ScaffoldBox::endDrawerChanged, this, [this](bool opened) {
        if (!opened)
            onClosed(true);
    });
}

void DrawerSync::update(const std::string& stateOwnerId, std::optional<std::string> drawerId,
                        std::optional<std::string> endDrawerId)
{
    m_ownerId = stateOwnerId;
    m_drawerId = std::move(drawerId);
    m_endDrawerId = std::move(endDrawerId);
    // The zero timer fires once control is back in the event loop and sync reads the members then,
    // so several updates in a row all work with the latest ids.
    QTimer::singleShot(0, this, &DrawerSync::sync);
}

bool DrawerSync::flag(const char* name) const
{
    const Control* owner = m_services.store().state().controls.get(m_ownerId);
    if (!owner)
        return false;
    // The pointer form of any_cast gives null for a missing entry or one that is not a bool, and
    // both read as false.
    const bool* value = std::any_cast<bool>(owner->state.find(name));
    return value && *value;
}

void DrawerSync::setFlag(const char* name, bool value)
{
    if (const Control* owner = m_services.store().state().controls.get(m_ownerId))
        owner->state[name] = value;
}

void DrawerSync::dismiss(const std::string& drawerId)
{
    ZarnControlBackend& backend = m_services.backend();
    // With the flag cleared, an "open" still true would make the next sync open the drawer again.
    backend.updateControlState(drawerId, {{"open", "false"}});
    backend.triggerControlEvent(drawerId, "dismiss");
}

void DrawerSync::onClosed(bool end)
{
    const std::optional<std::string>& id = end ? m_endDrawerId : m_drawerId;
    // Cleared before the dismissal, so that a sync run afterwards does not take the same closing
    // for a new one.
    setFlag(end ? kEndDrawerOpened : kDrawerOpened, false);
    if (id)
        dismiss(*id);
}

void DrawerSync::sync()
{
    if (!m_scaffold)
        return;
    const ControlMap& controls = m_services.store().state().controls;
    for (const bool end : {false, true}) {
        const std::optional<std::string>& id = end ? m_endDrawerId : m_drawerId;
        if (!id)
            continue;
        const Control* drawer = controls.get(*id);
        if (!drawer)
            continue;
        const char* name = end ? kEndDrawerOpened : kDrawerOpened;
        const bool scaffoldOpen = end ? m_scaffold->isEndDrawerOpen() : m_scaffold->isDrawerOpen();
        const bool wantsOpen = drawer->attrBool("open", false);
        if (!scaffoldOpen && flag(name) && !m_opening[end]) {
            // The user closed it.
            setFlag(name, false);
            dismiss(*id);
        }
        if (wantsOpen && !flag(name)) {
            if (end && m_scaffold->isDrawerOpen())
                m_scaffold->closeDrawer();
            else if (!end && m_scaffold->isEndDrawerOpen())
                m_scaffold->closeEndDrawer();
            setFlag(name, true);
            QPointer<ScaffoldBox> scaffold = m_scaffold;
            // Until the timer fires, the flag is set while the scaffold still reports closed; this
            // mark keeps another sync from reading that as a closing by the user.
            m_opening[end] = true;
            QTimer::singleShot(kReopenDelayMs, this, [this, scaffold, end] {
                m_opening[end] = false;
                if (!scaffold)
                    return;
                if (end)
                    scaffold->openEndDrawer();
                else
                    scaffold->openDrawer();
            });
        } else if (!wantsOpen && flag(name)) {
            setFlag(name, false);
            if (end)
                m_scaffold->closeEndDrawer();
            else
                m_scaffold->closeDrawer();
        }
    }
}

} // namespace zarn
