/*
 * Holds one child's id and build context, merging the base context from setChild with the look
 * from setStyle, so that mount builds with both.
 */
#include "ui/host/face_content.h"

#include "ui/host/control_host.h"

namespace zarn {

void FaceContent::setChild(std::string id, const BuildContext& context)
{
    m_id = std::move(id);
    m_base = context;
    // The style last given stays until the next setStyle.
    BuildContext next = context;
    // Only these three fields carry over; everything else comes from the new context.
    next.defaultTextStyle = m_context.defaultTextStyle;
    next.defaultIconColor = m_context.defaultIconColor;
    next.defaultIconSize = m_context.defaultIconSize;
    m_context = std::move(next);
}

void FaceContent::setStyle(TextStyle label, Color iconColor, double iconSize)
{
    BuildContext next = m_base;
    // One pointer while the style stays the same: an unchanged style rebuilds nothing.
    next.defaultTextStyle = m_context.defaultTextStyle && *m_context.defaultTextStyle == label
                                ? m_context.defaultTextStyle
                                : std::make_shared<const TextStyle>(std::move(label));
    next.defaultIconColor = iconColor;
    next.defaultIconSize = iconSize;
    if (next == m_context)
        return;
    // Stored even without a child, so context() stays current.
    m_context = std::move(next);
    if (m_id.empty())
        return;
    // When no child host is found, the new context waits in m_context for mount to pass on.
    if (ControlHost* child = m_host.childHost(m_id))
        child->setContext(m_context);
}

layout::RenderBox* FaceContent::mount()
{
    return m_id.empty() ? nullptr : m_host.mountChild(m_id, m_context).box();
}

} // namespace zarn
