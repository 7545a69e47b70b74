#pragma once
// The responsive row: children take a number of the row's columns ("col"), all three numbers
// chosen by the page width's breakpoint; they sit in one row while their columns fit, and wrap
// into runs when they do not.

#include <QtCore/QPointer>

#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"
#include "ui/layout/multi_child_box.h"

namespace zarn {

// Lays out children at the widths of their column counts. When the layout cannot be made (an
// unbounded width, a bad breakpoint), it shows the error visual given to it instead.
class ResponsiveRowBox : public layout::MultiChildBox {
    Q_OBJECT
  public:
    explicit ResponsiveRowBox(QQuickItem* parent = nullptr);

    struct Settings {
        double columns = 12;
        double spacing = 10;
        double runSpacing = 10;
        std::vector<double> cols; // per child, resolved for the page width
        layout::MainAxisAlignment alignment = layout::MainAxisAlignment::Start;
        layout::CrossAxisAlignment crossAlignment = layout::CrossAxisAlignment::Start;
        // Set when the numbers could not be resolved.
        QString error;
        bool operator==(const Settings&) const = default;
    };
    void setSettings(const Settings& settings);
    const Settings& settings() const { return m_settings; }

    // The visual shown on failure (an error box with "message" and "details"); owned by the
    // caller.
    void setErrorVisual(QQuickItem* visual);
    // The failure of the last layout, empty when it succeeded.
    const QString& layoutError() const { return m_error; }
    // Whether the last layout wrapped into runs.
    bool wrapped() const { return m_wrapped; }

  protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

  private:
    QSizeF showError(const layout::BoxConstraints& constraints, const QString& details);

    Settings m_settings;
    QPointer<QQuickItem> m_errorVisual;
    QString m_error;
    bool m_wrapped = false;
};

class ResponsiveRowControl : public ControlElement {
public:
    explicit ResponsiveRowControl(ControlHost& host);
    ~ResponsiveRowControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ResponsiveRowBox* rowBox() const { return m_box; }

private:
    ResponsiveRowBox* m_box;
    QQuickItem* m_errorVisual = nullptr;
    StoreConnectorPtr<PageSizeViewModel> m_pageSize;
};

} // namespace zarn
