/*
 * Builds the iOS navigation bar from a control's attributes and children. A container paints the
 * colour, hairline and blur around an inner bar box, which lays out up to three parts: start,
 * middle and end. Two inputs arrive separately: build() brings the model, and setFrame() says
 * whether the view can go back and how. Each stores its share and then calls placeParts(), which
 * decides from both whether the implied back button takes the start, so the two may come in either
 * order and repeat.
 */
#include "ui/controls/cupertino/cupertino_app_bar_control.h"

#include <algorithm>

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "decode/icons.h"
#include "decode/named_choices.h"
#include "decode/overlay_style.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_action_box.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/flex_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

// The iOS navigation bar: 44 high, its parts 16 in from the ends, a hairline below.
constexpr double kHeight = 44;
constexpr double kEdge = 16;
constexpr double kHairline = 1;
constexpr Color kBorderLight = 0x4D000000, kBorderDark = 0x29000000;
// The back chevron and the gap to its label.
constexpr double kChevronSize = 28;
// Serves both as the spacing inside the trailing row and as the clear space kept on each side of
// the middle, so a change here also moves the title's limits.
constexpr double kTrailingGap = 8;

// Returns the style kept in the slot and replaces it only when the values differ. Rebuilds with an
// unchanged theme thus hand out the same pointer, and whoever still holds an older style keeps it
// intact.
std::shared_ptr<const TextStyle> held(std::shared_ptr<const TextStyle>& slot, const TextStyle& style)
{
    if (!slot || !(*slot == style))
        slot = std::make_shared<const TextStyle>(style);
    return slot;
}

} // namespace

// Leading at the start, middle in the centre of the bar (kept clear of the ends), trailing at
// the end; right to left mirrors the ends.
class CupertinoBarBox : public layout::RenderBox {
public:
    explicit CupertinoBarBox(QQuickItem* parent = nullptr) : layout::RenderBox(parent)
    {
        look::setAccessible(this, QAccessible::ToolBar, {});
    }
    void setParts(layout::RenderBox* leading, layout::RenderBox* middle,
                  layout::RenderBox* trailing)
    {
        // Lets go of old parts that are not used again. The parent check matters: a box that has
        // meanwhile been placed elsewhere must not be pulled out of its new parent. A part that
        // only changes its role stays attached.
        for (QPointer<layout::RenderBox>* slot : {&m_leading, &m_middle, &m_trailing})
            if (*slot && (*slot)->parentItem() == this && slot->data() != leading &&
                slot->data() != middle && slot->data() != trailing)
                (*slot)->setParentItem(nullptr);
        m_leading = leading;
        m_middle = middle;
        m_trailing = trailing;
        for (layout::RenderBox* box : {leading, middle, trailing})
            if (box)
                box->setParentItem(this);
        markNeedsLayout();
    }
    void setRightToLeft(bool rtl)
    {
        m_rtl = rtl;
        markNeedsLayout();
    }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override
    {
        // Without a bounded width there is nothing to fill, so the bar falls back to the minimum
        // width. The height is 44 unless the constraints force another.
        const double w = constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW;
        const QSizeF size = constraints.constrain({w, kHeight});
        const double h = size.height();
        // Takes x as the distance from the start edge and mirrors it only here, so the arithmetic
        // below ignores direction. In a bar 375 wide, a part 60 wide at x 16 lands at 299 when
        // right to left. Vertically each part is centred.
        const auto place = [&](layout::RenderBox* box, double x, QSizeF s) {
            box->setPosition({m_rtl ? size.width() - x - s.width() : x, (h - s.height()) / 2});
        };
        // Each end may take at most half of the width between the edges, so leading and trailing
        // cannot overlap: at 375 wide, 343 remain and each gets up to 171.5.
        const double room = std::max(0.0, size.width() - 2 * kEdge);
        double start = kEdge, end = size.width() - kEdge;
        if (m_leading) {
            const QSizeF s = m_leading->layout({0, room / 2, 0, h});
            place(m_leading, kEdge, s);
            start += s.width();
        }
        if (m_trailing) {
            const QSizeF s = m_trailing->layout({0, room / 2, 0, h});
            place(m_trailing, end - s.width(), s);
            end -= s.width();
        }
        if (m_middle) {
            const double free = std::max(0.0, end - start - 2 * kTrailingGap);
            const QSizeF s = m_middle->layout({0, free, 0, h});
            // Centres the middle on the whole bar, then shifts it just enough to clear the ends.
            // At 375 wide with a leading of 60 and a trailing of 40, start is 76 and end is 319. A
            // middle of 220 would be centred at 77.5, but the range is 84 to 91, so it sits at 84.
            // The inner max keeps the upper bound from falling below the lower one when the ends
            // leave no room, which std::clamp does not allow.
            const double x = std::clamp((size.width() - s.width()) / 2, start + kTrailingGap,
                                        std::max(start + kTrailingGap, end - kTrailingGap - s.width()));
            place(m_middle, x, s);
        }
        return size;
    }

private:
    QPointer<layout::RenderBox> m_leading, m_middle, m_trailing;
    bool m_rtl = false;
};

CupertinoAppBarControl::CupertinoAppBarControl(ControlHost& host)
    : ControlElement(host), m_frame(new ContainerBox()), m_bar(new CupertinoBarBox()),
      m_trailingRow(new layout::FlexBox()), m_back(new CupertinoActionBox()),
      m_backFace(new layout::FlexBox()), m_backIcon(new IconBox()), m_backLabel(new TextBox())
{
    m_frame->setChild(m_bar);
    m_trailingRow->setDirection(layout::Axis::Horizontal);
    m_trailingRow->setMainAxisSize(layout::MainAxisSize::Min);
    m_trailingRow->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    m_trailingRow->setSpacing(kTrailingGap);
    m_backFace->setDirection(layout::Axis::Horizontal);
    m_backFace->setMainAxisSize(layout::MainAxisSize::Min);
    m_backFace->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    m_backFace->setChildren({m_backIcon, m_backLabel});
    m_back->setContent(m_backFace);
    m_back->setMetrics(0, 0, kHeight);
    m_back->setHighlight(0);
    // Looks up the frame at the time of the press, so a later setFrame() takes effect without
    // rewiring. The pop function may be empty, as it is until a frame is set.
    m_back->onPress = [this] {
        if (m_appFrame.pop)
            m_appFrame.pop();
    };
}

CupertinoAppBarControl::~CupertinoAppBarControl()
{
    // The holders let go of their parts before any box is deleted, so none of them still refers to
    // a deleted box and the children's boxes are not left inside a bar that goes away.
    m_bar->setParts(nullptr, nullptr, nullptr);
    m_trailingRow->setChildren({});
    m_back->releaseContent();
    m_frame->setChild(nullptr);
    delete m_backFace; // with the chevron and the label
    delete m_back;
    delete m_trailingRow;
    delete m_bar;
    delete m_frame;
}

layout::RenderBox* CupertinoAppBarControl::box() const { return m_frame; }

CupertinoActionBox* CupertinoAppBarControl::backButton() const
{
    // Whether the button shows is read from its parent, not from a flag, so it follows what
    // placeParts() last did.
    return m_back->parentItem() == m_bar ? m_back : nullptr;
}

void CupertinoAppBarControl::setFrame(const AppBarFrame& frame)
{
    m_appFrame = frame;
    placeParts();
}

void CupertinoAppBarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoAppBar build: ", controlId());
    const Theme& theme = themeOf(context);
    const std::optional<Brightness> own =
        parseBrightness(choiceText(control.findAttr("brightness")));
    // The bar's own brightness wins over the inherited one; in this method it only picks the
    // hairline's colour.
    const Brightness brightness = own.value_or(context.brightness);
    const CupertinoTextTheme& text = theme.cupertino.textTheme;
    BuildContext children = childContext(model, context);

    BuildContext middleContext = children;
    middleContext.defaultTextStyle = held(m_titleStyle, text.navTitleTextStyle);
    BuildContext actionContext = children;
    actionContext.defaultTextStyle = held(m_actionStyle, text.navActionTextStyle);
    actionContext.defaultIconColor = theme.cupertino.primaryColor;

    const ControlPtr leading = childInSlot(model, "leading");
    ControlPtr middle = childInSlot(model, "middle");
    if (!middle)
        middle = childInSlot(model, "title");
    std::vector<ControlPtr> trailing;
    // A "trailing" child wins and the "action" children are then ignored. Either way the result
    // goes through the same row, so the bar box has a single end part to place.
    if (const ControlPtr one = childInSlot(model, "trailing"))
        trailing.push_back(one);
    else
        for (const ControlPtr& child : visibleChildren(model))
            if (child->name && *child->name == "action")
                trailing.push_back(child);

    m_leading = leading ? childBox(leading->id, actionContext) : nullptr;
    m_middle = middle ? childBox(middle->id, middleContext) : nullptr;
    m_trailing.clear();
    // These are plain pointers, unlike the guarded leading and middle. placeParts() only asks
    // whether the list is empty and does not follow them.
    for (const ControlPtr& child : trailing)
        m_trailing.push_back(childBox(child->id, actionContext));
    m_trailingRow->setChildren(m_trailing);
    m_implyLeading = control.attrBool("automaticallyImplyLeading", true);

    // The implied back button: the chevron and the previous page's title in the action colour.
    const Color action = theme.cupertino.primaryColor;
    m_backIcon->setIcon(parseIcon("cupertino_back"));
    m_backIcon->setIconSize(kChevronSize);
    m_backIcon->setColor(QColor::fromRgba(action));
    const QString previous = QString::fromStdString(control.attrString("previousPageTitle", ""));
    m_backLabel->setText(previous, text.navActionTextStyle,
                         TextParagraph{.softWrap = false, .maxLines = 1,
                                       .overflow = TextOverflow::ellipsis},
                         QColor::fromRgba(action));
    m_backLabel->setVisible(!previous.isEmpty());
    // Without a previous title only the chevron is visible, so the spoken name falls back to
    // "Back".
    look::setAccessible(m_back, QAccessible::Button,
                        previous.isEmpty() ? QStringLiteral("Back") : previous);
    m_back->setDisabled(children.parentDisabled);

    const Color background = attrColor(control, "bgcolor", &theme.colorScheme)
                                 .value_or(theme.cupertino.barBackgroundColor);
    // Only full alpha counts as opaque: 254 already makes coversContent() false.
    m_opaque = colorAlpha(background) == 255;
    ContainerLook look;
    BoxDecoration decoration;
    decoration.color = background;
    // The hairline lies along the bar's edge, outside its 44.
    const BorderSide line{brightness == Brightness::dark ? kBorderDark : kBorderLight, kHairline,
                          1.0, BorderStyle::solid};
    decoration.border =
        Border{BorderSide::none(), BorderSide::none(), line, BorderSide::none()};
    look.decoration = decoration;
    m_frame->setLook(look);
    m_frame->setBackdropBlur(
        look::barBackdropBlur(background, control.attrBool("backgroundFilterBlur", true)),
        std::nullopt);
    m_bar->setRightToLeft(children.rightToLeft);
    placeParts();
}

void CupertinoAppBarControl::placeParts()
{
    layout::RenderBox* leading = m_leading;
    // An explicit leading child always beats the back button. Without one, the button needs both
    // the attribute and a view that can go back; otherwise the start stays empty.
    const bool back = !leading && m_implyLeading && m_appFrame.canPop;
    if (back)
        leading = m_back;
    else if (m_back->parentItem() == m_bar)
        m_back->setParentItem(nullptr);
    m_bar->setParts(leading, m_middle, m_trailing.empty() ? nullptr : m_trailingRow);
}

} // namespace zarn
