#pragma once
// The base of every control element: one per mounted control, owned by its ControlHost. An
// element turns its view model into items and keeps them between builds, updating in place.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/view_models.h"
#include "ui/host/build_context.h"

class QQmlEngine;

namespace zarn {

namespace layout {
class RenderBox;
}

class ControlHost;
class ZarnAppServices;
class ZarnControlBackend;

// Thrown by a build that cannot show its control: the host shows the error element with the
// message (what()) and the details line under it.
class ControlBuildError : public std::runtime_error {
public:
    ControlBuildError(const std::string& message, std::string details)
        : std::runtime_error(message), m_details(std::move(details))
    {
    }
    const std::string& details() const { return m_details; }

private:
    std::string m_details;
};

// Which common wrappers the host puts around the element's box.
enum class WrapperKind { constrained, base, none };

class ControlElement {
public:
    explicit ControlElement(ControlHost& host) : m_host(host) {}
    virtual ~ControlElement() = default;
    ControlElement(const ControlElement&) = delete;
    ControlElement& operator=(const ControlElement&) = delete;

    // Builds (first call) or updates the element's items from `model`. Decoding errors are
    // thrown; the host then shows the error element in place of this control.
    virtual void build(const ControlViewModel& model, const BuildContext& context) = 0;

    // The element's own outermost box; the host wraps it and hands it to the parent.
    virtual layout::RenderBox* box() const = 0;

    virtual WrapperKind wrapperKind() const { return WrapperKind::constrained; }

    // Whether `build` reads more of the child records than their ids, types, slot names and
    // visibility (what visibleChildren and childInSlot look at). An element that does not is not
    // built again when another attribute of one of its children changes: the child's own host
    // takes that change.
    virtual bool readsChildAttributes() const { return true; }

protected:
    ControlHost& host() const { return m_host; }
    ZarnAppServices& services() const;
    ZarnControlBackend& backend() const;
    QQmlEngine* qmlEngine() const;
    const std::string& controlId() const;

    // The context this control hands to its children: its own disabled and adaptive flags
    // combined with those it received.
    static BuildContext childContext(const ControlViewModel& model, const BuildContext& context);

    // Whether the control lays out right to left: its own "rtl" or that of an ancestor.
    static bool rightToLeft(const Control& control, const BuildContext& context);

    // Children that a layout shows: every visible child in record order.
    static std::vector<ControlPtr> visibleChildren(const ControlViewModel& model);
    // The first visible child filling the slot `name`, or null.
    static ControlPtr childInSlot(const ControlViewModel& model, std::string_view name);

    // Mounts (or keeps) the child `childId` for this build and returns its box.
    layout::RenderBox* childBox(const std::string& childId, const BuildContext& childContext);

private:
    ControlHost& m_host;
};

} // namespace zarn
