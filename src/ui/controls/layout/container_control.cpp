/*
 * Turns the attributes of a container control into the look, clip, effects and pointer input of a
 * single ContainerBox. build() decodes the attributes, sets the child and hands the look to
 * showLook(), which either applies it at once or animates towards it. The box reports taps,
 * presses and hovering through callbacks set once in the constructor; they read members that
 * build() refreshes, so they follow the latest attributes. The look on screen is kept in m_shown,
 * from which the next animation starts.
 */
#include "ui/controls/layout/container_control.h"

#include <nlohmann/json.hpp>

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include "core/colors.h"
#include "core/debug_log.h"
#include "core/view_models.h"
#include "core/zarn_control_backend.h"
#include "decode/alignment.h"
#include "decode/blurs.h"
#include "decode/borders.h"
#include "decode/box_decoration.h"
#include "decode/color_filters.h"
#include "decode/edge_insets.h"
#include "decode/gradients.h"
#include "decode/named_choices.h"
#include "decode/shadows.h"
#include "ui/host/control_host.h"
#include "ui/wrappers/implicit_animation.h"
#include "ui/host/layout_conversions.h"
#include "ui/app/zarn_app_services.h"

namespace zarn {

namespace {

// The primary colour of the default theme, for border sides without a colour when no theme
// applies.
constexpr Color kDefaultPrimary = 0xFF6750A4;

} // namespace

ContainerControl::ContainerControl(ControlHost& host)
    : ControlElement(host), m_box(new ContainerBox())
{
    // One tap can do both: the link opens first, then "click" is sent. A container with only a
    // "url" opens it without sending an event.
    m_box->onTap = [this] {
        if (!m_url.empty())
            QDesktopServices::openUrl(QUrl(QString::fromStdString(m_url)));
        if (m_onClick)
            backend().triggerControlEvent(controlId(), "click");
    };
    m_box->onTapDown = [this](QPointF local, QPointF global) {
        // The event data is a JSON object with the local and then the window position, such as
        // {"lx":4.0,"ly":8.0,"gx":104.0,"gy":58.0}; the ordered type keeps the keys in this order.
        const nlohmann::ordered_json data = {
            {"lx", local.x()}, {"ly", local.y()}, {"gx", global.x()}, {"gy", global.y()}};
        backend().triggerControlEvent(controlId(), "tap_down", data.dump());
    };
    m_box->onLongPress = [this] { backend().triggerControlEvent(controlId(), "long_press"); };
    m_box->onHover = [this](bool inside) {
        backend().triggerControlEvent(controlId(), "hover", inside ? "true" : "false");
    };
}

ContainerControl::~ContainerControl()
{
    // The page subscription and the animation hold callbacks that capture this object, and the
    // animation's steps write to m_box, so both go before the box is deleted.
    m_pageArgs.reset();
    m_animation.reset();
    delete m_box;
}

layout::RenderBox* ContainerControl::box() const
{
    return m_box;
}

void ContainerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Container build: ", controlId());
    const ColorScheme* scheme = context.colorScheme;

    const std::optional<Color> bgColor = attrColor(control, "bgColor", scheme);
    const ControlPtr content = childInSlot(model, "content");
    const bool ink = control.attrBool("ink", false);
    const bool onClick = control.attrBool("onclick", false);
    const bool onTapDown = control.attrBool("onTapDown", false);
    const std::string url = control.attrString("url", "");
    // "urlTarget" names a browser window or tab; a desktop browser opens links its own way.
    const bool onLongPress = control.attrBool("onLongPress", false);
    const bool onHover = control.attrBool("onHover", false);
    const bool ignoreInteractions = control.attrBool("ignoreInteractions", false);
    // A disabled parent disables the container too, whatever its own attribute says.
    const bool disabled = context.parentDisabled || control.isDisabled();
    const std::optional<ImplicitAnimationDetails> animate = parseAnimation(control, "animate");
    const std::optional<Blur> blur = parseBlur(control);
    const std::optional<ColorFilter> colorFilter = parseColorFilter(control, scheme);
    const std::optional<double> width = control.attrDouble("width");
    const std::optional<double> height = control.attrDouble("height");
    const std::optional<EdgeInsets> padding = parseEdgeInsets(control, "padding");
    const std::optional<EdgeInsets> margin = parseEdgeInsets(control, "margin");
    const std::optional<Alignment> alignment = parseAlignment(control, "alignment");

    // Images resolve their sources against the page's address and assets: only a container
    // that shows one follows those.
    const bool showsImage = control.findAttr("image") || control.findAttr("foregroundDecoration");
    // Subscribes once and keeps the connection through later builds while an image is shown; a
    // change of the page's arguments then rebuilds the control, which resolves the sources again.
    // The connection is dropped as soon as no image is left.
    if (showsImage && !m_pageArgs) {
        m_pageArgs = ZarnStoreMixin::withPageArgs(services().store(),
                                                  [this](const PageArgsModel&) { host().rebuild(); });
    } else if (!showsImage) {
        m_pageArgs.reset();
    }
    const PageArgsModel pageArgsModel =
        m_pageArgs ? m_pageArgs->value().value_or(PageArgsModel{}) : PageArgsModel{};
    const AssetLocation pageArgs{pageArgsModel.pageUri.value_or(""), pageArgsModel.assetsDir};

    // The decoration from its parts; border sides without a colour take the primary colour.
    std::optional<Color> primary;
    // Without a colour scheme this stays empty and the border falls back to kDefaultPrimary.
    if (scheme)
        primary = getThemeColor(*scheme, "primary");
    // Used three times: it rounds the decoration, decides the default clip and shapes the backdrop
    // blur.
    const std::optional<BorderRadius> borderRadius = parseBorderRadius(control, "borderRadius");
    const std::optional<BoxDecoration> decoration = boxDecorationFromDetails(
        parseBlendMode(choiceText(control.findAttr("blendMode"))),
        parseBorder(scheme, control, primary.value_or(kDefaultPrimary)), borderRadius,
        parseBoxShadow(scheme, control, "shadow"), bgColor,
        parseGradient(scheme, control, "gradient"),
        parseDecorationImage(scheme, control, &pageArgs),
        parseBoxShape(choiceText(control.findAttr("shape")), BoxShape::rectangle));
    const std::optional<BoxDecoration> foreground =
        parseBoxDecoration(scheme, control, "foregroundDecoration", &pageArgs);
    const Clip clip = *parseClip(choiceText(control.findAttr("clipBehavior")),
                                 borderRadius ? Clip::antiAlias : Clip::none);
    // Refreshed by each build because the animation's finish handler is installed only once and
    // reads the member when it runs.
    m_onAnimationEnd = control.attrBool("onAnimationEnd", false);

    // Child first: a decoding error above leaves the box as it was.
    m_box->setChild(content ? childBox(content->id, childContext(model, context)) : nullptr);

    // Starts from an empty look, so an attribute that was removed since the last build goes back
    // to no size, zero insets or no alignment.
    ContainerLook look;
    look.width = width;
    look.height = height;
    if (padding)
        look.padding = toMargins(*padding);
    if (margin)
        look.margin = toMargins(*margin);
    if (alignment)
        look.alignment = toLayout(*alignment);
    look.decoration = decoration;
    look.foreground = foreground;
    showLook(look, animate);

    m_box->setClipBehavior(clip);
    m_box->setBackdropBlur(blur, borderRadius);
    m_box->setColorFilter(colorFilter);

    // Interaction.
    const bool interactive = onClick || onTapDown || onLongPress || onHover || !url.empty();
    // Stays at its defaults for a disabled or non-interactive container, and passing that to
    // setInput() switches off what an earlier build had switched on. "ink" alone does not make a
    // container interactive, and hover or long press alone gives no click cursor.
    ContainerInput input;
    if (interactive && !disabled) {
        input.tap = onClick || !url.empty();
        input.tapDown = onTapDown;
        input.longPress = onLongPress;
        input.hover = onHover;
        input.clickCursor = onClick || onTapDown || !url.empty();
        input.ink = ink;
        input.inkColor = attrColor(control, "inkColor", scheme).value_or(input.inkColor);
        // The ripple area measures tap-down positions inside the margin; the plain tap
        // detector from the outer edge.
        input.tapDownFromMargin = !ink;
    }
    m_url = url;
    m_onClick = onClick;
    m_box->setInput(input);
    // Ignored input passes to whatever lies beneath; keyboard focus inside stays as it is.
    m_box->setIgnoreInteractions(ignoreInteractions);
}

// Animates only if this build and the previous one both ask for it, so the first look appears at
// once. Wherever the box gets a look, m_shown gets the same one.
void ContainerControl::showLook(const ContainerLook& look,
                                const std::optional<ImplicitAnimationDetails>& animate)
{
    const bool animated = animate && m_animatedBefore;
    m_animatedBefore = animate.has_value();
    if (!animated) {
        if (m_animation)
            m_animation->stop();
        m_shown = look;
        // The next animated build compares its look with this target. Were it left at width 200
        // after a jump to 50, a later animated change to 200 would count as no change and be
        // skipped.
        if (m_motion)
            m_motion->target = look;
        m_box->setLook(look);
        return;
    }
    // Until a change first animates, the look asked for last is the one shown.
    if (look == (m_motion ? m_motion->target : m_shown))
        return;
    if (!m_motion)
        m_motion = std::make_unique<Motion>();
    // Made once and reused: the handlers read m_motion and m_shown when they run, so a later
    // change only needs new end points and a restart.
    if (!m_animation) {
        m_animation = std::make_unique<ImplicitAnimation>();
        m_animation->setStep([this](double t) {
            m_shown = lerpContainerLook(m_motion->from, m_motion->target, t);
            m_box->setLook(m_shown);
        });
        m_animation->setFinished([this] {
            m_shown = m_motion->target;
            m_box->setLook(m_shown);
            if (m_onAnimationEnd)
                backend().triggerControlEvent(controlId(), "animation_end", "container");
        });
    }
    // Starts from what is on screen rather than from the old target, so an interrupted change does
    // not jump: going from width 100 to 200 and redirected to 300 at t = 0.5, it continues from
    // 150.
    m_motion->from = m_shown;
    m_motion->target = look;
    m_animation->start(*animate);
}

} // namespace zarn
