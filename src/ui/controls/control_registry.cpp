/*
 * Maps a control's type name to the function that builds its element, and a material type to its
 * iOS-style twin. Both tables are constants built at compile time, so there is no registration
 * step and no order of calls to respect, and lookups change nothing. The two public functions go
 * through findRow, a binary search that relies on the rows being sorted by name, which the static
 * assertions enforce. A twin's name is in turn a key of the factory table, so a caller can resolve
 * the twin first and then look up its factory. The includes are needed because makeControl
 * constructs each listed class.
 */
#include "ui/controls/control_registry.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ui/controls/app/zarn_app_control.h"
#include "ui/controls/buttons/chip_control.h"
#include "ui/controls/buttons/elevated_button_control.h"
#include "ui/controls/buttons/filled_button_control.h"
#include "ui/controls/buttons/filled_tonal_button_control.h"
#include "ui/controls/buttons/floating_action_button_control.h"
#include "ui/controls/buttons/icon_button_control.h"
#include "ui/controls/buttons/outlined_button_control.h"
#include "ui/controls/buttons/text_button_control.h"
#include "ui/controls/canvas/canvas_control.h"
#include "ui/controls/charts/bar_chart_control.h"
#include "ui/controls/charts/line_chart_control.h"
#include "ui/controls/charts/pie_chart_control.h"
#include "ui/controls/cupertino/cupertino_action_sheet_action_control.h"
#include "ui/controls/cupertino/cupertino_action_sheet_control.h"
#include "ui/controls/cupertino/cupertino_activity_indicator_control.h"
#include "ui/controls/cupertino/cupertino_alert_dialog_control.h"
#include "ui/controls/cupertino/cupertino_app_bar_control.h"
#include "ui/controls/cupertino/cupertino_bottom_sheet_control.h"
#include "ui/controls/cupertino/cupertino_button_control.h"
#include "ui/controls/cupertino/cupertino_checkbox_control.h"
#include "ui/controls/cupertino/cupertino_context_menu_action_control.h"
#include "ui/controls/cupertino/cupertino_context_menu_control.h"
#include "ui/controls/cupertino/cupertino_date_picker_control.h"
#include "ui/controls/cupertino/cupertino_dialog_action_control.h"
#include "ui/controls/cupertino/cupertino_list_tile_control.h"
#include "ui/controls/cupertino/cupertino_navigation_bar_control.h"
#include "ui/controls/cupertino/cupertino_picker_control.h"
#include "ui/controls/cupertino/cupertino_radio_control.h"
#include "ui/controls/cupertino/cupertino_segmented_control.h"
#include "ui/controls/cupertino/cupertino_slider_control.h"
#include "ui/controls/cupertino/cupertino_switch_control.h"
#include "ui/controls/cupertino/cupertino_timer_picker_control.h"
#include "ui/controls/dialogs/alertdialog.h"
#include "ui/controls/dialogs/banner.h"
#include "ui/controls/dialogs/bottomsheet.h"
#include "ui/controls/dialogs/datepicker.h"
#include "ui/controls/dialogs/snackbar.h"
#include "ui/controls/dialogs/timepicker.h"
#include "ui/controls/gestures/dismissible_control.h"
#include "ui/controls/gestures/drag_target_control.h"
#include "ui/controls/gestures/draggable_control.h"
#include "ui/controls/gestures/gesture_detector_control.h"
#include "ui/controls/gestures/interactive_viewer_control.h"
#include "ui/controls/gestures/window_drag_area_control.h"
#include "ui/controls/images/animated_switcher_control.h"
#include "ui/controls/images/circle_avatar_control.h"
#include "ui/controls/images/image_control.h"
#include "ui/controls/images/merge_semantics_control.h"
#include "ui/controls/images/placeholder_control.h"
#include "ui/controls/images/progress_bar_control.h"
#include "ui/controls/images/progress_ring_control.h"
#include "ui/controls/images/selection_area_control.h"
#include "ui/controls/images/semantics_control.h"
#include "ui/controls/images/shader_mask_control.h"
#include "ui/controls/images/transparent_pointer_control.h"
#include "ui/controls/inputs/autocomplete_control.h"
#include "ui/controls/inputs/autofill_group_control.h"
#include "ui/controls/inputs/dropdown_control.h"
#include "ui/controls/inputs/dropdown_m2_control.h"
#include "ui/controls/inputs/search_bar_control.h"
#include "ui/controls/inputs/text_field_control.h"
#include "ui/controls/layout/card_control.h"
#include "ui/controls/layout/column_control.h"
#include "ui/controls/layout/container_control.h"
#include "ui/controls/layout/divider_control.h"
#include "ui/controls/layout/responsive_row_control.h"
#include "ui/controls/layout/row_control.h"
#include "ui/controls/layout/safe_area_control.h"
#include "ui/controls/layout/stack_control.h"
#include "ui/controls/layout/vertical_divider_control.h"
#include "ui/controls/lists/data_table_control.h"
#include "ui/controls/lists/expansion_panel_list_control.h"
#include "ui/controls/lists/expansion_tile_control.h"
#include "ui/controls/lists/grid_view_control.h"
#include "ui/controls/lists/list_tile_control.h"
#include "ui/controls/lists/list_view_control.h"
#include "ui/controls/lists/reorderable_list_view_control.h"
#include "ui/controls/markdown/markdown_control.h"
#include "ui/controls/menus/menu_bar_control.h"
#include "ui/controls/menus/menu_item_button_control.h"
#include "ui/controls/menus/popup_menu_button_control.h"
#include "ui/controls/menus/popup_menu_item_control.h"
#include "ui/controls/menus/submenu_button_control.h"
#include "ui/controls/navigation/app_bar_control.h"
#include "ui/controls/navigation/bottom_app_bar_control.h"
#include "ui/controls/navigation/navigation_bar_control.h"
#include "ui/controls/navigation/navigation_drawer_control.h"
#include "ui/controls/navigation/navigation_rail_control.h"
#include "ui/controls/navigation/tabs_control.h"
#include "ui/controls/page/page_control.h"
#include "ui/controls/page/pagelet_control.h"
#include "ui/controls/page/view_control.h"
#include "ui/controls/services/file_picker_control.h"
#include "ui/controls/services/haptic_feedback_control.h"
#include "ui/controls/services/semantics_service_control.h"
#include "ui/controls/services/shake_detector_control.h"
#include "ui/controls/text/icon_control.h"
#include "ui/controls/text/text_control.h"
#include "ui/controls/toggles/checkbox_control.h"
#include "ui/controls/toggles/radio_control.h"
#include "ui/controls/toggles/radio_group_control.h"
#include "ui/controls/toggles/range_slider_control.h"
#include "ui/controls/toggles/segmented_button_control.h"
#include "ui/controls/toggles/slider_control.h"
#include "ui/controls/toggles/switch_control.h"

namespace zarn {

namespace {

// Sorted by name. Add a row when a control type gets its element.
constexpr std::array kFactories = std::to_array<std::pair<std::string_view, ControlFactory>>({
    {"alertdialog", &makeControl<AlertDialogControl>},
    {"animatedswitcher", &makeControl<AnimatedSwitcherControl>},
    {"appbar", &makeControl<AppBarControl>},
    {"autocomplete", &makeControl<AutocompleteControl>},
    {"autofillgroup", &makeControl<AutofillGroupControl>},
    {"banner", &makeControl<BannerControl>},
    {"barchart", &makeControl<BarChartControl>},
    {"bottomappbar", &makeControl<BottomAppBarControl>},
    {"bottomsheet", &makeControl<BottomSheetControl>},
    {"canvas", &makeControl<CanvasControl>},
    {"card", &makeControl<CardControl>},
    {"checkbox", &makeControl<CheckboxControl>},
    {"chip", &makeControl<ChipControl>},
    {"circleavatar", &makeControl<CircleAvatarControl>},
    {"column", &makeControl<ColumnControl>},
    {"container", &makeControl<ContainerControl>},
    {"cupertinoactionsheet", &makeControl<CupertinoActionSheetControl>},
    {"cupertinoactionsheetaction", &makeControl<CupertinoActionSheetActionControl>},
    {"cupertinoactivityindicator", &makeControl<CupertinoActivityIndicatorControl>},
    {"cupertinoalertdialog", &makeControl<CupertinoAlertDialogControl>},
    {"cupertinoappbar", &makeControl<CupertinoAppBarControl>},
    {"cupertinobottomsheet", &makeControl<CupertinoBottomSheetControl>},
    {"cupertinobutton", &makeControl<CupertinoButtonControl>},
    {"cupertinocheckbox", &makeControl<CupertinoCheckboxControl>},
    {"cupertinocontextmenu", &makeControl<CupertinoContextMenuControl>},
    {"cupertinocontextmenuaction", &makeControl<CupertinoContextMenuActionControl>},
    {"cupertinodatepicker", &makeControl<CupertinoDatePickerControl>},
    {"cupertinodialogaction", &makeControl<CupertinoDialogActionControl>},
    {"cupertinolisttile", &makeControl<CupertinoListTileControl>},
    {"cupertinonavigationbar", &makeControl<CupertinoNavigationBarControl>},
    {"cupertinopicker", &makeControl<CupertinoPickerControl>},
    {"cupertinoradio", &makeControl<CupertinoRadioControl>},
    {"cupertinosegmentedbutton", &makeControl<CupertinoSegmentedButtonControl>},
    {"cupertinoslider", &makeControl<CupertinoSliderControl>},
    {"cupertinoslidingsegmentedbutton", &makeControl<CupertinoSlidingSegmentedButtonControl>},
    {"cupertinoswitch", &makeControl<CupertinoSwitchControl>},
    {"cupertinotimerpicker", &makeControl<CupertinoTimerPickerControl>},
    {"datatable", &makeControl<DataTableControl>},
    {"datepicker", &makeControl<DatePickerControl>},
    {"dismissible", &makeControl<DismissibleControl>},
    {"divider", &makeControl<DividerControl>},
    {"draggable", &makeControl<DraggableControl>},
    {"dragtarget", &makeControl<DragTargetControl>},
    {"dropdown", &makeControl<DropdownControl>},
    {"dropdownm2", &makeControl<DropdownM2Control>},
    {"elevatedbutton", &makeControl<ElevatedButtonControl>},
    {"expansionpanellist", &makeControl<ExpansionPanelListControl>},
    {"expansiontile", &makeControl<ExpansionTileControl>},
    {"filepicker", &makeControl<FilePickerControl>},
    {"filledbutton", &makeControl<FilledButtonControl>},
    {"filledtonalbutton", &makeControl<FilledTonalButtonControl>},
    {"floatingactionbutton", &makeControl<FloatingActionButtonControl>},
    {"gesturedetector", &makeControl<GestureDetectorControl>},
    {"gridview", &makeControl<GridViewControl>},
    {"hapticfeedback", &makeControl<HapticFeedbackControl>},
    {"icon", &makeControl<IconControl>},
    {"iconbutton", &makeControl<IconButtonControl>},
    {"image", &makeControl<ImageControl>},
    {"interactiveviewer", &makeControl<InteractiveViewerControl>},
    {"linechart", &makeControl<LineChartControl>},
    {"listtile", &makeControl<ListTileControl>},
    {"listview", &makeControl<ListViewControl>},
    {"markdown", &makeControl<MarkdownControl>},
    {"menubar", &makeControl<MenuBarControl>},
    {"menuitembutton", &makeControl<MenuItemButtonControl>},
    {"mergesemantics", &makeControl<MergeSemanticsControl>},
    {"navigationbar", &makeControl<NavigationBarControl>},
    {"navigationdrawer", &makeControl<NavigationDrawerControl>},
    {"navigationrail", &makeControl<NavigationRailControl>},
    {"outlinedbutton", &makeControl<OutlinedButtonControl>},
    {"page", &makeControl<PageControl>},
    {"pagelet", &makeControl<PageletControl>},
    {"piechart", &makeControl<PieChartControl>},
    {"placeholder", &makeControl<PlaceholderControl>},
    {"popupmenubutton", &makeControl<PopupMenuButtonControl>},
    {"popupmenuitem", &makeControl<PopupMenuItemControl>},
    {"progressbar", &makeControl<ProgressBarControl>},
    {"progressring", &makeControl<ProgressRingControl>},
    {"radio", &makeControl<RadioControl>},
    {"radiogroup", &makeControl<RadioGroupControl>},
    {"rangeslider", &makeControl<RangeSliderControl>},
    {"reorderablelistview", &makeControl<ReorderableListViewControl>},
    {"responsiverow", &makeControl<ResponsiveRowControl>},
    {"row", &makeControl<RowControl>},
    {"safearea", &makeControl<SafeAreaControl>},
    {"searchbar", &makeControl<SearchBarControl>},
    {"segmentedbutton", &makeControl<SegmentedButtonControl>},
    {"selectionarea", &makeControl<SelectionAreaControl>},
    {"semantics", &makeControl<SemanticsControl>},
    {"semanticsservice", &makeControl<SemanticsServiceControl>},
    {"shadermask", &makeControl<ShaderMaskControl>},
    {"shakedetector", &makeControl<ShakeDetectorControl>},
    {"slider", &makeControl<SliderControl>},
    {"snackbar", &makeControl<SnackBarControl>},
    {"stack", &makeControl<StackControl>},
    {"submenubutton", &makeControl<SubmenuButtonControl>},
    {"switch", &makeControl<SwitchControl>},
    {"tabs", &makeControl<TabsControl>},
    {"text", &makeControl<TextControl>},
    {"textbutton", &makeControl<TextButtonControl>},
    {"textfield", &makeControl<TextFieldControl>},
    {"timepicker", &makeControl<TimePickerControl>},
    {"transparentpointer", &makeControl<TransparentPointerControl>},
    {"verticaldivider", &makeControl<VerticalDividerControl>},
    // Views are built by the page; elsewhere a view is an unknown control.
    {"view", &makeViewControl},
    {"windowdragarea", &makeControl<WindowDragAreaControl>},
    {"zarnapp", &makeControl<ZarnAppControl>},
});

// Sorted by the material type: the iOS-style control each one builds under the adaptive rule. Add a
// row when a twin gets its element.
constexpr std::array kAdaptiveTwins = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"alertdialog", "cupertinoalertdialog"},
    {"appbar", "cupertinoappbar"},
    {"checkbox", "cupertinocheckbox"},
    {"elevatedbutton", "cupertinobutton"},
    {"filledbutton", "cupertinobutton"},
    {"filledtonalbutton", "cupertinobutton"},
    {"iconbutton", "cupertinobutton"},
    {"listtile", "cupertinolisttile"},
    {"navigationbar", "cupertinonavigationbar"},
    {"outlinedbutton", "cupertinobutton"},
    {"radio", "cupertinoradio"},
    {"slider", "cupertinoslider"},
    {"switch", "cupertinoswitch"},
    {"textbutton", "cupertinobutton"},
});

// Tells whether a table's rows are in ascending order of their first member. It is a template
// because the two tables differ in row type and length, and constexpr so that the assertions below
// can run it during compilation; it costs nothing when the program runs.
template <typename Table>
constexpr bool sortedByName(const Table& table)
{
    // Compares the names only. The default order of pairs would go on to the second member when
    // names tie, and function pointers have no useful order. Names compare character by character
    // with a prefix first, so "dropdown" comes before "dropdownm2" and "cupertinoactionsheet"
    // before "cupertinoactionsheetaction".
    return std::is_sorted(table.begin(), table.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
}
// A row added in the wrong place stops the build here instead of making lookups miss names that
// are in the table. A "tooltip" row, for example, would belong between "timepicker" and
// "transparentpointer". Equal neighbours pass this check, so keeping names unique is up to whoever
// adds a row: the search stops at the first of two equal names and the second is not reached.
static_assert(sortedByName(kFactories));
// The same rule for the twins, where the material name in the first column is the key. The second
// column is free to repeat, as the six button types that share "cupertinobutton" show. That column
// is not checked against the factory table, so a new twin needs its own factory row as well, or
// the name returned for it leads to no factory.
static_assert(sortedByName(kAdaptiveTwins));

// Finds the row whose name equals the key exactly, or returns null. The result points into the
// table itself, whose storage lasts as long as the program, so callers may keep the pointer and
// must not free it. The return type is deduced, because each table has its own row type. Matching
// is case sensitive, and the names in both tables are all lower case.
template <typename Table>
const auto* findRow(const Table& table, std::string_view key)
{
    // Goes to the first row whose name is not less than the key, halving the range at each step.
    // The comparison takes a row on the left and a bare key on the right, so no dummy row has to
    // be built for the search. On an unsorted table the halving could discard the part that holds
    // the key.
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const auto& row, std::string_view k) { return row.first < k; });
    // lower_bound gives a position even when the name is absent, so the row found still has to be
    // compared. "slidera" lands on "snackbar" and gives null, an empty key lands on "alertdialog"
    // and gives null, and a key after "zarnapp" lands on the end, which must be tested first
    // because it cannot be dereferenced. Taking the address of the dereferenced iterator turns it
    // into a plain pointer that can be null.
    return it != table.end() && it->first == key ? &*it : nullptr;
}

} // namespace

// Returns a pointer to the table's entry rather than the function pointer itself, so a caller
// tests the result for null and then dereferences it to call the factory with its host. Each such
// call makes a new element, owned by the unique_ptr it returns.
const ControlFactory* findControlFactory(std::string_view type)
{
    const auto* row = findRow(kFactories, type);
    // An unknown type is an ordinary outcome here, reported as null without an error or a fallback
    // element, so the caller has to decide what to show instead.
    return row ? &row->second : nullptr;
}

// Does a single step and does not look at the platform or at any setting: whether the adaptive
// rule applies is for the caller to decide. The iOS-style names are not keys of this table, so
// asking again with a result, such as "cupertinobutton", gives an empty view.
std::string_view adaptiveTwin(std::string_view type)
{
    // Only material types with a twin have a row, so a miss is common even for types that do have
    // a factory, such as "card" or "column".
    const auto* row = findRow(kAdaptiveTwins, type);
    // The view refers to a string literal in the table and stays valid for the whole run. For a
    // miss it is default constructed, with a null data pointer, so callers should test it with
    // empty() and not pass its data on as a C string.
    return row ? row->second : std::string_view();
}

} // namespace zarn
