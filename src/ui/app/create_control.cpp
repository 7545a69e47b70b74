/*
 * Maps a control's type name to a newly built element by way of the control registry, with an
 * error element as the substitute when no factory is registered. The list of known names is
 * separate from that lookup: it is only handed out through an accessor and does not influence what
 * gets built.
 */
#include "ui/app/create_control.h"

#include <algorithm>
#include <string>

#include "ui/app/control_element.h"
#include "ui/app/error_control.h"
#include "ui/controls/control_registry.h"

namespace zarn {

namespace {

// Every type name of the catalogue. Types without an element in this build show the unknown-type
// error until their family is written.
const std::vector<std::string_view> kKnownTypes = {
    "page", "pagelet", "zarnapp",
    "text", "icon", "divider", "verticaldivider", "column", "row", "responsiverow", "stack",
    "container", "card", "safearea",
    "image", "selectionarea", "circleavatar", "progressring", "progressbar", "placeholder",
    "transparentpointer", "semantics", "mergesemantics", "shadermask", "animatedswitcher",
    "listtile", "expansiontile", "expansionpanellist", "listview", "reorderablelistview",
    "gridview", "datatable",
    "textfield", "autofillgroup", "dropdown", "dropdownm2", "autocomplete", "searchbar",
    "checkbox", "switch", "slider", "rangeslider", "radiogroup", "radio", "segmentedbutton",
    "elevatedbutton", "filledbutton", "filledtonalbutton", "outlinedbutton", "textbutton",
    "iconbutton", "floatingactionbutton", "popupmenubutton", "menubar", "submenubutton",
    "menuitembutton", "chip",
    "alertdialog", "bottomsheet", "snackbar", "banner", "datepicker", "timepicker",
    "tabs", "navigationrail", "navigationbar", "bottomappbar",
    "gesturedetector", "draggable", "dragtarget", "dismissible", "interactiveviewer",
    "windowdragarea",
    "canvas",
    "linechart", "barchart", "piechart",
    "cupertinobutton", "cupertinodialogaction", "cupertinoslidingsegmentedbutton",
    "cupertinosegmentedbutton", "cupertinodatepicker", "cupertinotimerpicker", "cupertinopicker",
    "cupertinobottomsheet", "cupertinolisttile", "cupertinoactionsheet",
    "cupertinoactionsheetaction", "cupertinotextfield", "cupertinocheckbox", "cupertinoswitch",
    "cupertinoslider", "cupertinoradio", "cupertinoactivityindicator", "cupertinocontextmenu",
    "cupertinocontextmenuaction", "cupertinoalertdialog", "cupertinonavigationbar",
    "filepicker", "hapticfeedback", "shakedetector", "semanticsservice",
    "markdown",
};

} // namespace

// The caller owns the returned element. The host is passed on to the factory or to the error
// element.
std::unique_ptr<ControlElement> createWidget(std::string_view type, ControlHost& host)
{
    // The registry alone decides. A name in kKnownTypes without a factory ends in the same error
    // as a name nobody has heard of.
    if (const ControlFactory* factory = findControlFactory(type))
        return (*factory)(host);
    // The type "foo" gives the text "Unknown control: foo".
    return std::make_unique<ErrorControl>(host, "Unknown control: " + std::string(type));
}

// Returns a reference to a list that lives as long as the program; its views point at string
// literals, so they stay valid as well.
const std::vector<std::string_view>& knownControlTypes() { return kKnownTypes; }

// Asks the same registry as createWidget, so a false result here means createWidget would build
// the error element.
bool hasControlElement(std::string_view type) { return findControlFactory(type) != nullptr; }

} // namespace zarn
