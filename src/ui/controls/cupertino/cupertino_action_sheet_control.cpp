/*
 * Assembles the sheet from boxes that are created once and kept for the control's life: an outer
 * padding holds a column, and the column holds the main group and the cancel group. Each build()
 * refills them from the inside out, first the header, then the rows, then the groups, with boxes
 * borrowed from the child controls. The header and the main group are left out when they would be
 * empty. Because the children's boxes are only borrowed, the destructor undoes the links before it
 * deletes anything.
 */
#include "ui/controls/cupertino/cupertino_action_sheet_control.h"

#include "core/control.h"
#include "core/debug_log.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_separated_box.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/layout/container_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

// The iOS action sheet: 8 from the sides and 10 from the bottom, groups rounded by 14, the
// header 16 in at the sides and 14 above and below, the cancel group 8 below the others.
constexpr double kEdgeX = 8, kEdgeY = 10;
constexpr double kRadius = 14;
constexpr double kHeaderX = 16, kHeaderY = 14, kHeaderGap = 4;
constexpr double kCancelGap = 8;
constexpr double kHairline = 1;
constexpr double kHeaderTextSize = 13;
// The group's translucent fill over its blur, and the opaque cancel group.
constexpr Color kGroupLight = 0xC7F9F9F9, kGroupDark = 0xC7252525;
constexpr Color kCancelLight = 0xFFFFFFFF, kCancelDark = 0xFF2C2C2C;
constexpr double kBlurSigma = 20;

// Starts from the box's current look, so only the decoration is replaced. The same radius goes to
// the fill and to the blur, which keeps the blurred area within the rounded corners.
void rounded(ContainerBox* box, Color color, bool blur)
{
    ContainerLook look = box->look();
    BoxDecoration d;
    d.color = color;
    d.borderRadius = BorderRadius::circular(kRadius);
    look.decoration = d;
    box->setLook(look);
    box->setClipBehavior(Clip::antiAlias);
    // Passing no blur also clears one set before. The opaque cancel group needs none, as nothing
    // would show through it.
    box->setBackdropBlur(blur ? std::optional<Blur>(Blur{kBlurSigma, kBlurSigma, TileMode::clamp})
                              : std::nullopt,
                         BorderRadius::circular(kRadius));
}

// Hands back the held pointer while the style is equal in value, so repeated builds give the
// children the same object. A changed style gets a new object, and whoever still holds the old one
// sees it unaltered.
std::shared_ptr<const TextStyle> kept(std::shared_ptr<const TextStyle>& held, const TextStyle& style)
{
    if (!held || !(*held == style))
        held = std::make_shared<const TextStyle>(style);
    return held;
}

} // namespace

CupertinoActionSheetControl::CupertinoActionSheetControl(ControlHost& host)
    : ControlElement(host), m_outer(new layout::PaddingBox()), m_column(new layout::FlexBox()),
      m_group(new ContainerBox()), m_list(new CupertinoSeparatedBox()),
      m_header(new layout::FlexBox()), m_headerPad(new layout::PaddingBox()),
      m_cancelGroup(new ContainerBox())
{
    // Both columns are only as high as their children, and stretch those to the full width.
    for (layout::FlexBox* column : {m_column, m_header}) {
        column->setDirection(layout::Axis::Vertical);
        column->setMainAxisSize(layout::MainAxisSize::Min);
        column->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    }
    m_header->setSpacing(kHeaderGap);
    m_headerPad->setChild(m_header);
    m_headerPad->setPadding({kHeaderX, kHeaderY, kHeaderX, kHeaderY});
    m_group->setChild(m_list);
    // The gap separates the two groups; a sheet with a single group has nothing to separate.
    m_column->setSpacing(kCancelGap);
    m_outer->setChild(m_column);
    m_outer->setPadding({kEdgeX, 0, kEdgeX, kEdgeY});
}

CupertinoActionSheetControl::~CupertinoActionSheetControl()
{
    // The borrowed boxes are let go first, then the links between the sheet's own boxes are cut.
    // Those boxes are deleted one by one, because the header or a group may not have been in the
    // tree after the last build.
    m_header->setChildren({});
    m_list->releaseChildren();
    m_cancelGroup->setChild(nullptr);
    m_column->setChildren({});
    m_group->setChild(nullptr);
    m_outer->setChild(nullptr);
    delete m_headerPad; // with the header
    delete m_list;
    delete m_group;
    delete m_cancelGroup;
    delete m_column;
    delete m_outer;
}

layout::RenderBox* CupertinoActionSheetControl::box() const { return m_outer; }

void CupertinoActionSheetControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("CupertinoActionSheet build: ", controlId());
    const Theme& theme = themeOf(context);
    const bool dark = context.brightness == Brightness::dark;
    BuildContext children = childContext(model, context);
    // Children take the adaptive flag the sheet was handed, not its own.
    children.parentAdaptive = context.parentAdaptive;

    const ControlPtr title = childInSlot(model, "title");
    const ControlPtr message = childInSlot(model, "message");
    const ControlPtr cancel = childInSlot(model, "cancel");
    std::vector<ControlPtr> actions;
    // Actions are the visible children named "action", kept in their order; the title, message and
    // cancel button are found by slot instead.
    for (const ControlPtr& child : visibleChildren(model))
        if (child->name && *child->name == "action")
            actions.push_back(child);

    const Color secondary = look::cupertinoPalette(context.brightness).secondaryLabel;
    TextStyle titleStyle = theme.cupertino.textTheme.textStyle;
    titleStyle.fontSize = kHeaderTextSize;
    titleStyle.fontWeight = 600;
    titleStyle.color = secondary;
    // The message differs from the title only in weight: both are 13 high in the secondary label
    // colour, at 400 against 600.
    TextStyle messageStyle = titleStyle;
    messageStyle.fontWeight = 400;
    std::vector<layout::RenderBox*> header;
    if (title) {
        // Each header part gets its own copy of the context, so the centring and the small grey
        // style do not leak into the actions.
        BuildContext c = children;
        c.defaultTextStyle = kept(m_titleStyle, titleStyle);
        c.defaultTextAlign = TextAlign::center;
        header.push_back(childBox(title->id, c));
    }
    if (message) {
        BuildContext c = children;
        c.defaultTextStyle = kept(m_messageStyle, messageStyle);
        c.defaultTextAlign = TextAlign::center;
        header.push_back(childBox(message->id, c));
    }
    m_header->setChildren(header);

    std::vector<layout::RenderBox*> rows;
    // The whole header counts as one row of the list: a title, a message and two actions make
    // three rows. Without a title or message the padding is left out too, so no blank row appears.
    if (!header.empty())
        rows.push_back(m_headerPad);
    for (const ControlPtr& action : actions)
        rows.push_back(childBox(action->id, children));
    m_list->setChildren(rows);
    // The separator and the fills depend on the brightness, so they are set again on each build.
    m_list->setSeparator(look::cupertinoPalette(context.brightness).separator, kHairline);
    rounded(m_group, dark ? kGroupDark : kGroupLight, true);

    std::vector<layout::RenderBox*> groups;
    // With no header and no actions the main group is dropped, and the cancel group may then stand
    // alone.
    if (!rows.empty())
        groups.push_back(m_group);
    if (cancel) {
        m_cancelGroup->setChild(childBox(cancel->id, children));
        rounded(m_cancelGroup, dark ? kCancelDark : kCancelLight, false);
        groups.push_back(m_cancelGroup);
    } else {
        // Lets go of the cancel box from an earlier build, which belongs to a child that is no
        // longer shown.
        m_cancelGroup->setChild(nullptr);
    }
    m_column->setChildren(groups);
}

} // namespace zarn
