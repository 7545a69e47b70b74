/*
 * Holds, for many kinds of control, the values a theme overrides, as plain structs with no
 * behaviour beyond equality. ComponentThemes gathers them by value, so a default-constructed one
 * has its optionals unset and leaves the look to the controls. A control reads the fields of its
 * own struct and resolves those wrapped in StateProp against its current states. The flat button
 * themes take one more step, through buttonStyleFromFlat, before they depend on state. Presence
 * itself carries meaning: a field holding false, zero or an empty list is an override, while an
 * unset field is not.
 */
#pragma once
// Component themes: per-component defaults carried by a Theme. Every value is optional; an unset
// value means the component's own Material default (taken from the design tokens by the control).
// Field names follow the theme object's keys in camel case, with "bgcolor" as backgroundColor.
//
// State-dependent values (WidgetStateProperty, decode/widget_state.h) are resolved by the control
// with its current interaction states.

#include <optional>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/conventions.h"
#include "decode/alignment.h"
#include "decode/borders.h"
#include "decode/box_constraints.h"
#include "decode/box_decoration.h"
#include "decode/button_style.h"
#include "decode/edge_insets.h"
#include "decode/geometry.h"
#include "decode/named_choices.h"
#include "decode/notched_shapes.h"
#include "decode/shadows.h"
#include "decode/text_style.h"
#include "decode/tooltips.h"
#include "decode/visual_density.h"
#include "decode/widget_state.h"

namespace zarn {

// Two questions are layered here. The outer optional tells whether the theme sets the property at
// all; the inner property gives a value for a set of interaction states. Check the optional first
// and resolve second, since dereferencing an empty optional is undefined behaviour.
template <typename T> using StateProp = std::optional<WidgetStateProperty<T>>;

// "appbar_theme"
struct AppBarTheme {
    // Both backgroundColor and color are kept, and neither is folded into the other here, so
    // whoever reads them has to settle which one counts when both are set. A colour of 0 (fully
    // transparent) still counts as set: test for presence, not for the number.
    std::optional<Color> backgroundColor, color, shadowColor, foregroundColor, surfaceTintColor;
    std::optional<TextStyle> titleTextStyle, toolbarTextStyle;
    std::optional<OutlinedBorder> shape;
    std::optional<double> elevation, titleSpacing, scrollElevation, toolbarHeight;
    // An optional bool has three states. Writing `if (centerTitle)` asks whether the theme
    // mentions the setting and is true even when it holds false; read the flag with `value_or` or
    // by dereferencing after the check.
    std::optional<bool> centerTitle;
    // Compares member by member in declaration order, so a field added above takes part without
    // further work, as long as its type has an == of its own. Doubles are compared exactly, and a
    // field holding NaN makes a theme unequal even to itself. An unset field differs from one set
    // to the same value the control would have chosen.
    bool operator==(const AppBarTheme&) const = default;
};

// "badge_theme"
struct BadgeTheme {
    std::optional<Color> backgroundColor, textColor;
    std::optional<TextStyle> textStyle;
    std::optional<EdgeInsets> padding;
    // Alignment and offset are each a single optional, so a theme gives the whole value or none of
    // it; one axis cannot be left to the control's default while the other is overridden.
    std::optional<Alignment> alignment;
    std::optional<Offset> offset;
    std::optional<double> smallSize, largeSize;
    bool operator==(const BadgeTheme&) const = default;
};

// "banner_theme"
struct BannerTheme {
    std::optional<Color> backgroundColor, dividerColor, surfaceTintColor, shadowColor;
    std::optional<double> elevation;
    // The two paddings are independent: setting padding leaves leadingPadding unset, and nothing
    // here copies one to the other.
    std::optional<EdgeInsets> padding, leadingPadding;
    std::optional<TextStyle> contentTextStyle;
    bool operator==(const BannerTheme&) const = default;
};

// "bottom_app_bar_theme"
struct BottomAppBarTheme {
    std::optional<Color> color, shadowColor, surfaceTintColor;
    std::optional<double> elevation, height;
    std::optional<EdgeInsets> padding;
    // A NotchedShape, unlike the OutlinedBorder used for shape in most of these structs, so the
    // two kinds of shape cannot be assigned to each other's field.
    std::optional<NotchedShape> shape;
    bool operator==(const BottomAppBarTheme&) const = default;
};

// "bottom_sheet_theme"
struct BottomSheetTheme {
    // The modal variants sit next to the plain colours as separate fields. With backgroundColor
    // set and modalBackgroundColor unset, this struct records just that; any fallback from the
    // modal value to the plain one belongs to the reader. The same holds for elevation and
    // modalElevation below.
    std::optional<Color> backgroundColor, shadowColor, surfaceTintColor, dragHandleColor,
        modalBackgroundColor, modalBarrierColor;
    std::optional<double> elevation, modalElevation;
    std::optional<OutlinedBorder> shape;
    std::optional<bool> showDragHandle;
    // Optional although it is an enum, so that a theme naming the enum's first value can be told
    // apart from a theme that says nothing about clipping.
    std::optional<Clip> clipBehavior;
    std::optional<BoxConstraints> sizeConstraints;
    bool operator==(const BottomSheetTheme&) const = default;
};

// "button_theme" (legacy buttons)
struct LegacyButtonTheme {
    std::optional<Color> buttonColor, disabledColor, hoverColor, focusColor, highlightColor,
        splashColor;
    // A whole colour scheme nested in one component's theme. The optional covers the scheme as a
    // unit, so its presence says that a scheme was given and nothing about which of its colours
    // matter to the button.
    std::optional<ColorScheme> colorScheme;
    std::optional<bool> alignedDropdown;
    std::optional<double> height, minWidth;
    std::optional<OutlinedBorder> shape;
    std::optional<EdgeInsets> padding;
    bool operator==(const LegacyButtonTheme&) const = default;
};

// "card_theme"
struct CardTheme {
    // Plain colours: one value serves whatever state the card is in, and there is no state set to
    // resolve.
    std::optional<Color> color, shadowColor, surfaceTintColor;
    std::optional<double> elevation;
    std::optional<OutlinedBorder> shape;
    std::optional<Clip> clipBehavior;
    std::optional<EdgeInsets> margin;
    bool operator==(const CardTheme&) const = default;
};

// "checkbox_theme"
struct CheckboxTheme {
    // The colours of the box depend on interaction state, while borderSide and shape below are
    // single values. A border that should differ when, say, the box is hovered cannot be expressed
    // through this struct.
    StateProp<Color> fillColor, overlayColor, checkColor;
    std::optional<double> splashRadius;
    std::optional<VisualDensity> visualDensity;
    std::optional<BorderSide> borderSide;
    std::optional<OutlinedBorder> shape;
    StateProp<MouseCursor> mouseCursor;
    bool operator==(const CheckboxTheme&) const = default;
};

// "chip_theme"
struct ChipTheme {
    // Here color depends on state, while the colours that follow are flat and name their situation
    // instead (disabledColor, selectedColor). Both styles can be set at once, so the reader needs
    // a fixed order of precedence between them.
    StateProp<Color> color;
    std::optional<Color> backgroundColor, shadowColor, surfaceTintColor, disabledColor,
        selectedColor, checkColor, deleteIconColor, secondarySelectedColor, selectedShadowColor;
    std::optional<double> elevation, clickElevation;
    std::optional<OutlinedBorder> shape;
    std::optional<EdgeInsets> padding, labelPadding;
    std::optional<TextStyle> labelTextStyle, secondaryLabelTextStyle;
    std::optional<BorderSide> borderSide;
    std::optional<Brightness> brightness;
    std::optional<bool> showCheckmark;
    // Each optional holds a complete set of constraints. Overriding just a minimum still replaces
    // the whole BoxConstraints value, including the limits the theme did not mean to change.
    std::optional<BoxConstraints> avatarConstraints, deleteIconSizeConstraints;
    bool operator==(const ChipTheme&) const = default;
};

// "data_table_theme"
struct DataTableTheme {
    // The minimum and maximum row heights are separate optionals. A theme may set one of them
    // alone, and this struct neither orders the pair nor derives one from the other.
    std::optional<double> checkboxHorizontalMargin, columnSpacing, dataRowMaxHeight,
        dataRowMinHeight, dividerThickness, horizontalMargin, headingRowHeight;
    // These colours and the cursors below vary with state, but the text styles do not, so a text
    // colour inside dataTextStyle stays the same over every row background.
    StateProp<Color> dataRowColor, headingRowColor;
    std::optional<TextStyle> dataTextStyle, headingTextStyle;
    StateProp<MouseCursor> dataRowCursor, headingCellCursor;
    std::optional<BoxDecoration> decoration;
    std::optional<MainAxisAlignment> headingRowAlignment;
    bool operator==(const DataTableTheme&) const = default;
};

// "date_picker_theme"
struct DatePickerTheme {
    // The range picker has its own background, header, shadow and tint colours beside those of the
    // ordinary picker. They are independent fields: changing backgroundColor does not touch
    // rangePickerBackgroundColor.
    std::optional<Color> backgroundColor, dividerColor, surfaceTintColor, shadowColor,
        headerBackgroundColor, headerForegroundColor, rangePickerBackgroundColor,
        rangePickerHeaderBackgroundColor, rangePickerHeaderForegroundColor,
        rangePickerShadowColor, rangePickerSurfaceTintColor, rangeSelectionBackgroundColor;
    std::optional<double> elevation, rangePickerElevation;
    // These are finished ButtonStyle values, not ButtonKindTheme, so they do not go through
    // buttonStyleFromFlat and their state dependence has to be in them already.
    std::optional<ButtonStyle> cancelButtonStyle, confirmButtonStyle;
    // Day, today and year cells are told apart by field, and states within a cell by the property.
    // A day that is also today therefore has two candidates for its background, dayBackgroundColor
    // and todayBackgroundColor.
    StateProp<Color> dayBackgroundColor, dayOverlayColor, dayForegroundColor,
        todayBackgroundColor, todayForegroundColor, rangeSelectionOverlayColor,
        yearBackgroundColor, yearForegroundColor, yearOverlayColor;
    std::optional<TextStyle> yearTextStyle, dayTextStyle, headerHeadlineTextStyle,
        headerHelpTextStyle, rangePickerHeaderHelpTextStyle, rangePickerHeaderHeadlineTextStyle,
        weekdayTextStyle;
    std::optional<OutlinedBorder> shape, rangePickerShape;
    // One border for all states of the today cell, in contrast to dayShape below, which is
    // resolved per state.
    std::optional<BorderSide> todayBorderSide;
    StateProp<OutlinedBorder> dayShape;
    // "language_code", "country_code", "script_code" of the "locale" object.
    std::optional<std::string> localeLanguageCode, localeCountryCode, localeScriptCode;
    bool operator==(const DatePickerTheme&) const = default;
};

// "dialog_theme"
struct DialogTheme {
    // The barrier colour travels with the dialog's own colours but is a separate override; leaving
    // it unset does not derive it from backgroundColor.
    std::optional<Color> backgroundColor, shadowColor, surfaceTintColor, iconColor, barrierColor;
    std::optional<double> elevation;
    std::optional<OutlinedBorder> shape;
    std::optional<TextStyle> titleTextStyle, contentTextStyle;
    std::optional<Alignment> alignment;
    std::optional<EdgeInsets> actionsPadding, insetPadding;
    std::optional<Clip> clipBehavior;
    bool operator==(const DialogTheme&) const = default;
};

// "divider_theme"
struct DividerTheme {
    std::optional<Color> color;
    // Zero is a meaningful entry for these lengths: a thickness of 0.0 is an override, whereas an
    // unset thickness leaves the choice to the control. Do not treat zero as missing.
    std::optional<double> space, thickness, leadingIndent, trailingIndent;
    bool operator==(const DividerTheme&) const = default;
};

// "dropdown_menu_theme"
struct DropdownMenuTheme {
    // Presence is nested here. A set menuStyle shows that the theme has a menu style object, and
    // its own contents must still be examined before use.
    std::optional<MenuStyle> menuStyle;
    std::optional<TextStyle> textStyle;
    bool operator==(const DropdownMenuTheme&) const = default;
};

// The flat values of a button kind's theme ("elevated_button_theme", "filled_button_theme",
// "outlined_button_theme", "text_button_theme", and "icon_button_theme", which has no
// iconColor, disabledIconColor or textStyle but adds focusColor, highlightColor and hoverColor).
// buttonStyleFromFlat turns them into a state-dependent ButtonStyle.
struct ButtonKindTheme {
    // One flat colour per role, with the disabled variants as separate fields. Since the same
    // struct serves several button kinds, a field that a kind does not use simply stays unset and
    // adds nothing to the derived style.
    std::optional<Color> iconColor, foregroundColor, backgroundColor, shadowColor,
        disabledBackgroundColor, disabledForegroundColor, disabledIconColor, overlayColor,
        surfaceTintColor;
    std::optional<Color> focusColor, highlightColor, hoverColor; // icon buttons only
    std::optional<double> elevation, iconSize;
    std::optional<EdgeInsets> padding;
    std::optional<bool> enableFeedback;
    // The state dependence of the cursor is held as this pair and becomes one property in the
    // derived style. Either may be set alone.
    std::optional<MouseCursor> disabledMouseCursor, enabledMouseCursor;
    std::optional<OutlinedBorder> shape;
    std::optional<TextStyle> textStyle;
    std::optional<VisualDensity> visualDensity;
    std::optional<BorderSide> borderSide;
    std::optional<Duration> animationDuration;
    std::optional<Alignment> alignment;
    // Three independent sizes. No order between minimum and maximum is checked here, and fixedSize
    // does not clear the other two when it is set.
    std::optional<Size> fixedSize, maximumSize, minimumSize;
    bool operator==(const ButtonKindTheme&) const = default;
};

// The standard derivation of a button style from flat values: foreground, icon and background
// colours with their disabled variants in the disabled state; the overlay colour (else the
// foreground, else the icon button's hover/focus/highlight colours) at the Material 3
// state-layer opacities (hovered 0.08, focused 0.1, pressed 0.1); the mouse cursor
// enabled/disabled; the other values in every state. Unset values stay unset.
ButtonStyle buttonStyleFromFlat(const ButtonKindTheme& flat);

// "expansion_tile_theme"
struct ExpansionTileTheme {
    // Expanded and collapsed looks are paired by name (iconColor with collapsedIconColor, and so
    // on) instead of by a state property. Code that animates between them reads both fields and
    // must handle either being unset.
    std::optional<Color> backgroundColor, iconColor, textColor, collapsedBackgroundColor,
        collapsedIconColor, collapsedTextColor;
    std::optional<Clip> clipBehavior;
    std::optional<EdgeInsets> tilePadding, controlsPadding;
    std::optional<Alignment> expandedAlignment;
    bool operator==(const ExpansionTileTheme&) const = default;
};

// "floating_action_button_theme"
struct FloatingActionButtonTheme {
    std::optional<Color> backgroundColor, hoverColor, focusColor, foregroundColor, splashColor;
    // Each interaction has its own elevation field, so the control picks by state itself. With
    // elevation 6 and hoverElevation unset, nothing here says that a hovered button also uses 6.
    std::optional<double> elevation, focusElevation, hoverElevation, highlightElevation,
        disabledElevation, extendedIconLabelSpacing, iconSize;
    std::optional<OutlinedBorder> shape;
    std::optional<bool> enableFeedback;
    std::optional<EdgeInsets> extendedPadding;
    std::optional<TextStyle> extendedTextStyle;
    StateProp<MouseCursor> mouseCursor;
    // Separate limits for the extended button and the ordinary one; setting one pair of
    // constraints leaves the other unset.
    std::optional<BoxConstraints> extendedSizeConstraints, sizeConstraints;
    bool operator==(const FloatingActionButtonTheme&) const = default;
};

// "icon_theme"
struct IconTheme {
    std::optional<Color> color;
    std::optional<bool> applyTextScaling;
    std::optional<double> fill, opacity, size, opticalSize, grade, weight;
    // An empty list differs from an unset one: the first states that icons have no shadows, the
    // second leaves them to the default. Testing only whether the list is empty would lose that
    // difference.
    std::optional<std::vector<BoxShadow>> shadows;
    bool operator==(const IconTheme&) const = default;
};

// "list_tile_theme"
struct ListTileTheme {
    // Selection is expressed by selectedColor and selectedTileColor, not by a state property, so
    // only mouseCursor in this struct needs the control's states to be resolved.
    std::optional<Color> iconColor, textColor, backgroundColor, selectedColor, selectedTileColor;
    std::optional<OutlinedBorder> shape;
    std::optional<EdgeInsets> contentPadding;
    std::optional<bool> isThreeLine, enableFeedback, dense;
    std::optional<VisualDensity> visualDensity;
    std::optional<TextStyle> titleTextStyle, subtitleTextStyle, leadingAndTrailingTextStyle;
    std::optional<double> minVerticalPadding, horizontalSpacing, minLeadingWidth, minTileHeight;
    StateProp<MouseCursor> mouseCursor;
    bool operator==(const ListTileTheme&) const = default;
};

// "navigation_bar_theme"
struct NavigationBarTheme {
    std::optional<Color> backgroundColor, shadowColor, surfaceTintColor, indicatorColor;
    StateProp<Color> overlayColor;
    std::optional<double> elevation, height;
    // Because the whole text style depends on state, resolving it once gives weight, size and
    // colour together; there is no separate label colour to merge in.
    StateProp<TextStyle> labelTextStyle;
    std::optional<OutlinedBorder> indicatorShape;
    std::optional<NavigationDestinationLabelBehavior> labelBehavior;
    bool operator==(const NavigationBarTheme&) const = default;
};

// "navigation_drawer_theme"
struct NavigationDrawerTheme {
    std::optional<Color> backgroundColor, shadowColor, surfaceTintColor, indicatorColor;
    std::optional<double> elevation, tileHeight;
    StateProp<TextStyle> labelTextStyle;
    std::optional<OutlinedBorder> indicatorShape;
    bool operator==(const NavigationDrawerTheme&) const = default;
};

// Used inside an optional, so `none`, which asks for no labels, stays distinct from a theme that
// does not mention labels.
enum class NavigationRailLabelType { none, selected, all };

// "navigation_rail_theme"
struct NavigationRailTheme {
    std::optional<Color> backgroundColor, indicatorColor;
    std::optional<double> elevation, minWidth, groupAlignment, minExtendedWidth;
    // Two styles chosen by selection, where the navigation bar and drawer use one state-dependent
    // labelTextStyle. Code shared between them has to allow for both forms.
    std::optional<TextStyle> unselectedLabelTextStyle, selectedLabelTextStyle;
    std::optional<NavigationRailLabelType> labelType;
    std::optional<OutlinedBorder> indicatorShape;
    std::optional<bool> useIndicator;
    bool operator==(const NavigationRailTheme&) const = default;
};

// "popup_menu_theme"
struct PopupMenuTheme {
    std::optional<Color> color, surfaceTintColor, shadowColor, iconColor;
    // Both textStyle and the state-dependent labelTextStyle may be set. They are kept apart here,
    // and the reader decides how they combine.
    std::optional<TextStyle> textStyle;
    StateProp<TextStyle> labelTextStyle;
    std::optional<bool> enableFeedback;
    std::optional<double> elevation, iconSize;
    std::optional<PopupMenuPosition> menuPosition;
    StateProp<MouseCursor> mouseCursor;
    std::optional<OutlinedBorder> shape;
    std::optional<EdgeInsets> menuPadding;
    bool operator==(const PopupMenuTheme&) const = default;
};

// "progress_indicator_theme"
struct ProgressIndicatorTheme {
    // One colour serves both indicator forms, while the track colour is split into circular and
    // linear, so a theme can override the track of one form only.
    std::optional<Color> color, circularTrackColor, linearTrackColor, refreshBackgroundColor;
    std::optional<double> linearMinHeight;
    bool operator==(const ProgressIndicatorTheme&) const = default;
};

// "radio_theme"
struct RadioTheme {
    StateProp<Color> fillColor, overlayColor;
    std::optional<double> splashRadius;
    std::optional<VisualDensity> visualDensity;
    StateProp<MouseCursor> mouseCursor;
    bool operator==(const RadioTheme&) const = default;
};

// "scrollbar_theme"
struct ScrollbarTheme {
    // Presence says even less here than for a plain flag. A set thumbVisibility may still resolve
    // to false for the current states, so three steps are needed: check the optional, resolve,
    // then read the bool.
    StateProp<bool> trackVisibility, thumbVisibility;
    StateProp<Color> trackColor, trackBorderColor, thumbColor;
    StateProp<double> thickness;
    std::optional<double> radius, crossAxisMargin, mainAxisMargin, minThumbLength;
    std::optional<bool> interactive;
    bool operator==(const ScrollbarTheme&) const = default;
};

// "search_bar_theme"
struct SearchBarTheme {
    // Nearly all of the search bar's look is resolved by state, including elevation, shape and
    // padding. SearchViewTheme has fields of the same names as plain optionals, so values cannot
    // be copied from one struct to the other without wrapping or resolving.
    StateProp<Color> surfaceTintColor, shadowColor, backgroundColor, overlayColor;
    StateProp<double> elevation;
    StateProp<TextStyle> textStyle, hintStyle;
    StateProp<OutlinedBorder> shape;
    std::optional<TextCapitalization> textCapitalization;
    StateProp<EdgeInsets> padding;
    std::optional<BoxConstraints> sizeConstraints;
    // The border has a type of its own, WidgetStateBorderSide, in place of StateProp<BorderSide>;
    // generic code written for StateProp does not accept it.
    std::optional<WidgetStateBorderSide> borderSide;
    bool operator==(const SearchBarTheme&) const = default;
};

// "search_view_theme"
struct SearchViewTheme {
    std::optional<Color> backgroundColor, surfaceTintColor, dividerColor;
    std::optional<double> elevation, headerHeight;
    std::optional<TextStyle> headerHintTextStyle, headerTextStyle;
    std::optional<OutlinedBorder> shape;
    std::optional<BorderSide> borderSide;
    std::optional<BoxConstraints> sizeConstraints;
    bool operator==(const SearchViewTheme&) const = default;
};

// "segmented_button_theme"
struct SegmentedButtonTheme {
    // An empty string here still counts as set. Only the unset optional leaves the choice of icon
    // to the control.
    std::optional<std::string> selectedIcon; // icon name
    std::optional<ButtonStyle> style;
    bool operator==(const SegmentedButtonTheme&) const = default;
};

// "slider_theme"
struct SliderTheme {
    // The disabled look is spelled out in separate fields, so the control chooses between, for
    // example, thumbColor and disabledThumbColor by itself. In this struct only the mouse cursor
    // is a state property.
    std::optional<Color> activeTrackColor, inactiveTrackColor, thumbColor, overlayColor,
        valueIndicatorColor, disabledThumbColor, activeTickMarkColor,
        disabledActiveTickMarkColor, disabledActiveTrackColor, disabledInactiveTickMarkColor,
        disabledInactiveTrackColor, disabledSecondaryActiveTrackColor, inactiveTickMarkColor,
        overlappingShapeStrokeColor, secondaryActiveTrackColor, valueIndicatorStrokeColor;
    std::optional<TextStyle> valueIndicatorTextStyle;
    StateProp<MouseCursor> mouseCursor;
    std::optional<double> minThumbSeparation, trackHeight;
    std::optional<SliderInteraction> interaction;
    bool operator==(const SliderTheme&) const = default;
};

// "snackbar_theme"
struct SnackBarTheme {
    // Action colours come in enabled and disabled pairs. An unset disabled colour is not filled
    // from its enabled partner here.
    std::optional<Color> backgroundColor, actionTextColor, actionBackgroundColor, closeIconColor,
        disabledActionTextColor, disabledActionBackgroundColor;
    std::optional<double> elevation, width, actionOverflowThreshold;
    std::optional<OutlinedBorder> shape;
    std::optional<SnackBarBehavior> behavior;
    std::optional<TextStyle> contentTextStyle;
    std::optional<EdgeInsets> insetPadding;
    std::optional<DismissDirection> dismissDirection;
    std::optional<bool> showCloseIcon;
    bool operator==(const SnackBarTheme&) const = default;
};

// "switch_theme"
struct SwitchTheme {
    StateProp<Color> thumbColor, trackColor, overlayColor, trackOutlineColor;
    std::optional<double> splashRadius;
    // The property yields a name for each set of states, so the icon may change as the switch is
    // turned on. Resolve it before looking the name up.
    StateProp<std::string> thumbIcon; // icon names
    StateProp<double> trackOutlineWidth;
    StateProp<MouseCursor> mouseCursor;
    bool operator==(const SwitchTheme&) const = default;
};

// The tab bar's underline indicator (set only when the theme asks for one).
struct TabIndicator {
    // These three are not optional: once an indicator exists, each has a value, and absence is
    // expressed only by the optional around the whole struct in TabBarTheme.
    BorderRadius borderRadius;
    BorderSide borderSide;
    EdgeInsets insets;
    bool operator==(const TabIndicator&) const = default;
};

// "tabs_theme"
struct TabBarTheme {
    std::optional<Color> indicatorColor, dividerColor, labelColor, unselectedLabelColor;
    StateProp<Color> overlayColor;
    // True: the indicator spans the whole tab; false: the label. Always set when "tabs_theme"
    // is present.
    std::optional<bool> indicatorTabSize;
    // Independent of indicatorColor above. Both can be set, and nothing here copies that colour
    // into the indicator's borderSide.
    std::optional<TabIndicator> indicator;
    std::optional<EdgeInsets> labelPadding;
    StateProp<MouseCursor> mouseCursor;
    std::optional<double> dividerHeight;
    std::optional<TextStyle> labelTextStyle, unselectedLabelTextStyle;
    bool operator==(const TabBarTheme&) const = default;
};

// "time_picker_theme"
struct TimePickerTheme {
    // Colours for the dial, the day period and the hour and minute fields are flat. The separator
    // between the fields is the exception: its colour and text style below depend on state.
    std::optional<Color> backgroundColor, dayPeriodColor, dayPeriodTextColor, dialBackgroundColor,
        dialHandColor, dialTextColor, entryModeIconColor, hourMinuteColor, hourMinuteTextColor;
    std::optional<double> elevation;
    std::optional<EdgeInsets> padding;
    std::optional<OutlinedBorder> shape, dayPeriodShape, hourMinuteShape;
    std::optional<BorderSide> dayPeriodBorderSide;
    std::optional<TextStyle> dayPeriodTextStyle, dialTextStyle, helpTextStyle,
        hourMinuteTextStyle;
    std::optional<ButtonStyle> cancelButtonStyle, confirmButtonStyle;
    StateProp<Color> timeSelectorSeparatorColor;
    StateProp<TextStyle> timeSelectorSeparatorTextStyle;
    bool operator==(const TimePickerTheme&) const = default;
};

// "tooltip_theme"
struct TooltipTheme {
    std::optional<bool> enableFeedback, excludeFromSemantics, preferBelow;
    std::optional<double> height, verticalOffset;
    std::optional<TextStyle> textStyle;
    std::optional<EdgeInsets> padding, margin;
    // A duration of zero is an override like any other, asking for no wait or no delay, and must
    // not be mistaken for an unset one.
    std::optional<Duration> waitDuration, exitDuration, showDuration;
    std::optional<TooltipTriggerMode> triggerMode;
    std::optional<BoxDecoration> decoration;
    bool operator==(const TooltipTheme&) const = default;
};

// Every component theme of a Theme.
struct ComponentThemes {
    // Members are held by value, never null, and exist even when the theme says nothing about a
    // component. A reader can go straight to a field and needs to check only that field's
    // optional.
    AppBarTheme appBar;
    BadgeTheme badge;
    BannerTheme banner;
    BottomAppBarTheme bottomAppBar;
    BottomSheetTheme bottomSheet;
    LegacyButtonTheme button;
    CardTheme card;
    CheckboxTheme checkbox;
    ChipTheme chip;
    DataTableTheme dataTable;
    DatePickerTheme datePicker;
    DialogTheme dialog;
    DividerTheme divider;
    DropdownMenuTheme dropdownMenu;
    // The elevated, filled, icon, outlined and text buttons share one type, so passing the wrong
    // member to buttonStyleFromFlat compiles without complaint. Check the member name when copying
    // such a call.
    ButtonKindTheme elevatedButton;
    ExpansionTileTheme expansionTile;
    ButtonKindTheme filledButton;
    FloatingActionButtonTheme floatingActionButton;
    ButtonKindTheme iconButton;
    IconTheme icon;
    ListTileTheme listTile;
    NavigationBarTheme navigationBar;
    NavigationDrawerTheme navigationDrawer;
    NavigationRailTheme navigationRail;
    ButtonKindTheme outlinedButton;
    PopupMenuTheme popupMenu;
    ProgressIndicatorTheme progressIndicator;
    RadioTheme radio;
    ScrollbarTheme scrollbar;
    SearchBarTheme searchBar;
    SearchViewTheme searchView;
    SegmentedButtonTheme segmentedButton;
    SliderTheme slider;
    SnackBarTheme snackBar;
    // Breaks the naming pattern of its neighbours because `switch` is a reserved word in C++.
    SwitchTheme switchTheme;
    TabBarTheme tabBar;
    ButtonKindTheme textButton;
    TimePickerTheme timePicker;
    TooltipTheme tooltip;
};

} // namespace zarn
