#pragma once
// A control's face as the content it shows takes it: a text or an icon in a button's "content"
// slot (or a menu entry's, a chip's label) draws in the control's foreground colour for its
// current state and in its label text style, as the control's own label and icon do. The style
// travels in the content's build context (BuildContext::defaultTextStyle, defaultIconColor,
// defaultIconSize), so everything below the content inherits it; a state change that changes the
// style hands the content its new context, and one that does not rebuilds nothing.
//
//   m_face = FaceContent(host);                           // in the element
//   build():       m_face.setChild(content ? content->id : "", childContext(model, context));
//                  refreshLook();                         // calls m_face.setStyle(...)
//                  m_box->setContent(m_face.mount());
//   refreshLook(): m_face.setStyle(labelInContentColour, iconColor, look.iconSize);

#include <memory>
#include <optional>
#include <string>

#include "ui/host/build_context.h"

namespace zarn {

namespace layout {
class RenderBox;
}

class ControlHost;

class FaceContent {
public:
    explicit FaceContent(ControlHost& host) : m_host(host) {}

    // The content child for this build (empty: none) and the context the control hands its
    // children; the face style comes on top.
    void setChild(std::string id, const BuildContext& context);
    // The face style in the current state: texts take `label` (its colour the control's
    // foreground), icons `iconColor` at `iconSize`. A mounted content whose context this changes
    // is built again.
    void setStyle(TextStyle label, Color iconColor, double iconSize);
    // Mounts the content for this build with its face style; null when there is none.
    layout::RenderBox* mount();

    const std::string& childId() const { return m_id; }
    // The context the content is built with.
    const BuildContext& context() const { return m_context; }

private:
    ControlHost& m_host;
    std::string m_id;
    BuildContext m_base;
    BuildContext m_context;
};

} // namespace zarn
