/*
 * Sizes children by column counts and places them in one row or in wrapped runs. `build` resolves
 * the counts and spacings against the page width and hands them to the box as one `Settings`
 * value, and `performLayout` turns that into pixel widths and positions. A number that cannot be
 * resolved travels as text in the same settings, so it ends in `showError` just like a width or
 * column count that the layout itself rejects. The page-size connector closes the loop: its
 * callback asks the host for a rebuild, which resolves the numbers again.
 */
#include "ui/controls/layout/responsive_row_control.h"

#include <algorithm>
#include <cmath>

#include "core/conventions.h"
#include "core/debug_log.h"
#include "decode/named_choices.h"
#include "ui/host/control_host.h"
#include "ui/host/layout_conversions.h"
#include "ui/app/zarn_app_services.h"

namespace zarn {

namespace {

// The gap actually left between children is this much smaller than the spacing the widths are
// computed with, so that a full row does not overflow through rounding.
constexpr double kSpacingSlack = 0.1;

} // namespace

ResponsiveRowBox::ResponsiveRowBox(QQuickItem* parent) : MultiChildBox(parent) {}

void ResponsiveRowBox::setSettings(const Settings& settings)
{
    // The comparison covers every member, the per-child counts and the error text included, so a
    // rebuild that changes nothing requests no layout from here.
    if (settings == m_settings)
        return;
    m_settings = settings;
    markNeedsLayout();
}

// Null is accepted: a failed layout then takes the smallest allowed size and shows nothing, and
// the reason stays readable through `layoutError`.
void ResponsiveRowBox::setErrorVisual(QQuickItem* visual)
{
    m_errorVisual = visual;
    if (visual) {
        visual->setParentItem(this);
        visual->setVisible(false);
    }
}

QSizeF ResponsiveRowBox::showError(const layout::BoxConstraints& constraints,
                                   const QString& details)
{
    m_error = details;
    debugLog("ResponsiveRow layout failed: ", details.toStdString());
    // Children are still laid out, at zero size, and hidden. The width loop of the next layout
    // that gets that far makes them visible again.
    for (RenderBox* child : children()) {
        child->layout(layout::BoxConstraints::tight({0, 0}));
        child->setVisible(false);
    }
    if (!m_errorVisual)
        return constraints.smallest();
    m_errorVisual->setProperty("message", QStringLiteral("Error displaying ResponsiveRow"));
    m_errorVisual->setProperty("details", details);
    m_errorVisual->setVisible(true);
    // The width is set before the implicit height is read, because the height of wrapped text can
    // depend on the width it is given.
    const qreal width = constraints.constrainWidth(m_errorVisual->implicitWidth());
    m_errorVisual->setWidth(width);
    const qreal height = constraints.constrainHeight(m_errorVisual->implicitHeight());
    m_errorVisual->setPosition({0, 0});
    m_errorVisual->setHeight(height);
    return {width, height};
}

QSizeF ResponsiveRowBox::performLayout(const layout::BoxConstraints& constraints)
{
    debugLog("ResponsiveRow constraints.maxWidth: ", constraints.maxW);
    debugLog("ResponsiveRow constraints.maxHeight: ", constraints.maxH);
    const Settings& s = m_settings;
    // This check comes first because the other numbers may be only partly filled in when resolving
    // them failed.
    if (!s.error.isEmpty())
        return showError(constraints, s.error);
    if (!constraints.hasBoundedWidth())
        return showError(constraints,
                         QStringLiteral("A responsive row needs a bounded width; it was given an "
                                        "unbounded one."));
    // Written as a negated comparison so that NaN is rejected too; `columns <= 0` would let it
    // through.
    if (!(s.columns > 0) || !std::isfinite(s.columns))
        return showError(constraints, QStringLiteral("The number of columns must be above 0, "
                                                     "not %1.").arg(s.columns));
    const double maxWidth = constraints.maxW;
    // The width of one column once the gaps between all columns are taken off. For 1190 pixels, 12
    // columns and a spacing of 10 it is (1190 - 110) / 12 = 90.
    const double unit = (maxWidth - (s.columns - 1) * s.spacing) / s.columns;

    m_error.clear();
    if (m_errorVisual)
        m_errorVisual->setVisible(false);
    const auto& kids = children();
    std::vector<double> widths(kids.size());
    double sum = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        const double n = i < s.cols.size() ? s.cols[i] : 12;
        // A child also covers the gaps inside its span: with a unit of 90 and a spacing of 10, 6
        // columns give 540 + 50 = 590. A count of 0 gives -10, which fails the whole row.
        const double width = unit * n + (n - 1) * s.spacing;
        if (!std::isfinite(width) || width < 0)
            return showError(constraints,
                             QStringLiteral("A child of %1 columns would be %2 pixels wide.")
                                 .arg(n)
                                 .arg(width));
        widths[i] = width;
        sum += n;
        kids[i]->setVisible(true);
    }
    // A spacing of 10 leaves gaps of 9.9. The floor at 0 keeps a spacing below the slack from
    // making children overlap.
    const double gap = std::max(0.0, s.spacing - kSpacingSlack);
    // Column counts decide this, not pixels: of 12 columns, children of 6 and 6 stay in one row,
    // and 6, 6 and 1 wrap.
    m_wrapped = sum > s.columns;

    // Children at their widths, as tall as they like.
    std::vector<QSizeF> sizes(kids.size());
    for (size_t i = 0; i < kids.size(); ++i)
        sizes[i] = kids[i]->layout({widths[i], widths[i], 0, constraints.maxH});

    if (!m_wrapped) {
        qreal height = 0;
        qreal maxBaseline = 0;
        for (size_t i = 0; i < kids.size(); ++i) {
            height = std::max(height, sizes[i].height());
            // A child without a baseline counts with its full height, so its bottom edge lines up
            // with the baselines of the others.
            maxBaseline = std::max(maxBaseline, kids[i]->baseline().value_or(sizes[i].height()));
        }
        height = constraints.constrainHeight(height);
        // Stretching takes a second layout, since the common height is known only after every
        // child has been measured at its own height.
        if (s.crossAlignment == layout::CrossAxisAlignment::Stretch) {
            for (size_t i = 0; i < kids.size(); ++i)
                sizes[i] = kids[i]->layout(layout::BoxConstraints::tight({widths[i], height}));
        }
        double used = 0;
        for (size_t i = 0; i < kids.size(); ++i)
            used += widths[i] + (i > 0 ? gap : 0);
        // Only the space left after widths and gaps is distributed; `space.between` is added on
        // top of the regular gap when `x` advances.
        const layout::SpaceDistribution space = layout::distributeSpace(
            s.alignment, std::max(0.0, maxWidth - used), int(kids.size()));
        qreal x = space.leading;
        for (size_t i = 0; i < kids.size(); ++i) {
            qreal y = 0;
            switch (s.crossAlignment) {
            case layout::CrossAxisAlignment::End: y = height - sizes[i].height(); break;
            case layout::CrossAxisAlignment::Center: y = (height - sizes[i].height()) / 2; break;
            case layout::CrossAxisAlignment::Baseline:
                // With baselines at 20 and 12, the second child moves down by 8 so that both sit
                // at 20.
                y = maxBaseline - kids[i]->baseline().value_or(sizes[i].height());
                break;
            default: y = 0; break;
            }
            kids[i]->setPosition({x, y});
            x += sizes[i].width() + gap + space.between;
        }
        const QSizeF size = constraints.constrain({maxWidth, height});
        // Positions are worked out from left to right and mirrored last, when every child is
        // placed and the final width is known.
        if (rightToLeft())
            mirrorChildren(size.width());
        return size;
    }

    // Wrapping flow: runs as wide as the row, placed from the top.
    struct Run {
        size_t first = 0, count = 0;
        qreal width = 0, height = 0;
    };
    std::vector<Run> runs;
    Run run;
    for (size_t i = 0; i < kids.size(); ++i) {
        const qreal w = sizes[i].width();
        // A run takes children while they fit. At 1190 pixels, two children of 590 make 1189.9 and
        // a third opens a new run. The count check gives a child wider than the row a run of its
        // own instead of an empty run before it, and the small tolerance absorbs rounding.
        if (run.count > 0 && run.width + gap + w > maxWidth + 1e-9) {
            runs.push_back(run);
            run = Run{i, 0, 0, 0};
        }
        run.width += (run.count > 0 ? gap : 0) + w;
        run.height = std::max(run.height, sizes[i].height());
        ++run.count;
    }
    if (run.count > 0)
        runs.push_back(run);
    qreal y = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& current = runs[r];
        // Each run is aligned by itself, so a short last run has more free space to distribute
        // than a full one.
        const layout::SpaceDistribution space = layout::distributeSpace(
            s.alignment, std::max<qreal>(0, maxWidth - current.width), int(current.count));
        qreal x = space.leading;
        for (size_t i = current.first; i < current.first + current.count; ++i) {
            qreal inRun = 0;
            // Only end and centre move a child within its run; the other alignments leave it at
            // the run's top, at its measured height.
            if (s.crossAlignment == layout::CrossAxisAlignment::End)
                inRun = current.height - sizes[i].height();
            else if (s.crossAlignment == layout::CrossAxisAlignment::Center)
                inRun = (current.height - sizes[i].height()) / 2;
            kids[i]->setPosition({x, y + inRun});
            x += sizes[i].width() + gap + space.between;
        }
        // Run spacing goes between runs and not below the last: heights of 40 and 30 with a
        // spacing of 10 give 80.
        y += current.height + (r + 1 < runs.size() ? s.runSpacing : 0);
    }
    const QSizeF size = constraints.constrain({maxWidth, y});
    if (rightToLeft())
        mirrorChildren(size.width());
    return size;
}

ResponsiveRowControl::ResponsiveRowControl(ControlHost& host)
    : ControlElement(host), m_box(new ResponsiveRowBox())
{
}

ResponsiveRowControl::~ResponsiveRowControl()
{
    // The connector goes before the box because its callback captures this control.
    m_pageSize.reset();
    delete m_box; // owns the error visual through its item children
}

layout::RenderBox* ResponsiveRowControl::box() const
{
    return m_box;
}

void ResponsiveRowControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("ResponsiveRow build: ", controlId());
    // Created on the first build and kept. The callback passes no size on; the rebuild it asks for
    // reads the current value below.
    if (!m_pageSize) {
        m_pageSize = ZarnStoreMixin::withPageSize(services().store(),
                                                  [this](const PageSizeViewModel&) {
                                                      host().rebuild();
                                                  });
    }
    if (!m_errorVisual) {
        m_errorVisual = services().createVisual(QStringLiteral("ErrorBox"));
        if (m_errorVisual) {
            // The QObject parent is what makes the box delete the visual; `setErrorVisual` adds
            // the item parent, which places it in the scene.
            m_errorVisual->setParent(m_box);
            m_box->setErrorVisual(m_errorVisual);
        }
    }
    const double pageWidth = m_pageSize->value() ? m_pageSize->value()->size.width : 0;

    const BuildContext children = childContext(model, context);
    std::vector<layout::RenderBox*> boxes;
    // One list supplies both the boxes and the column counts, because `performLayout` matches them
    // by index.
    std::vector<ControlPtr> visible = visibleChildren(model);
    for (const ControlPtr& child : visible)
        boxes.push_back(childBox(child->id, children));

    ResponsiveRowBox::Settings settings;
    // The wrap alignment and the row's main alignment take the same names.
    settings.alignment = toLayout(
        *parseMainAxisAlignment(choiceText(control.findAttr("alignment")), MainAxisAlignment::start));
    settings.crossAlignment = toLayout(*parseCrossAxisAlignment(
        choiceText(control.findAttr("verticalAlignment")), CrossAxisAlignment::start));
    // An exception here does not abort the build: its text goes into the settings, and the box
    // shows it in place of the children.
    try {
        settings.columns = getBreakpointNumber(parseResponsiveNumber(control, "columns", 12), pageWidth);
        settings.spacing = getBreakpointNumber(parseResponsiveNumber(control, "spacing", 10), pageWidth);
        settings.runSpacing =
            getBreakpointNumber(parseResponsiveNumber(control, "runSpacing", 10), pageWidth);
        for (const ControlPtr& child : visible)
            settings.cols.push_back(
                getBreakpointNumber(parseResponsiveNumber(*child, "col", 12), pageWidth));
    } catch (const std::exception& error) {
        settings.error = QString::fromUtf8(error.what());
    }
    m_box->setRightToLeft(rightToLeft(control, context));
    m_box->setChildren(boxes);
    m_box->setSettings(settings);
}

} // namespace zarn
