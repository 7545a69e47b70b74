#pragma once
// Hosts one mounted control: watches its view model, rebuilds its element only when the model
// changed, shows the error element when the build fails, and keeps its children by id so that a
// rebuild never recreates a child that still exists. A control that already appears on the path
// from the page, or that sits deeper than kMaxControlDepth, shows the error element and mounts
// nothing below it, so a malformed tree can neither loop nor exhaust the stack.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <QtCore/QObject>

#include "core/view_models.h"
#include "ui/host/build_context.h"
#include "ui/host/create_control.h"

namespace zarn {

namespace layout {
class RenderBox;
}

class ControlElement;
class ControlWrappers;
class ZarnAppServices;

// Whether two records of one child look the same to a parent that reads only its children's ids,
// types, slot names and visibility.
bool sameForParent(const Control& a, const Control& b);

class ControlHost : public QObject {
    Q_OBJECT
public:
    ControlHost(ZarnAppServices& services, std::string id, ControlHost* parentHost);
    ~ControlHost() override;

    const std::string& id() const { return m_id; }
    ZarnAppServices& services() const { return m_services; }
    ControlHost* parentHost() const { return m_parentHost; }
    // Levels below the outermost page (a nested application's page counts from its control).
    int depth() const { return m_depth; }
    const BuildContext& context() const { return m_context; }
    // The record this host last built from, or null.
    const ControlPtr& control() const;

    // The box the parent lays out: the element's box inside the common wrappers.
    layout::RenderBox* box() const { return m_box; }

    // Sets the context the parent hands down; rebuilds when it differs from the last one.
    void setContext(const BuildContext& context);
    // Recomputes the view model from `state` and rebuilds when it changed. A state without this
    // control is ignored: the parent drops the host in its own rebuild.
    void refresh(const AppState& state);
    // Builds again from the last view model (a child's box was replaced, the theme changed).
    void rebuild();

    // Used by elements while they build: the host of child `childId`, created on first use and
    // kept while builds keep using it.
    ControlHost& mountChild(const std::string& childId, const BuildContext& context);
    ControlHost* childHost(const std::string& childId) const;
    // Unmounts the child `childId` now, outside a build (a lazy list drops an item that scrolled
    // away); its host and items go. Nothing happens for a child that is not mounted.
    void releaseChild(const std::string& childId);
    // How many children are mounted; for diagnostics and tests.
    std::size_t childCount() const { return m_children.size(); }

    // Whether the element reads more of its children's records than what sameForParent compares
    // (true while there is no element).
    bool readsChildAttributes() const;

    // How often the element was built; for diagnostics and tests.
    int buildCount() const { return m_buildCount; }
    ControlElement* element() const { return m_element.get(); }

private:
    void setModel(ControlViewModel model, const AppState& state);
    void build();
    void buildElement();
    // Tells the parent (or, for the root, the services) that the box was replaced.
    void announceBox();
    std::unique_ptr<ControlElement> createElement(std::string_view type);
    // Follows the page platform while the adaptive rule could turn this control into its twin.
    void watchPlatform(bool watch);
    void applyKey(const Control& control);
    void setFollowsPlatformBrightness(bool follows);
    void showError(const std::string& message, const std::string& details);
    void setBox(layout::RenderBox* box);
    void dropUnusedChildren();
    // The error element in place of a control that may not be mounted here; false when it may.
    bool refuseMount();

    ZarnAppServices& m_services;
    std::string m_id;
    ControlHost* m_parentHost;
    int m_depth = 0;
    // Why this control may not be mounted where it is; none for a normal control.
    enum class Refusal { none, repeated, tooDeep };
    Refusal m_refusal = Refusal::none;
    BuildContext m_context;
    std::optional<ControlViewModel> m_model;
    // The map m_model's children were read from, kept for a model of many children so that the
    // next model takes over the children that did not change (an empty map otherwise).
    ControlMap m_modelControls;
    // The child ids the host index lists for this host: those that name another parent or have
    // no record (a child that names this control reaches it by its parent id).
    std::vector<std::string> m_listed;
    std::string m_elementType;
    std::unique_ptr<ControlElement> m_element;
    // The error element this control showed, kept while its own element is tried again: a try
    // that fails again shows it with the same box, so the parent sees no new box and does not
    // build again (which would try again, for ever).
    std::unique_ptr<ControlElement> m_failedElement;
    std::unique_ptr<ControlWrappers> m_wrappers;
    layout::RenderBox* m_box = nullptr;
    layout::RenderBox* m_emptyBox = nullptr;
    std::unordered_map<std::string, std::unique_ptr<ControlHost>> m_children;
    // Children mounted by the current build carry its generation; the others are dropped after.
    unsigned m_buildGeneration = 0;
    unsigned m_usedInGeneration = 0;
    ControlKey m_key;
    bool m_followsPlatformBrightness = false;
    // Set while the adaptive rule could turn this control into its twin: a new page platform
    // builds it again.
    bool m_followsPagePlatform = false;
    PagePlatform m_lastPlatform = PagePlatform::Windows;
    Brightness m_lastBrightness = Brightness::light;
    // The page status last seen by the outermost page, which rebuilds when it changes.
    bool m_lastLoading = true;
    std::string m_lastError;
    bool m_building = false;
    bool m_boxReplaced = false; // during a build; announced when it ends
    bool m_rebuildAgain = false;
    int m_buildCount = 0;
};

} // namespace zarn
