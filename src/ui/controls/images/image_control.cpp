/*
 * Turns the attributes of an image control into the arguments of its image item, and its error
 * content into the box's error box. Each build reads the attributes, rejects an unusable source by
 * throwing, and only then changes the box, which lives as long as the control. A connector to the
 * page arguments asks the host for a rebuild when they change, so that the source is classified
 * again with the new values.
 */
#include "ui/controls/images/image_control.h"

#include <stdexcept>

#include <QtGui/QAccessible>

#include "core/colors.h"
#include "core/debug_log.h"
#include "decode/borders.h"
#include "decode/named_choices.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/images/image_box.h"
#include "ui/host/control_host.h"
#include "ui/look/accessibility.h"
#include "ui/paint/image_loader.h"

namespace zarn {

AssetLocation followPageArgs(StoreConnectorPtr<PageArgsModel>& connector, ZarnStore& store,
                             ControlHost& host)
{
    // Later calls reuse the connector and only read its current value. Its callback holds the host
    // by reference, so the connector must not outlive the host.
    if (!connector)
        connector = ZarnStoreMixin::withPageArgs(store, [&host](const PageArgsModel&) {
            host.rebuild();
        });
    const PageArgsModel args = connector->value().value_or(PageArgsModel{});
    return AssetLocation{args.pageUri.value_or(""), args.assetsDir};
}

ImageControl::ImageControl(ControlHost& host) : ControlElement(host), m_box(new ImageBox)
{
    // The lambdas copy the id and hold no pointer to the control. With m_box as context, the
    // connections end when the box is deleted.
    const std::string id = controlId();
    QObject::connect(m_box->image(), &paint::ImageItem::loaded, m_box,
                     [id] { debugLog("Image shown: ", id); });
    QObject::connect(m_box->image(), &paint::ImageItem::loadFailed, m_box,
                     [id](const QString& why) { debugLog("Image failed: ", id, ": ", why.toStdString()); });
}

ImageControl::~ImageControl()
{
    // The connector goes first, ahead of the box that a rebuild would write to.
    m_pageArgs.reset();
    delete m_box;
}

layout::RenderBox* ImageControl::box() const
{
    return m_box;
}

void ImageControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Image build: ", controlId());
    const std::string src = control.attrString("src", "");
    const std::string srcBase64 = control.attrString("srcBase64", "");
    if (src.empty() && srcBase64.empty())
        throw std::runtime_error("Image must have either \"src\" or \"src_base64\" specified.");

    const ColorScheme* scheme = context.colorScheme;
    paint::BuildImageArgs args;
    args.pageArgs = followPageArgs(m_pageArgs, services().store(), host());
    args.src = src;
    args.srcBase64 = srcBase64;
    args.semanticsLabel = QString::fromStdString(control.attrString("semanticsLabel", ""));
    args.width = control.attrDouble("width");
    args.height = control.attrDouble("height");
    // Zero and negative sizes count as not given. The cap comes before the cast, so a huge number
    // cannot overflow int: 20000 gives 16384, -5 gives nothing.
    const auto positive = [](std::optional<long long> v) -> std::optional<int> {
        if (v && *v > 0)
            return int(std::min<long long>(*v, 16384));
        return std::nullopt;
    };
    args.cacheWidth = positive(control.attrInt("cacheWidth"));
    args.cacheHeight = positive(control.attrInt("cacheHeight"));
    args.antiAlias = control.attrBool("antiAlias", false);
    args.repeat = parseImageRepeat(choiceText(control.findAttr("repeat")));
    args.fit = parseBoxFit(choiceText(control.findAttr("fit")));
    args.colorBlendMode = parseBlendMode(choiceText(control.findAttr("colorBlendMode")));
    args.color = attrColor(control, "color", scheme);
    args.gaplessPlayback = control.attrBool("gaplessPlayback");
    args.excludeFromSemantics = control.attrBool("excludeFromSemantics", false);
    args.filterQuality = parseFilterQuality(choiceText(control.findAttr("filterQuality")));
    const std::optional<BorderRadius> radius = parseBorderRadius(control, "borderRadius");

    // The source's own errors (undecodable Base64) replace the whole control.
    const ImageElementSource source = classifyImageSource(src, srcBase64, args.pageArgs);
    // m_box is still untouched here, so it keeps what an earlier build gave it. The page arguments
    // are already being followed, so a change in them can still bring a rebuild.
    if (source.kind == ImageElementKind::error)
        throw std::runtime_error(source.errorMessage);

    const ControlPtr errorContent = childInSlot(model, "error_content");
    // Set before applyImageArgs() hands the image its source, so that a failure reported from then
    // on finds the error box in place.
    m_box->setErrorBox(errorContent ? childBox(errorContent->id, childContext(model, context))
                                    : nullptr);
    ClippedImageItem* image = m_box->image();
    image->setClip(radius ? paint::CornerRadii::fromBorderRadius(*radius) : paint::CornerRadii{},
                   false);
    paint::applyImageArgs(*image, args, paint::ImageLoader::instance(), primaryDevicePixelRatio());
    m_box->setRequestedSize(args.width, args.height);

    if (args.excludeFromSemantics) {
        look::setAccessibleIgnored(m_box, true);
    } else {
        // The box is reused between builds, so the mark left by an earlier build that excluded it
        // has to be cleared.
        look::setAccessibleIgnored(m_box, false);
        look::setAccessible(m_box, QAccessible::Graphic, args.semanticsLabel);
    }
}

} // namespace zarn
