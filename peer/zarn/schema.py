"""The one table of the control types the client builds: attributes with their Python types and
defaults, child slots and events. The control classes, the conversion of values the client writes
back, the parsing of event data and the reference in docs/ are all made from it.

Notation, kept short so the table stays readable:

    attribute:   "wireName:kind=default  what it does"     (default optional, "-" for none)
    slot:        "name*  what it holds"      * = a list of controls, ! = required,
                                             "name|wire" = the children's slot name differs,
                                             ^ = the children carry no slot name (layouts)
    event:       "name:gate:data  what it says"   gate "-" = always sent, data "-" = no data

The wire name is the attribute's spelling in the client (the client lower-cases it); the Python
keyword is its snake_case form ("borderRadius" is `border_radius`, "bgColor" is `bg_color`).
"""

# kind: (Python types accepted, how the reference names it)
KINDS = {
    "bool": ((bool,), "bool", "True or False"),
    "int": ((int,), "int", "a whole number"),
    "float": ((int, float), "float", "a number"),
    "str": ((str, int, float), "str", "text (a number is shown as its text)"),
    "color": ((str,), "colour", "text: \"#rrggbb\", \"#aarrggbb\", a colour name (\"teal\", "
                                "\"amber200\") or a theme colour (\"primary\", \"onSurfaceVariant\", "
                                "...); \",0.5\" after it sets the opacity"),
    "icon": ((str,), "icon", "an icon name: \"add\", \"settings_outlined\", \"favorite_border\", ..."),
    "choice": ((str,), "choice", "one of the names the attribute lists, in any case"),
    "insets": ((int, float, dict), "insets", "a number for every side, or {\"l\", \"t\", \"r\", \"b\"}"),
    "radius": ((int, float, dict), "radius", "a number for every corner, or {\"tl\", \"tr\", \"bl\", "
                                             "\"br\"}"),
    "alignment": ((dict,), "alignment", "{\"x\": -1 to 1, \"y\": -1 to 1}; 0, 0 is the centre"),
    "offset": ((dict, list, tuple), "offset", "{\"x\", \"y\"} or [x, y]"),
    "transform": ((int, float, dict), "transform", "a number, or an object of its parts"),
    "animation": ((int, bool, dict), "animation", "milliseconds, True (one second), or "
                                                  "{\"duration\": ms, \"curve\": \"easeOut\"}"),
    "flex": ((int, bool), "flex", "a whole-number share; True is 1"),
    "responsive": ((int, float, dict), "responsive", "a number, or {breakpoint: number} with the "
                                                     "breakpoints \"xs\", \"sm\", \"md\", \"lg\", \"xl\", "
                                                     "\"xxl\" and \"\" for the rest"),
    "text_style": ((str, dict), "text style", "a theme text style name (\"headlineSmall\") or a "
                                              "style object {\"size\", \"weight\", \"color\", ...}"),
    "tooltip": ((str, dict), "tooltip", "text, or a tooltip object {\"message\", ...}"),
    "badge": ((str, int, dict), "badge", "text, or a badge object {\"text\", ...}"),
    "json": ((dict, list), "json", "a dict or list, sent as JSON"),
    "code_theme": ((str, dict), "code theme", "a built-in theme name (\"atom-one-dark\") or "
                                              "{class name: style object}"),
    "token": ((str, int), "token", "any text or number; each new value asks once"),
    "record": ((bool, dict), "record", "True, False or a record object, sent as JSON"),
}

# Attributes every visual control takes (its common wrappers).
COMMON_ATTRIBUTES = [
    "visible:bool=True  shown; a hidden control takes no room",
    "disabled:bool=False  disabled, and so is everything inside",
    "opacity:float  0 (invisible) to 1",
    "tooltip:tooltip  shown when the pointer rests on the control",
    "badge:badge  a badge on the control's corner",
    "rtl:bool=False  right-to-left text direction inside",
    "width:float  fixed width",
    "height:float  fixed height",
    "expand:flex  share of the free room in a row, column or view",
    "expandLoose:bool=False  with expand: may stay smaller than its share",
    "col:responsive=12  columns it spans in a ResponsiveRow",
    "left:float  distance from the left edge of the enclosing stack",
    "top:float  distance from the top edge of the enclosing stack",
    "right:float  distance from the right edge of the enclosing stack",
    "bottom:float  distance from the bottom edge of the enclosing stack",
    "rotate:transform  rotation in radians, or {\"angle\", \"alignment\"}",
    "scale:transform  scale factor, or {\"scale\", \"scale_x\", \"scale_y\", \"alignment\"}",
    "offset:offset  shift in multiples of the control's own size",
    "aspectRatio:float  width / height",
    "animateOpacity:animation  animates opacity changes",
    "animateSize:animation  animates size changes",
    "animateRotation:animation  animates rotation changes",
    "animateScale:animation  animates scale changes",
    "animateOffset:animation  animates offset changes",
    "animatePosition:animation  animates position changes",
    "theme:json  a theme for this control and everything inside",
    "darkTheme:json  the dark theme for this control and everything inside",
    "themeMode:choice  \"system\", \"light\" or \"dark\" for this subtree",
    "adaptive:bool  iOS and macOS look on those platforms",
    "key:str  a key (\"test:NAME\" gives a value key)",
]
COMMON_EVENTS = [
    "animation_end:onAnimationEnd:str  an animation of a common wrapper ended "
    "(\"opacity\", \"rotation\", \"scale\", \"offset\", \"position\")",
]

_SCROLL = [
    "scroll:choice  scrolling: \"auto\", \"adaptive\", \"always\" or \"hidden\"; none when absent",
    "autoScroll:bool=False  keeps the end in view as children are added",
    "onScrollInterval:int=10  milliseconds between two scroll events",
]
_SCROLL_EVENTS = ["onScroll:onScroll:json  the scroll position changed "
                  "(\"t\" kind, \"p\" pixels, \"minse\"/\"maxse\" extent, ...)"]

_FLEX = [
    "spacing:float=10  gap between children",
    "alignment:choice=start  main axis: \"start\", \"end\", \"center\", \"spaceBetween\", "
    "\"spaceAround\", \"spaceEvenly\"",
    "tight:bool=False  takes only the room the children need",
    "wrap:bool=False  flows onto further runs",
    "runSpacing:float=10  gap between runs (wrap only)",
    "runAlignment:choice  alignment of the runs (wrap only)",
]

_SEMANTICS_LABEL = "semanticsLabel:str  what a screen reader says"
_PROGRESS = [
    "value:float  progress from 0 to 1; none: indeterminate",
    "color:color  colour of the indicator",
    "bgColor:color  colour of the track",
    _SEMANTICS_LABEL,
    "semanticsValue:float  the value a screen reader says",
]
_SEMANTICS_FLAGS = [
    ("expanded", "expanded"), ("hidden", "hidden from screen readers"), ("selected", "selected"),
    ("checked", "checked"), ("button", "a button"), ("slider", "a slider"),
    ("textField", "a text field"), ("image", "an image"), ("link", "a link"),
    ("header", "a heading"), ("container", "a group"), ("liveRegion", "announced when it changes"),
    ("obscured", "a hidden text (password)"), ("multiline", "more than one line"),
    ("focused", "focused"), ("readOnly", "read only"), ("focusable", "takes focus"),
    ("toggled", "toggled on"), ("mixed", "partly checked"),
]

_BUTTON = [
    "text:str  the label",
    "icon:icon  an icon before the label",
    "iconColor:color  colour of the icon",
    "url:str  opened when pressed",
    "urlTarget:choice  where the url opens",
    "autofocus:bool=False  takes keyboard focus when shown",
    "focus:token  change it to move keyboard focus here",
    "clipBehavior:choice  clipping: \"none\", \"hardEdge\", \"antiAlias\"",
    "style:json  button style (colours, shape, padding per state)",
]
_BUTTON_SLOTS = ["content  the face, instead of text and icon"]
_BUTTON_EVENTS = [
    "click:-:-  pressed",
    "long_press:onLongPress:-  pressed and held",
    "hover:onHover:bool  the pointer entered (True) or left (False)",
    "focus:-:-  took keyboard focus",
    "blur:-:-  lost keyboard focus",
]


# The trigger every dialog and message shares.
_OPEN = ["open:bool=False  shown while True; the client writes False back when it goes"]
_LIST = [
    "horizontal:bool=False  scrolls sideways",
    "itemExtent:float  fixes every item's extent along the list",
    "firstItemPrototype:bool=False  the first item's extent fixes every item's",
    "cacheExtent:float  room built beyond each end of the view (one view)",
    "padding:insets  room around the items",
    "reverse:bool=False  the first item at the end, shown first",
    "clipBehavior:choice=hardEdge  clipping",
    "buildControlsOnDemand:bool=True  builds items as they come into view",
]

_FILE_PICKER = [
    "state:choice  the dialog to open: \"pickFiles\", \"saveFile\", \"getDirectoryPath\" "
    "(set by the methods; the client clears it)",
    "upload:json  the upload orders [{\"name\", \"upload_url\", \"method\"}] (set by upload())",
    "dialogTitle:str  the dialog's title",
    "fileName:str  the suggested name of the file to save",
    "initialDirectory:str  the folder the dialog shows first",
    "allowMultiple:bool=False  several files may be picked",
    "fileType:choice=any  \"any\", \"media\", \"image\", \"video\", \"audio\" or \"custom\"",
    "allowedExtensions:json  the extensions offered ([\"pdf\", \"txt\"]); makes the type "
    "custom",
]
_SHAKE_DETECTOR = [
    "minimumShakeCount:int=1  shakes needed for one event",
    "shakeSlopTimeMs:int=500  least time between two counted shakes",
    "shakeCountResetTimeMs:int=3000  a longer pause starts counting anew",
    "shakeThresholdGravity:float=2.7  acceleration, in g, that counts as a shake",
]


def _button(doc):
    return {"family": "Buttons", "doc": doc, "positional": "text", "attributes": _BUTTON,
            "slots": _BUTTON_SLOTS, "events": _BUTTON_EVENTS}


_DECORATION = [
    "label:str  the label, floating above the text when focused or filled in",
    "labelStyle:text_style  style of the label",
    "hintText:str  shown while the field is empty",
    "hintStyle:text_style  style of the hint",
    "hintMaxLines:int  lines the hint may take",
    "helperText:str  supporting text under the field",
    "helperStyle:text_style  style of the helper text",
    "helperMaxLines:int  lines the helper text may take",
    "errorText:str  error text under the field; the field shows its error look",
    "errorStyle:text_style  style of the error text",
    "errorMaxLines:int  lines the error text may take",
    "counterText:str  counter text; {value_length}, {max_length} and {symbols_left} are filled in",
    "counterStyle:text_style  style of the counter",
    "icon:icon  an icon before the field",
    "prefixIcon:icon  an icon inside the field, before the text",
    "suffixIcon:icon  an icon inside the field, after the text",
    "prefixText:str  text before the input",
    "prefixStyle:text_style  style of the prefix text",
    "suffixText:str  text after the input",
    "suffixStyle:text_style  style of the suffix text",
    "border:choice=outline  \"outline\", \"underline\" or \"none\"",
    "borderColor:color  colour of the border",
    "borderWidth:float  width of the border; 0 removes it",
    "borderRadius:radius  corners of an outline",
    "focusedBorderColor:color  colour of the border while focused",
    "focusedBorderWidth:float  width of the border while focused",
    "filled:bool=False  fills the container",
    "bgcolor:color  fill colour",
    "focusedBgcolor:color  fill colour while focused",
    "fillColor:color  fill colour in every state",
    "hoverColor:color  colour over the fill under the pointer",
    "focusColor:color  colour over the fill while focused",
    "contentPadding:insets  space around the input inside the field",
    "dense:bool=False  a lower field",
    "collapsed:bool=False  no padding and no border",
    "alignLabelWithHint:bool=False  a multiline field's label rests at the top",
    "sizeConstraints:json  size limits of the field",
]
# The label and the icons are given by their attributes ("label", "icon", "prefixIcon",
# "suffixIcon"), whose keywords the slots of the same purpose would take.
_DECORATION_SLOTS = [
    "prefix  before the input, instead of the prefix text",
    "suffix  after the input, instead of the suffix text",
    "helper  under the field, instead of the helper text",
    "error  under the field, instead of the error text",
    "counter  under the field at the end, instead of the counter text",
]
_TEXT_ENTRY = [
    "textSize:float  size of the text",
    "textStyle:text_style  style of the text",
    "color:color  colour of the text",
    "textAlign:choice=start  \"left\", \"right\", \"center\", \"justify\", \"start\", \"end\"",
    "capitalization:choice  \"words\", \"sentences\", \"characters\" or \"none\"",
    "inputFilter:json  {\"regex_string\", \"multiline\", \"unicode\", \"case_sensitive\", "
    "\"dot_all\"}: edits whose text has no match are refused",
    "keyboardType:choice=text  \"text\", \"multiline\", \"number\", \"phone\", \"datetime\", "
    "\"email\", \"url\", \"visiblePassword\", \"name\", \"streetAddress\", \"none\"",
    "autofocus:bool=False  takes keyboard focus when shown",
    "focus:token  change it to move keyboard focus here",
]

_GESTURE_EVENTS = [
    "tap:onTap:-  tapped",
    "tap_down:onTapDown:json  pressed where a tap may follow ({\"kind\", \"lx\", \"ly\", \"gx\", \"gy\"})",
    "tap_up:onTapUp:json  released as a tap ({\"kind\", \"lx\", \"ly\", \"gx\", \"gy\"})",
    "secondary_tap:onSecondaryTap:-  tapped with the right button",
    "secondary_tap_down:onSecondaryTapDown:json  right button pressed",
    "secondary_tap_up:onSecondaryTapUp:json  right button released as a tap",
    "double_tap:onDoubleTap:-  tapped twice",
    "double_tap_down:onDoubleTapDown:json  second press of a double tap",
    "long_press_start:onLongPressStart:json  pressed and held ({\"lx\", \"ly\", \"gx\", \"gy\"})",
    "long_press_end:onLongPressEnd:json  released after a long press (and \"vx\", \"vy\")",
    "secondary_long_press_start:onSecondaryLongPressStart:json  right button held",
    "secondary_long_press_end:onSecondaryLongPressEnd:json  right button released after holding",
    "horizontal_drag_start:onHorizontalDragStart:json  a horizontal drag began",
    "horizontal_drag_update:onHorizontalDragUpdate:json  it moved ({\"dx\", \"dy\", \"pd\", ...})",
    "horizontal_drag_end:onHorizontalDragEnd:json  it ended ({\"pv\", \"vx\", \"vy\"})",
    "vertical_drag_start:onVerticalDragStart:json  a vertical drag began",
    "vertical_drag_update:onVerticalDragUpdate:json  it moved",
    "vertical_drag_end:onVerticalDragEnd:json  it ended",
    "pan_start:onPanStart:json  a drag in any direction began ({\"kind\", \"lx\", ..., \"ts\"})",
    "pan_update:onPanUpdate:json  it moved ({\"dx\", \"dy\", \"lx\", \"ly\", ...})",
    "pan_end:onPanEnd:json  it ended ({\"vx\", \"vy\"})",
    "scale_start:onScaleStart:json  a scale began ({\"fpx\", \"fpy\", \"pc\", ...})",
    "scale_update:onScaleUpdate:json  it changed ({\"s\", \"hs\", \"vs\", \"r\", ...})",
    "scale_end:onScaleEnd:json  it ended",
    "multi_tap:onMultiTap:bool  multi_tap_touches fingers went down (True), or one went up "
    "(False)",
    "multi_long_press:onMultiLongPress:-  the fingers of a multi tap stayed down a second",
    "scroll:onScroll:json  the wheel turned over it ({\"dx\", \"dy\", \"lx\", ...})",
    "hover:onHover:json  the pointer moved over it ({\"dx\", \"dy\", \"lx\", ...})",
    "enter:onEnter:json  the pointer came in",
    "exit:onExit:json  the pointer left",
]

_SHAPE_BOX = ["x:float  left", "y:float  top", "width:float=0.0  width",
              "height:float=0.0  height"]


def _shape(doc, attributes):
    return {"family": "Canvas", "common": False, "positional": None, "doc": doc,
            "attributes": attributes + ["paint:json  colour, gradient, stroke, dash, blend, blur "
                                        "({\"color\", \"style\": \"stroke\", \"stroke_width\", "
                                        "...})"],
            "slots": [], "events": []}


CONTROLS = {
    "page": {
        "family": "Page", "common": False, "positional": None,
        "doc": "The page: the window's content. `page.add(...)` puts controls on its top view.",
        "attributes": [
            "title:str  the window title",
            "route:str  the current route; set it to navigate",
            "theme:json  the light theme ({\"color_scheme_seed\": \"teal\", ...})",
            "darkTheme:json  the dark theme; the light one in dark when absent",
            "themeMode:choice  \"system\", \"light\" or \"dark\"",
            "fonts:json  {family: file or address} of fonts to load",
            "localeConfiguration:json  supported and current locales",
            "onKeyboardEvent:bool=False  reports keys (set by on_keyboard_event)",
            "rtl:bool=False  right-to-left direction of every view",
            "disabled:bool=False  disables the overlay controls",
            "adaptive:bool  iOS and macOS looks on those platforms",
            "platform:str  the platform to look like",
            "showSemanticsDebugger:bool=False  shows the accessibility tree",
            "width:float  page width (written by the client)",
            "height:float  page height (written by the client)",
            "platformBrightness:choice  \"light\" or \"dark\" (written by the client)",
            "media:json  paddings and insets (written by the client)",
            "windowWidth:float  window width",
            "windowHeight:float  window height",
            "windowTop:float  window top on the screen",
            "windowLeft:float  window left on the screen",
            "windowMinWidth:float  smallest width",
            "windowMinHeight:float  smallest height",
            "windowMaxWidth:float  largest width",
            "windowMaxHeight:float  largest height",
            "windowMaximized:bool  maximised",
            "windowMinimized:bool  minimised",
            "windowFullScreen:bool  full screen",
            "windowFocused:bool  focused",
            "windowVisible:bool  shown",
            "windowResizable:bool  the user may resize it",
            "windowMovable:bool  the user may move it",
            "windowMaximizable:bool  the user may maximise it",
            "windowMinimizable:bool  the user may minimise it",
            "windowAlwaysOnTop:bool  stays above other windows",
            "windowAlwaysOnBottom:bool  stays below other windows",
            "windowPreventClose:bool  closing becomes a window_event \"close\"",
            "windowTitleBarHidden:bool  no title bar",
            "windowTitleBarButtonsHidden:bool  no title bar buttons",
            "windowFrameless:bool  no frame",
            "windowSkipTaskBar:bool  not in the task bar",
            "windowOpacity:float  0 to 1",
            "windowBgcolor:color  window background",
            "windowProgressBar:float  task bar progress, 0 to 1",
            "windowBadgeLabel:str  task bar badge",
            "windowIcon:str  window icon file",
            "windowAlignment:alignment  where the window sits on the screen",
            "windowShadow:bool  window shadow",
            "windowCenter:token  change it to centre the window",
            "windowClose:token  change it to close the window",
            "windowDestroy:token  change it to end the program",
            "windowToFront:token  change it to bring the window to the front",
        ],
        "slots": ["views*^  the views, the last one on top"],
        "events": [
            "route_change:-:str  the route changed",
            "resized:-:json  the page size changed ({\"width\", \"height\"})",
            "mediaChange:-:json  paddings or insets changed",
            "platformBrightnessChange:-:str  \"light\" or \"dark\"",
            "window_event:-:str  a window event (\"focus\", \"close\", \"resized\", ...)",
            "keyboard_event:onKeyboardEvent:json  a key went down "
            "({\"key\", \"shift\", \"ctrl\", \"alt\", \"meta\"})",
            "app_lifecycle_state_change:-:str  \"show\", \"resume\", \"hide\", \"pause\", ...",
            "view_pop:-:str  the user asked to leave the view with this route",
        ],
    },
    "view": {
        "family": "Page", "common": False, "positional": "controls",
        "doc": "One screen of the page, on the navigator's stack.",
        "attributes": [
            "route:str  the view's route",
            "spacing:float=10  gap between controls",
            "verticalAlignment:choice=start  main axis alignment of the controls",
            "horizontalAlignment:choice=start  cross axis alignment of the controls",
            "padding:insets=10  space around the controls",
            "bgcolor:color  background; the theme's when absent",
            "decoration:json  box decoration behind the view",
            "foregroundDecoration:json  box decoration over the view",
            "floatingActionButtonLocation:choice  where the floating action button sits",
            "fullscreenDialog:bool=False  shown as a full-screen dialog",
            "disabled:bool=False  disables everything inside",
            "adaptive:bool  iOS and macOS looks on those platforms",
            "onScroll:bool=False  reports scrolling (set by on_scroll)",
        ] + _SCROLL,
        "slots": ["controls*^  the view's controls, top to bottom (an AppBar, a NavigationBar or "
                  "a BottomAppBar among them goes to its place)",
                  "drawer|drawer_start  the NavigationDrawer at the start edge",
                  "end_drawer|drawer_end  the NavigationDrawer at the end edge"],
        "events": _SCROLL_EVENTS,
    },
    "pagelet": {
        "family": "Page", "positional": "content",
        "doc": "A page inside the page: app bar, content, navigation bar of its own.",
        "attributes": ["bgcolor:color  background"],
        "slots": ["content  the body", "appbar  the app bar",
                  "navigationbar  the navigation bar", "bottomappbar  the bottom app bar",
                  "floatingactionbutton  the floating action button",
                  "drawer  the start drawer", "enddrawer  the end drawer"],
        "events": [],
    },
    "container": {
        "family": "Layout", "positional": "content",
        "doc": "A box: size, padding, margin, colour, border, shape, alignment, with one child. "
               "Clickable and hoverable when a handler is given.",
        "attributes": [
            "bgColor:color  background colour",
            "padding:insets  space inside the box",
            "margin:insets  space outside the box",
            "alignment:alignment  where the content sits",
            "border:json  {\"t\", \"r\", \"b\", \"l\"} sides, each {\"c\" colour, \"w\" width}",
            "borderRadius:radius  rounded corners",
            "shape:choice=rectangle  \"rectangle\" or \"circle\"",
            "shadow:json  box shadow(s)",
            "gradient:json  linear, radial or sweep gradient",
            "image:json  decoration image ({\"src\", \"fit\", ...})",
            "blendMode:choice  blend mode of the background",
            "blur:transform  backdrop blur",
            "colorFilter:json  colour filter",
            "foregroundDecoration:json  decoration painted over the content",
            "clipBehavior:choice  clipping of the content",
            "ink:bool=False  ink ripple on click",
            "inkColor:color  colour of the ripple",
            "url:str  opened on click",
            "urlTarget:choice  where the url opens",
            "animate:animation  animates every change of the box",
            "ignoreInteractions:bool=False  lets the pointer through",
        ],
        "slots": ["content  the child"],
        "events": [
            "click:onclick:-  clicked",
            "tap_down:onTapDown:json  pressed ({\"lx\", \"ly\", \"gx\", \"gy\"})",
            "long_press:onLongPress:-  pressed and held",
            "hover:onHover:bool  the pointer entered (True) or left (False)",
        ],
    },
    "row": {
        "family": "Layout", "positional": "controls",
        "doc": "Children side by side.",
        "attributes": _FLEX + ["verticalAlignment:choice=center  cross axis: \"start\", \"end\", "
                               "\"center\", \"stretch\", \"baseline\""] + _SCROLL,
        "slots": ["controls*^  the children, left to right"],
        "events": _SCROLL_EVENTS,
    },
    "column": {
        "family": "Layout", "positional": "controls",
        "doc": "Children one below the other.",
        "attributes": _FLEX + ["horizontalAlignment:choice=start  cross axis: \"start\", "
                               "\"end\", \"center\", \"stretch\""] + _SCROLL,
        "slots": ["controls*^  the children, top to bottom"],
        "events": _SCROLL_EVENTS,
    },
    "stack": {
        "family": "Layout", "positional": "controls",
        "doc": "Children on top of each other; they place themselves with left, top, right, "
               "bottom.",
        "attributes": [
            "alignment:alignment  where unplaced children sit (top start)",
            "fit:choice  \"loose\", \"expand\" or \"passthrough\"",
            "clipBehavior:choice=hardEdge  clipping of the children",
        ],
        "slots": ["controls*^  the children, the first at the bottom"],
        "events": [],
    },
    "responsiverow": {
        "family": "Layout", "positional": "controls",
        "doc": "A grid row: each child spans `col` of `columns` columns, by page width.",
        "attributes": [
            "columns:responsive=12  columns across",
            "spacing:responsive=10  gap between children",
            "runSpacing:responsive=10  gap between runs",
            "alignment:choice  main axis alignment",
            "verticalAlignment:choice  cross axis alignment",
        ],
        "slots": ["controls*^  the children; each sets col= (a responsive number)"],
        "events": [],
    },
    "card": {
        "family": "Layout", "positional": "content",
        "doc": "A Material card holding one child.",
        "attributes": [
            "variant:choice=elevated  \"elevated\", \"filled\" or \"outlined\"",
            "elevation:float  shadow depth",
            "color:color  card colour",
            "shadowColor:color  shadow colour",
            "surfaceTintColor:color  tint by elevation",
            "shape:json  outlined border ({\"type\": \"roundedRectangle\", \"radius\": 12})",
            "margin:insets  space around the card",
            "clipBehavior:choice  clipping of the content",
            "isSemanticContainer:bool=True  one node for screen readers",
            "showBorderOnForeground:bool=True  border over the content",
        ],
        "slots": ["content  the child"],
        "events": [],
    },
    "safearea": {
        "family": "Layout", "positional": "content",
        "doc": "Keeps its child out of the system's insets and notches.",
        "attributes": [
            "left:bool=True  avoids the left inset",
            "top:bool=True  avoids the top inset",
            "right:bool=True  avoids the right inset",
            "bottom:bool=True  avoids the bottom inset",
            "maintainBottomViewPadding:bool=False  keeps the bottom padding under a keyboard",
            "minimumPadding:insets  padding at least",
        ],
        "slots": ["content!  the child"],
        "events": [],
    },
    "divider": {
        "family": "Layout", "positional": None,
        "doc": "A horizontal line.",
        "attributes": [
            "height:float  room it takes",
            "thickness:float  line thickness",
            "color:color  line colour",
            "leadingIndent:float  empty space before the line",
            "trailingIndent:float  empty space after the line",
        ],
        "slots": [], "events": [],
    },
    "verticaldivider": {
        "family": "Layout", "positional": None,
        "doc": "A vertical line.",
        "attributes": [
            "width:float  room it takes",
            "thickness:float  line thickness",
            "color:color  line colour",
            "leadingIndent:float  empty space above the line",
            "trailingIndent:float  empty space below the line",
        ],
        "slots": [], "events": [],
    },
    "text": {
        "family": "Text", "positional": "value",
        "doc": "Text, plain or with spans; optionally selectable.",
        "attributes": [
            "value:str  the text",
            "size|fontSize:float  font size",
            "weight:choice  \"normal\", \"bold\", \"w100\" to \"w900\"",
            "italic:bool=False  italic",
            "color:color  text colour",
            "bgcolor:color  background of the glyphs",
            "fontFamily:str  font family",
            "style:text_style  a theme text style or a text style object",
            "theme_style:choice  a theme text style, under `style`",
            "textAlign:choice=start  \"left\", \"right\", \"center\", \"justify\", \"start\", "
            "\"end\"",
            "overflow:choice=clip  \"clip\", \"ellipsis\", \"fade\", \"visible\"",
            "maxLines:int  at most this many lines",
            "noWrap:bool=False  one line",
            "selectable:bool=False  the user can select and copy",
            "semanticsLabel:str  what a screen reader says",
            "showSelectionCursor:bool=False  cursor in selectable text",
            "selectionCursorWidth:float=2.0  cursor width",
            "selectionCursorHeight:float  cursor height",
            "selectionCursorColor:color  cursor colour",
            "enableInteractiveSelection:bool=True  selection by pointer",
        ],
        "slots": ["spans*^  TextSpan children after the value"],
        "events": ["selection_change:-:json  the selection changed (selectable text)"],
    },
    "textspan": {
        "family": "Text", "positional": "text",
        "doc": "A run of text inside a Text, styled and clickable of its own.",
        "common": False,
        "attributes": [
            "text:str  the text",
            "style:json  text style object",
            "url:str  opened on click",
            "urlTarget:choice  where the url opens",
            "semanticsLabel:str  what a screen reader says",
            "spellOut:bool  read letter by letter",
            "visible:bool=True  shown",
            "disabled:bool=False  no events",
        ],
        "slots": ["spans*^  nested spans"],
        "events": [
            "click:onClick:-  clicked",
            "enter:onEnter:-  the pointer entered",
            "exit:onExit:-  the pointer left",
        ],
    },
    "icon": {
        "family": "Text", "positional": "name",
        "doc": "A Material or Cupertino icon.",
        "attributes": [
            "name:icon  the icon",
            "size:float  size in pixels",
            "color:color  colour",
            "semanticsLabel:str  what a screen reader says",
            "fill:float  fill (0 to 1) of variable icons",
            "weight:float  stroke weight of variable icons",
            "grade:float  grade of variable icons",
            "opticalSize:float  optical size of variable icons",
            "applyTextScaling:bool  grows with the text scale",
            "shadows:json  shadows",
        ],
        "slots": [], "events": [],
    },
    "elevatedbutton": _button("A button on a raised surface."),
    "filledbutton": _button("The button with the most emphasis: filled with the primary colour."),
    "filledtonalbutton": _button("A button filled with the secondary container colour."),
    "outlinedbutton": _button("A button with an outline and no fill."),
    "textbutton": _button("A button of text alone, the least emphasis."),
    "iconbutton": {
        "family": "Buttons", "positional": "icon",
        "doc": "A round button with an icon; toggles between two icons with `selected`.",
        "attributes": [
            "icon:icon  the icon",
            "selectedIcon:icon  the icon while selected",
            "selected:bool=False  selected",
            "iconColor:color  icon colour",
            "selectedIconColor:color  icon colour while selected",
            "bgColor:color  filled circle behind the icon",
            "highlightColor:color  colour while pressed",
            "hoverColor:color  colour under the pointer",
            "focusColor:color  colour with keyboard focus",
            "splashColor:color  ripple colour",
            "disabledColor:color  icon colour while disabled",
            "iconSize:float  icon size",
            "splashRadius:float  ripple radius",
            "padding:insets  space around the icon",
            "alignment:alignment  where the icon sits",
            "sizeConstraints:json  {\"min_width\", \"max_width\", \"min_height\", \"max_height\"}",
            "enableFeedback:bool=True  sound and haptic feedback",
            "url:str  opened when pressed",
            "urlTarget:choice  where the url opens",
            "autofocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
            "mouseCursor:choice  pointer shape",
            "visualDensity:choice  \"standard\", \"compact\", \"comfortable\"",
            "style:json  button style",
        ],
        "slots": ["content  the face, instead of the icon"],
        "events": ["click:-:-  pressed", "focus:-:-  took keyboard focus",
                   "blur:-:-  lost keyboard focus"],
    },
    "floatingactionbutton": {
        "family": "Buttons", "positional": "text",
        "doc": "The floating action button of a view (name it fab=... on the view) or anywhere.",
        "attributes": [
            "text:str  label (extended button with an icon)",
            "icon:icon  the icon",
            "bgColor:color  background",
            "foregroundColor:color  icon and label colour",
            "splashColor:color  ripple colour",
            "hoverColor:color  colour under the pointer",
            "focusColor:color  colour with keyboard focus",
            "elevation:float  shadow depth",
            "hoverElevation:float  shadow depth under the pointer",
            "focusElevation:float  shadow depth with keyboard focus",
            "highlightElevation:float  shadow depth while pressed",
            "disabledElevation:float  shadow depth while disabled",
            "shape:json  outlined border",
            "mini:bool=False  the small size",
            "clipBehavior:choice  clipping",
            "enableFeedback:bool  sound and haptic feedback",
            "url:str  opened when pressed",
            "urlTarget:choice  where the url opens",
            "autofocus:bool=False  takes keyboard focus when shown",
            "mouseCursor:choice  pointer shape",
        ],
        "slots": ["content  the face"],
        "events": ["click:-:-  pressed"],
    },
    "chip": {
        "family": "Buttons", "positional": "label",
        "doc": "A compact element: an input, a filter (on_select) or an action (on_click); "
               "on_click and on_select exclude each other.",
        "attributes": [
            "selected:bool=False  selected (written by the client on select)",
            "showCheckmark:bool=True  a check mark while selected",
            "bgcolor:color  background",
            "selectedColor:color  background while selected",
            "checkColor:color  check mark colour",
            "disabledColor:color  background while disabled",
            "color:color  background by state",
            "deleteIconColor:color  delete icon colour",
            "deleteButtonTooltip:str  tooltip of the delete icon",
            "elevation:float  shadow depth",
            "clickElevation:float  shadow depth while pressed",
            "shadowColor:color  shadow colour",
            "selectedShadowColor:color  shadow colour while selected",
            "surfaceTintColor:color  tint by elevation",
            "padding:insets  space inside",
            "labelPadding:insets  space around the label",
            "labelStyle:json  text style of the label",
            "shape:json  outlined border",
            "borderSide:json  outline {\"c\", \"w\"}",
            "clipBehavior:choice  clipping",
            "visualDensity:choice  \"standard\", \"compact\", \"comfortable\"",
            "leadingSizeConstraints:json  size limits of the leading control",
            "deleteIconSizeConstraints:json  size limits of the delete icon",
            "enableAnimationStyle:json  animation of enabling",
            "selectAnimationStyle:json  animation of selecting",
            "leadingDrawerAnimationStyle:json  animation of the leading control",
            "deleteDrawerAnimationStyle:json  animation of the delete icon",
            "autofocus:bool=False  takes keyboard focus when shown",
        ],
        "slots": ["label!  the label (text becomes a Text)", "leading  avatar or icon before the "
                  "label (text becomes an Icon)", "deleteIcon  the delete icon"],
        "events": [
            "click:onclick:-  pressed",
            "select:onSelect:bool  selected (True) or unselected (False)",
            "delete:onDelete:-  the delete icon was pressed",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    "popupmenubutton": {
        "family": "Menus", "positional": "items",
        "doc": "A button that opens a menu of PopupMenuItems.",
        "attributes": [
            "icon:icon  the face when there is no content (\"more_vert\")",
            "iconSize:float  icon size",
            "iconColor:color  icon colour",
            "bgcolor:color  menu colour",
            "elevation:float  menu shadow depth",
            "shadowColor:color  menu shadow colour",
            "surfaceTintColor:color  menu tint",
            "shape:json  menu shape",
            "padding:insets=8  space around the face",
            "menuPadding:insets  space inside the menu",
            "menuPosition:choice  \"over\" or \"under\"",
            "splashRadius:float  ripple radius",
            "enableFeedback:bool  sound and haptic feedback",
            "clipBehavior:choice  clipping of the menu",
            "sizeConstraints:json  size limits of the menu",
            "style:json  button style",
            "popupAnimationStyle:json  animation of the menu",
        ],
        "slots": ["content  the face", "items*^  the menu items"],
        "events": [
            "open:-:-  the menu opened",
            "cancel:-:-  the menu closed without a choice",
            "select:-:str  an item was chosen (its id)",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    "popupmenuitem": {
        "family": "Menus", "positional": "text",
        "doc": "One entry of a PopupMenuButton; without text or content a divider.",
        "attributes": [
            "text:str  the label",
            "icon:icon  an icon before the label",
            "checked:bool  shows a check mark when True or False; a plain item when absent",
            "height:float=48.0  item height",
            "padding:insets  space inside",
            "mouseCursor:choice  pointer shape",
        ],
        "slots": ["content  the entry's face, instead of text and icon"],
        "events": ["click:-:bool  chosen; for a checked item the new check state"],
    },
    "menubar": {
        "family": "Menus", "positional": "controls",
        "doc": "A horizontal menu bar of SubmenuButtons and MenuItemButtons.",
        "attributes": [
            "style:json  menu style (colours, elevation, padding)",
            "clipBehavior:choice  clipping",
        ],
        "slots": ["controls*^  the bar's entries"],
        "events": [],
    },
    "submenubutton": {
        "family": "Menus", "positional": "content",
        "doc": "An entry that opens a submenu of further entries.",
        "attributes": [
            "style:json  button style",
            "menuStyle:json  style of the submenu",
            "alignmentOffset:offset  shift of the submenu",
            "semanticsLabel:str  what a screen reader says",
            "focus:token  change it to move keyboard focus here",
            "autofocus:bool=False  takes keyboard focus when shown",
        ],
        "slots": ["content  the face (text becomes a Text)",
                  "leading  before the face (text becomes an Icon)",
                  "trailing  after the face (text becomes an Icon)",
                  "controls*  the submenu's entries"],
        "events": [
            "open:onOpen:-  the submenu opened",
            "close:onClose:-  the submenu closed",
            "hover:onHover:bool  the pointer entered (True) or left (False)",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    "menuitembutton": {
        "family": "Menus", "positional": "content",
        "doc": "A menu entry that does something.",
        "attributes": [
            "style:json  button style",
            "closeOnClick:bool=True  choosing it closes the menu",
            "focusOnHover:bool=True  takes focus under the pointer",
            "overflowAxis:choice=horizontal  axis of overflow",
            "clipBehavior:choice  clipping",
            "semanticsLabel:str  what a screen reader says",
            "focus:token  change it to move keyboard focus here",
            "autofocus:bool=False  takes keyboard focus when shown",
        ],
        "slots": ["content  the face (text becomes a Text)",
                  "leading  before the face (text becomes an Icon)",
                  "trailing  after the face (text becomes an Icon)"],
        "events": [
            "click:onClick:-  chosen",
            "hover:onHover:bool  the pointer entered (True) or left (False)",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    "autocomplete": {
        "family": "Inputs", "positional": "suggestions",
        "doc": "A text field that offers the suggestions whose key contains what is typed.",
        "attributes": [
            "suggestions:json  a list of {\"key\", \"value\"}; the key is matched and shown",
            "suggestionsMaxHeight:float=200.0  most height of the list",
            "selectedIndex:int  the chosen suggestion's place in the list; written back",
            "label:str  the label of the field",
            "hintText:str  shown while the field is empty",
        ],
        "slots": [],
        "events": ["select:-:json  a suggestion was chosen ({\"key\", \"value\"})"],
    },
    "autofillgroup": {
        "family": "Inputs", "positional": "content", "common": False,
        "doc": "Groups the text fields inside it for the platform's autofill.",
        "attributes": [
            "disposeAction:choice=commit  \"commit\" or \"cancel\": what becomes of the entered "
            "data when the group goes",
        ],
        "slots": ["content!  the controls holding the fields"],
        "events": [],
    },
    "searchbar": {
        "family": "Inputs", "positional": "controls",
        "doc": "A Material 3 search bar; a tap opens its search view with the suggestions.",
        "attributes": [
            "value:str  the text; written back on every change",
            "barHintText:str  shown in the empty bar",
            "viewHintText:str  shown in the view's empty header",
            "barBgcolor:color  colour of the bar (or JSON text of colours per state)",
            "barOverlayColor:json  the bar's state layer per state",
            "barShadowColor:json  colour of the bar's shadow per state",
            "barSurfaceTintColor:json  tint over the bar per state, by its elevation",
            "barElevation:json  the bar's elevation per state: {\"focused\": 0, \"default\": 6}",
            "barShape:json  the bar's outline per state: {\"default\": {\"type\": ...}}",
            "barPadding:json  the bar's padding per state",
            "barBorderSide:json  the bar's border per state: {\"default\": {\"c\", \"w\"}}",
            "barTextStyle:json  style of the bar's text per state",
            "barHintTextStyle:json  style of the bar's hint per state",
            "viewBgcolor:color  colour of the view",
            "viewElevation:float  elevation of the view",
            "viewShape:json  outline of the view: {\"type\": \"roundedRectangle\", \"radius\"}",
            "viewSide:json  border of the view: {\"c\", \"w\"}",
            "viewSurfaceTintColor:color  tint over the view, by its elevation",
            "viewHintTextStyle:text_style  style of the view's hint",
            "viewHeaderTextStyle:text_style  style of the view's text",
            "dividerColor:color  the line under the view's header",
            "fullScreen:bool=False  the view covers the window",
            "viewHeaderHeight:float  height of the view's header",
            "viewSizeConstraints:json  size limits of the view",
            "textCapitalization:choice  \"words\", \"sentences\", \"characters\" or \"none\"",
            "keyboardType:choice=text  the keyboard the input method is asked for",
            "autoFocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
            "blur:token  change it to take keyboard focus away",
            "method:json  {\"n\": \"openView\"} or {\"n\": \"closeView\", \"p\": {\"text\": ...}}",
            "onChange:bool=False  sends change events",
            "onSubmit:bool=False  sends submit events",
            "onTap:bool=False  sends tap events",
            "onTapOutsideBar:bool=False  sends tapOutsideBar events",
        ],
        "slots": ["controls*  the suggestions the open view lists",
                  "barLeading  before the bar's text", "barTrailing*  after the bar's text",
                  "viewLeading  before the view's text", "viewTrailing*  after the view's text"],
        "events": [
            "change:onChange:str  the text changed",
            "submit:onSubmit:str  Enter pressed",
            "tap:onTap:-  the bar was tapped",
            "tapOutsideBar:onTapOutsideBar:-  a tap outside the bar",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    "dropdown": {
        "family": "Inputs", "positional": "options",
        "doc": "A menu of options to pick one from, in a text-field frame (Material 3).",
        "attributes": ["value:str  the chosen option's key; written back on every choice"]
        + [a for a in _DECORATION if not a.startswith(("icon:", "prefixIcon:", "suffixIcon:"))]
        + [a for a in _TEXT_ENTRY if not a.startswith("keyboardType:")] + [
            "editable:bool=False  the text can be typed into",
            "enableFilter:bool=False  typing narrows the options (editable only)",
            "enableSearch:bool=True  typing finds an option (editable only)",
            "leadingIcon:icon  an icon before the text",
            "trailingIcon:icon  the arrow's icon",
            "selectedTrailingIcon:icon  the arrow's icon while the menu is open",
            "menuWidth:float  width of the menu",
            "menuHeight:float  most height of the menu",
            "elevation:float  elevation of the menu",
        ],
        "slots": ["options*^  the options (DropdownOption)"] + _DECORATION_SLOTS,
        "events": [
            "change:-:str  an option was chosen (its key)",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    "dropdownoption": {
        "family": "Inputs", "positional": "text", "common": False,
        "doc": "One option of a Dropdown.",
        "attributes": [
            "key:str  the value the drop-down writes when it is chosen",
            "text:str  the label (the key when absent)",
            "leadingIcon:icon  an icon before the label",
            "trailingIcon:icon  an icon after the label",
            "style:json  the entry's look per state (colours, padding, ...)",
            "disabled:bool=False  cannot be chosen",
            "visible:bool=True  listed",
        ],
        "slots": ["content  shown instead of the label"],
        "events": [],
    },
    "dropdownm2": {
        "family": "Inputs", "positional": "options",
        "doc": "The classic drop-down: any controls as options, the menu over the field.",
        "attributes": ["value:str  the chosen option's key; written back on every choice"]
        + [a for a in _DECORATION if not a.startswith(("icon:", "prefixIcon:", "suffixIcon:"))]
        + ["textSize:float  size of the text", "textStyle:text_style  style of the text",
           "color:color  colour of the text", "selectIcon:icon  the arrow's icon",
           "autofocus:bool=False  takes keyboard focus when shown",
           "focus:token  change it to move keyboard focus here",
           "elevation:float=8  elevation of the menu",
           "focusedColor:color  colour of the text while focused",
           "alignment:alignment  where the chosen item sits (start)",
           "borderRadius:radius  corners of the menu",
           "itemHeight:float  height of each item (at least 48)",
           "maxMenuHeight:float  most height of the menu",
           "selectIconSize:float=24  size of the arrow",
           "selectIconEnabledColor:color  colour of the arrow",
           "selectIconDisabledColor:color  colour of the arrow while disabled"],
        "slots": ["options*^  the options (each with a \"key\" or \"text\")"]
        + _DECORATION_SLOTS,
        "events": [
            "change:-:str  an option was chosen (its key)",
            "click:-:-  the field was clicked",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    "textfield": {
        "family": "Inputs", "positional": "value",
        "doc": "A box the user types text into: one line, several lines or a password.",
        "attributes": ["value:str  the text; written back on every edit"] + _DECORATION
        + _TEXT_ENTRY + [
            "focusedColor:color  colour of the text while focused",
            "multiline:bool=False  several lines",
            "minLines:int=1  lines shown at least",
            "maxLines:int  lines shown at most before it scrolls (1 for a single line)",
            "shiftEnter:bool=False  Enter submits, Shift+Enter starts a new line",
            "fitParentSize:bool=False  fills its parent",
            "maxLength:int  most characters; shows a counter",
            "password:bool=False  hides the text",
            "canRevealPassword:bool=False  an eye button shows the password",
            "obscuringCharacter:str=\u2022  shown for each hidden character",
            "readOnly:bool=False  shown, selectable, not editable",
            "showCursor:bool=True  shows the caret",
            "cursorColor:color  colour of the caret",
            "cursorWidth:float=2.0  width of the caret",
            "cursorHeight:float  height of the caret",
            "cursorRadius:float  corner radius of the caret",
            "selectionColor:color  colour of the selection",
            "textVerticalAlign:float  -1 top to 1 bottom",
            "autocorrect:bool=True  the input method may correct",
            "enableSuggestions:bool=True  the input method may suggest",
            "enableIMEPersonalizedLearning:bool=True  the input method may learn from it",
            "enableInteractiveSelection:bool=True  text can be selected with the mouse",
            "canRequestFocus:bool=True  takes keyboard focus",
            "ignorePointers:bool=False  the pointer passes through",
            "autofillHints:json  what the field holds for autofill: \"email\", \"password\", ...",
            "strutStyle:json  least line box: {\"size\", \"height\", \"leading\", ...}",
            "onChange:bool=False  sends change events",
        ],
        "slots": _DECORATION_SLOTS,
        "events": [
            "change:onChange:str  the text changed (the whole text)",
            "click:-:-  clicked",
            "submit:-:str  Enter pressed (the whole text; none in shift-enter mode)",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    # -- Gestures ---------------------------------------------------------------------------
    "gesturedetector": {
        "family": "Gestures", "positional": "content",
        "doc": "Reports taps, double taps, long presses, drags, scale, hover and scroll over its "
               "content. Each `on_...` handler turns its event on.",
        "attributes": [
            "mouseCursor:choice  pointer shape over it (\"click\", \"move\", ...)",
            "dragInterval:int=0  least milliseconds between two drag updates",
            "hoverInterval:int=0  least milliseconds between two hover events",
            "allowedDevices:json  pointer kinds it listens to ([\"mouse\", \"touch\", ...]); all "
            "when absent",
            "trackpadScrollCausesScale:bool=False  a trackpad scroll scales instead",
            "excludeFromSemantics:bool=False  hidden from screen readers",
            "multiTapTouches:int=0  fingers of a multi-tap",
        ],
        "slots": ["content  what it detects gestures on"],
        "events": _GESTURE_EVENTS,
    },
    "windowdragarea": {
        "family": "Gestures", "positional": "content",
        "doc": "Dragging its content moves the window; a double click maximises or restores it.",
        "attributes": ["maximizable:bool=True  a double click maximises or restores the window"],
        "slots": ["content!  the area (a custom title bar)"],
        "events": [],
    },
    "draggable": {
        "family": "Gestures", "common": False, "positional": "content",
        "doc": "Content that can be dragged onto a DragTarget of the same group.",
        "attributes": [
            "group:str  targets of this group accept it",
            "axis:choice  \"horizontal\" or \"vertical\": the feedback moves along it only",
            "affinity:choice  \"horizontal\" or \"vertical\": the direction a drag starts in",
            "maxSimultaneousDrags:int  fingers that may drag it at once; any number when "
            "absent, 0 turns dragging off",
        ],
        "slots": ["content!  what is dragged",
                  "content_feedback  follows the pointer (the content at half opacity when absent)",
                  "content_when_dragging  stays in place while dragging (the content when absent)"],
        "events": ["dragStart:-:-  a drag started",
                   "dragComplete:-:-  dropped on a target that accepted it"],
    },
    "dragtarget": {
        "family": "Gestures", "common": False, "positional": "content",
        "doc": "A place Draggables are dropped on.",
        "attributes": ["group:str  accepts draggables of this group"],
        "slots": ["content!  the target"],
        "events": [
            "will_accept:-:bool  a draggable came over it; whether it is of its group",
            "move:-:json  a draggable moves over it ({\"src_id\", \"x\", \"y\"})",
            "accept:-:json  a draggable of its group was dropped ({\"src_id\", \"x\", \"y\"})",
            "leave:-:str  a draggable left without dropping (its id)",
        ],
    },
    "dismissible": {
        "family": "Gestures", "positional": "content",
        "doc": "Content the user swipes away; Delete dismisses it while it has keyboard focus. "
               "With on_confirm_dismiss the swipe waits until the program calls "
               "`confirm_dismiss(True)` (it goes) or `confirm_dismiss(False)` (it springs back).",
        "attributes": [
            "dismissDirection:choice=horizontal  \"horizontal\", \"vertical\", \"startToEnd\", "
            "\"endToStart\", \"up\", \"down\" or \"none\"",
            "dismissThresholds:json  {direction: share of the extent to swipe}; 0.4 when absent",
            "duration:int=200  milliseconds of the slide",
            "resizeDuration:int=300  milliseconds of the collapse after dismissal",
            "crossAxisEndOffset:float=0.0  sideways shift at the end of the slide",
        ],
        "slots": ["content!  what is swiped", "background  behind, swiping right or down",
                  "secondaryBackground  behind, swiping left or up"],
        "events": [
            "dismiss:onDismiss:str  swiped away (the direction)",
            "resize:onResize:-  the collapsing space changed size",
            "update:onUpdate:json  the swipe moved ({\"direction\", \"progress\", \"reached\", "
            "\"previous_reached\"})",
            "confirm_dismiss:onConfirmDismiss:str  released past the threshold: answer with "
            "confirm_dismiss (the direction)",
        ],
    },
    "interactiveviewer": {
        "family": "Gestures", "positional": "content",
        "doc": "Pans its content with a drag (a fling glides on) and zooms it with the wheel or a "
               "pinch of two fingers (Ctrl with +, - and 0 from the keyboard). Its methods zoom, pan, reset, save_state and restore_state move it "
               "from Python.",
        "attributes": [
            "panEnabled:bool=True  drags pan",
            "scaleEnabled:bool=True  the wheel zooms",
            "trackpadScrollCausesScale:bool=False  a trackpad scroll zooms instead of panning",
            "constrained:bool=True  the content gets the viewer's size limits",
            "minScale:float=0.8  smallest zoom",
            "maxScale:float=2.5  largest zoom",
            "scaleFactor:float=200.0  scroll distance that zooms by e",
            "boundaryMargin:insets  how far the content may be panned past its edges",
            "interactionUpdateInterval:int=200  least milliseconds between two updates",
            "interactionEndFrictionCoefficient:float=0.0000135  how fast a flung pan slows "
            "down (the share of its speed left after a second)",
            "alignment:alignment  the content point zoom() scales about; top left when absent",
            "clipBehavior:choice=hardEdge  clipping (\"none\" lets the zoomed content show "
            "outside)",
        ],
        "slots": ["content!  what is viewed"],
        "events": [
            "interaction_start:-:json  a pan or zoom began ({\"pc\", \"fp_x\", \"fp_y\", ...})",
            "interaction_update:-:json  it changed ({\"s\", \"hs\", \"vs\", \"rot\", ...})",
            "interaction_end:-:json  it ended ({\"pc\", \"sv\"})",
        ],
    },
    # -- Canvas -----------------------------------------------------------------------------
    "canvas": {
        "family": "Canvas", "positional": "shapes",
        "doc": "A drawing surface: its shapes are painted in order, its content laid on top.",
        "attributes": [
            "onResize:bool=False  reports its size (set by on_resize)",
            "resizeInterval:int=10  least milliseconds between two resize events",
        ],
        "slots": ["shapes*^  the shapes, painted in order", "content  laid over the drawing"],
        "events": ["resize:onResize:json  its size changed ({\"w\", \"h\"})"],
    },
    "line": _shape("A straight line, always stroked.", [
        "x1:float  start x", "y1:float  start y", "x2:float  end x", "y2:float  end y"]),
    "circle": _shape("A circle.", [
        "x:float  centre x", "y:float  centre y", "radius:float=0.0  radius"]),
    "arc": _shape("An arc of the ellipse in a box.", _SHAPE_BOX + [
        "startAngle:float=0.0  start, radians clockwise from the right",
        "sweepAngle:float=0.0  extent, radians",
        "useCenter:bool=False  closed through the centre (a pie slice)"]),
    "oval": _shape("The ellipse in a box.", _SHAPE_BOX),
    "rect": _shape("A rectangle, its corners optionally rounded.", _SHAPE_BOX + [
        "borderRadius:radius  corner radii"]),
    "path": _shape("A path of elements (moveto, lineto, arc, arcto, oval, rect, conicto, cubicto, "
                   "subpath, close).", ["elements:json  the path elements, [{\"type\": ...}]"]),
    "points": _shape("Points drawn as dots, as separate lines or as one polyline.", [
        "points:json  [[x, y], ...]",
        "pointMode:choice=points  \"points\", \"lines\" or \"polygon\""]),
    "fill": _shape("Fills the whole canvas with the paint.", []),
    # A canvas's text shape travels as type "text", the Text control's name; its class has one
    # of its own.
    "canvastext": {
        "family": "Canvas", "common": False, "positional": "text", "wire": "text",
        "doc": "Text drawn on a canvas at a point, with spans, wrapped at a width, rotated.",
        "attributes": [
            "x:float  anchor x", "y:float  anchor y",
            "text:str  the text, before the spans",
            "style:json  a text style object ({\"size\", \"color\", \"weight\", ...}); the "
            "theme's body text when absent",
            "alignment:alignment  the point of the text's box put on the anchor; top left when "
            "absent",
            "textAlign:choice=start  \"left\", \"right\", \"center\", \"justify\", "
            "\"start\", \"end\"",
            "maxLines:int  at most this many lines",
            "maxWidth:float  wraps at this width; one line when absent",
            "ellipsis:str  ends a text cut by max_lines",
            "rotate:float=0.0  radians about the anchor",
        ],
        "slots": ["spans*^  TextSpan children after the text"],
        "events": [],
    },
    "color": {
        "family": "Canvas", "common": False, "positional": "color",
        "doc": "Fills the whole canvas with a colour.",
        "attributes": ["color:color=black  the colour",
                       "blendMode:choice=srcOver  how it blends with what is drawn"],
        "slots": [], "events": [],
    },
    "shadow": {
        "family": "Canvas", "common": False, "positional": "path",
        "doc": "The shadow a path casts at an elevation.",
        "attributes": ["path:json  the path elements",
                       "color:color=black  shadow colour",
                       "elevation:float=0.0  height of the casting shape",
                       "transparentOccluder:bool=False  the shape is see-through"],
        "slots": [], "events": [],
    },
    "alertdialog": {
        "family": "Dialogs", "common": False, "positional": "content",
        "doc": "A Material dialog shown over the page while `open` is True; put it in "
               "`page.overlay`. However it closes, `open` comes back False and dismiss is sent "
               "once.",
        "attributes": _OPEN + [
            "modal:bool=False  neither a press on the barrier nor Escape close it",
            "barrierColor:color  colour over the page",
            "bgcolor:color  surface colour",
            "surfaceTintColor:color  tint over the surface by its elevation",
            "shadowColor:color  shadow colour",
            "iconColor:color  colour of the icon",
            "elevation:float=6.0  shadow depth",
            "shape:json  outline shape",
            "alignment:alignment  where in the window it sits",
            "actionsAlignment:choice=end  placement of the actions in their row",
            "titlePadding:insets  space around the title",
            "contentPadding:insets  space around the content",
            "actionsPadding:insets  space around the actions",
            "iconPadding:insets  space around the icon",
            "insetPadding:insets  space kept free at the window's edges",
            "actionButtonPadding:insets  space around each action",
            "actionsOverflowButtonSpacing:float  gap between actions stacked for lack of room",
            "scrollable:bool=False  the content scrolls when too tall",
            "clipBehavior:choice  clipping",
            "semanticsLabel:str  what a screen reader calls the dialog (else its title)",
            "titleTextStyle:text_style  style of the title",
            "contentTextStyle:text_style  style of the content",
        ],
        "slots": ["icon  above the title", "title  the heading", "content  the body",
                  "action*  the buttons of the action row"],
        "events": ["dismiss:-:-  the dialog closed"],
    },
    "bottomsheet": {
        "family": "Dialogs", "common": False, "positional": "content",
        "doc": "A modal sheet sliding up from the bottom while `open` is True; put it in "
               "`page.overlay`.",
        "attributes": _OPEN + [
            "dismissible:bool=True  a press on the barrier or Escape closes it",
            "enableDrag:bool=False  dragging it down closes it",
            "showDragHandle:bool=False  a handle at its top",
            "useSafeArea:bool=True  keeps clear of system insets",
            "isScrollControlled:bool=False  may take the whole height",
            "maintainBottomViewInsetsPadding:bool=True  keeps clear of an on-screen keyboard",
            "bgColor:color  surface colour",
            "barrierColor:color  colour over the page",
            "elevation:float=1.0  shadow depth",
            "shape:json  outline shape",
            "clipBehavior:choice  clipping",
            "sizeConstraints:json  {\"min_width\", \"max_width\", \"min_height\", \"max_height\"}",
            "animationStyle:json  {\"duration\", \"reverse_duration\"} of sliding in and out",
        ],
        "slots": ["content!  the sheet's body"],
        "events": ["dismiss:-:-  the sheet closed"],
    },
    "snackbar": {
        "family": "Dialogs", "common": False, "positional": "content",
        "doc": "A brief message at the bottom of the window; set `open` to True to show it "
               "(it comes back False at once, so True shows it again). Put it in "
               "`page.overlay`.",
        "attributes": _OPEN + [
            "action:str  label of an action button",
            "actionColor:color  colour of the action's label",
            "behavior:choice=fixed  \"fixed\" (spanning the window) or \"floating\"",
            "width:float  width of a floating snack bar",
            "margin:insets  space around a floating snack bar (without width)",
            "duration:int=4000  milliseconds it shows",
            "showCloseIcon:bool=False  a close button at its end",
            "closeIconColor:color  colour of the close button",
            "bgColor:color  surface colour",
            "padding:insets  space inside",
            "elevation:float=6.0  shadow depth",
            "shape:json  outline shape",
            "clipBehavior:choice=hardEdge  clipping",
            "dismissDirection:choice=down  the swipe that takes it away: \"down\", \"up\", "
            "\"vertical\", \"horizontal\", \"startToEnd\", \"endToStart\" or \"none\"",
        ],
        "slots": ["content!  the message"],
        "events": ["visible:-:-  it came into view", "action:-:-  its action was pressed"],
    },
    "banner": {
        "family": "Dialogs", "common": False, "positional": "content",
        "doc": "A banner at the top of the window while `open` is True; put it in "
               "`page.overlay`.",
        "attributes": _OPEN + [
            "forceActionsBelow:bool=False  the actions go under the content",
            "bgcolor:color  surface colour",
            "dividerColor:color  colour of the line under it",
            "surfaceTintColor:color  tint over the surface by its elevation",
            "shadowColor:color  shadow colour",
            "elevation:float=0.0  shadow depth",
            "leadingPadding:insets  space around the leading control",
            "contentPadding:insets  space around the content",
            "minActionBarHeight:float=52.0  least height of the actions' row",
            "margin:insets  space around it",
            "contentTextStyle:text_style  style of the content",
        ],
        "slots": ["content!  the message", "leading  before the message",
                  "action*  the buttons (at least one)"],
        "events": ["visible:-:-  it came into view"],
    },
    "datepicker": {
        "family": "Dialogs", "common": False, "positional": None,
        "doc": "A date picker dialog shown when `open` turns True; put it in `page.overlay`. "
               "It closes when the user answers: `value` and `open` come back with change (a "
               "date was chosen) or dismiss.",
        "attributes": _OPEN + [
            "value:str  the chosen date, ISO 8601 (\"2024-05-01\"); written back on close",
            "currentDate:str  today, outlined (ISO 8601; now when absent)",
            "firstDate:str=1900-01-01  the first date that may be chosen",
            "lastDate:str=2050-01-01  the last date that may be chosen",
            "datePickerMode:choice=day  first view: \"day\" or \"year\"",
            "datePickerEntryMode:choice=calendar  \"calendar\", \"input\", \"calendarOnly\" or "
            "\"inputOnly\"",
            "helpText:str  the header's text (\"Select date\")",
            "cancelText:str  the Cancel button's label",
            "confirmText:str  the OK button's label",
            "errorFormatText:str  shown for typed text that is no date",
            "errorInvalidText:str  shown for a typed date out of range",
            "fieldHintText:str  the field's hint (the locale's format)",
            "fieldLabelText:str  the field's label",
            "keyboardType:choice=datetime  what an on-screen keyboard offers for the field "
            "(\"datetime\", \"number\", \"phone\", \"text\", ...)",
            "switchToCalendarEntryModeIcon:icon  icon of the switch to the calendar",
            "switchToInputEntryModeIcon:icon  icon of the switch to the field",
            "barrierColor:color  colour over the page",
        ],
        "slots": [],
        "events": ["change:-:str  a date was chosen (ISO 8601)",
                   "dismiss:-:str  cancelled; the value it had",
                   "entryModeChange:-:str  \"calendar\" or \"input\""],
    },
    "timepicker": {
        "family": "Dialogs", "common": False, "positional": None,
        "doc": "A time picker dialog shown when `open` turns True; put it in `page.overlay`. "
               "It closes when the user answers: `value` (\"9:5\") and `open` come back with "
               "change or dismiss.",
        "attributes": _OPEN + [
            "value:str  the time as hour \":\" minute; written back on close",
            "timePickerEntryMode:choice=dial  \"dial\", \"input\", \"dialOnly\" or \"inputOnly\"",
            "helpText:str  the header's text",
            "cancelText:str  the Cancel button's label",
            "confirmText:str  the OK button's label",
            "hourLabelText:str  the hour field's label",
            "minuteLabelText:str  the minute field's label",
            "errorInvalidText:str  shown for typed text that is no time",
            "barrierColor:color  colour over the page",
        ],
        "slots": [],
        "events": ["change:-:str  a time was chosen (\"h:m\")",
                   "dismiss:-:str  cancelled; the value it had",
                   "entryModeChange:-:str  \"dial\" or \"input\""],
    },
    "zarnapp": {
        "family": "Page", "positional": "url",
        "doc": "Another Zarn app, running elsewhere, shown inside this page.",
        "attributes": [
            "url:str  address of the nested app",
            "showAppStartupScreen:bool=False  a loading indicator while it connects",
            "appStartupScreenMessage:str  text under the loading indicator",
            "reconnectIntervalMs:int  fixed reconnect interval",
            "reconnectTimeoutMs:int  give up reconnecting after this long",
        ],
        "slots": [],
        "events": ["error:-:str  the nested app could not be reached"],
    },
    "filepicker": {
        "family": "Services", "common": False, "positional": None,
        "doc": "File dialogs and uploads: pick_files(), save_file() and get_directory_path() "
               "open a dialog, the choice comes as the `result` event; upload() sends picked "
               "files to web addresses with `upload` progress events. Draws nothing: put it in "
               "`page.overlay`.",
        "attributes": _FILE_PICKER,
        "slots": [],
        "events": [
            "result:-:json  the dialog closed: {\"path\": saved file or folder, \"files\": "
            "[{\"name\", \"path\", \"size\"}]}, both null when cancelled",
            "upload:-:json  an upload moved on: {\"file_name\", \"progress\" (0 to 1, null "
            "on error), \"error\"}",
        ],
    },
    "markdown": {
        "family": "Markdown", "positional": "value",
        "doc": "Markdown text: headings, paragraphs with emphasis, strong, strikethrough, inline "
               "code and links, quotes, bullet, numbered and task lists, code blocks highlighted "
               "in a code theme, rules, tables and images (files, assets, addresses, Base64; "
               "\"pic.png#120x80\" gives a size).",
        "attributes": [
            "value:str  the Markdown text",
            "extensionSet:choice  \"commonMark\", \"gitHubWeb\" or \"gitHubFlavored\" (tables, "
            "strikethrough, task lists, autolinks); plain CommonMark when absent",
            "selectable:bool=False  the text can be selected and copied",
            "autoFollowLinks:bool=False  a tapped link opens in the desktop's browser",
            "autoFollowLinksTarget:choice  where a followed link opens",
            "softLineBreak:bool=False  single line breaks stay line breaks",
            "mdStyleSheet:json  styles of the blocks: {\"p_text_style\", \"h1_text_style\", "
            "\"a_text_style\", \"block_spacing\", \"blockquote_decoration\", ...}",
            "codeStyleSheet:json  the same keys for code blocks (\"code_text_style\", "
            "\"codeblock_padding\", \"codeblock_decoration\")",
            "codeTheme:code_theme  colours of highlighted code: \"atom-one-dark\", "
            "\"github-gist\", \"monokai-sublime\", \"vs2015\", ... or {class: style}",
            "shrinkWrap:bool=True  as tall as the content; False: as tall as the room",
            "fitContent:bool=True  as wide as the widest block; False: as wide as the room",
        ],
        "slots": ["error  shown in place of the first image that cannot load"],
        "events": ["tap_link:-:str  a link was tapped; the data is its target",
                   "tap_text:-:-  selectable text was clicked without selecting",
                   "selection_change:-:json  the selection changed: {\"text\" (the block's text), "
                   "\"start\", \"end\", ...}"],
    },
    "hapticfeedback": {
        "family": "Services", "common": False, "positional": None,
        "doc": "Haptic patterns: heavy_impact(), light_impact(), medium_impact(), vibrate(). A "
               "desktop has no haptic motor; each call is answered and nothing moves. Put it "
               "in `page.overlay`.",
        "attributes": [], "slots": [], "events": [],
    },
    "shakedetector": {
        "family": "Services", "common": False, "positional": None,
        "doc": "Reports shaking of the device. A desktop has no accelerometer, so `shake` "
               "never comes there. Put it in `page.overlay`.",
        "attributes": _SHAKE_DETECTOR,
        "slots": [],
        "events": ["shake:-:-  the device was shaken (never on a desktop)"],
    },
    "semanticsservice": {
        "family": "Services", "common": False, "positional": None,
        "doc": "Announcements to the screen reader: announce_message(), announce_tooltip(). "
               "Put it in `page.overlay`.",
        "attributes": [], "slots": [], "events": [],
    },
    "image": {
        "family": "Images", "positional": "src",
        "doc": "A picture from an address, an asset, a file, Base64 bytes or SVG markup.",
        "attributes": [
            "src:str  address, asset path, file path or SVG markup",
            "srcBase64:str  the picture's bytes in Base64 (before `src`)",
            "fit:choice  \"fill\", \"contain\", \"cover\", \"fitWidth\", \"fitHeight\", "
            "\"none\", \"scaleDown\"",
            "repeat:choice=noRepeat  \"repeat\", \"repeatX\", \"repeatY\", \"noRepeat\"",
            "color:color  tint",
            "colorBlendMode:choice  how the tint blends (\"srcIn\", \"modulate\", ...)",
            "borderRadius:radius  rounded corners",
            "cacheWidth:int  decode at this width",
            "cacheHeight:int  decode at this height",
            "antiAlias:bool=False  smooth edges",
            "filterQuality:choice=low  \"none\", \"low\", \"medium\", \"high\"",
            "gaplessPlayback:bool  keeps the old picture until a new source has loaded",
            _SEMANTICS_LABEL,
            "excludeFromSemantics:bool=False  screen readers skip it",
        ],
        "slots": ["error_content  shown when the picture cannot load"],
        "events": [],
    },
    "circleavatar": {
        "family": "Images", "positional": "content",
        "doc": "A round picture of a person, with initials or an icon when there is none.",
        "attributes": [
            "foregroundImageSrc:str  picture over the content",
            "backgroundImageSrc:str  picture under the content",
            "bgColor:color  fill of the circle",
            "color:color  colour of the initials or icon",
            "radius:float  radius (20 unless given)",
            "minRadius:float  smallest radius",
            "maxRadius:float  largest radius",
        ],
        "slots": ["content  initials or an icon"],
        "events": ["imageError:-:str  a picture failed to load (\"foreground\" or \"background\")"],
    },
    "progressbar": {
        "family": "Images", "positional": "value",
        "doc": "A linear progress indicator; without a value it runs the indeterminate animation.",
        "attributes": _PROGRESS + [
            "minHeight:float=4.0  thickness",
            "borderRadius:radius  rounded ends",
        ],
        "slots": [], "events": [],
    },
    "progressring": {
        "family": "Images", "positional": "value",
        "doc": "A circular progress indicator; without a value it runs the indeterminate animation.",
        "attributes": _PROGRESS + [
            "strokeWidth:float=4.0  thickness of the arc",
            "strokeCap:choice  ends of the arc: \"butt\", \"round\", \"square\"",
            "strokeAlign:float=0.0  -1 inside the circle, 0 centred on it, 1 outside",
        ],
        "slots": [], "events": [],
    },
    "placeholder": {
        "family": "Images", "positional": "content",
        "doc": "A crossed box standing in for content yet to come.",
        "attributes": [
            "fallbackWidth:float=400  width where the room is unbounded",
            "fallbackHeight:float=400  height where the room is unbounded",
            "color:color  colour of the lines",
            "strokeWidth:float=2.0  width of the lines",
        ],
        "slots": ["content  shown over the cross"],
        "events": [],
    },
    "animatedswitcher": {
        "family": "Images", "positional": "content",
        "doc": "Animates from its content to a new one whenever the content is replaced.",
        "attributes": [
            "transition:choice=fade  \"fade\", \"rotation\" or \"scale\"",
            "duration:int=1000  milliseconds the new content takes to come in",
            "reverseDuration:int=1000  milliseconds the old content takes to go",
            "switchInCurve:choice  curve of the new content (\"easeIn\", ...; linear)",
            "switchOutCurve:choice  curve of the old content",
        ],
        "slots": ["content!  the content; a control of another id switches"],
        "events": [],
    },
    "selectionarea": {
        "family": "Images", "positional": "content",
        "doc": "All text inside it is selectable together: drag across it, Ctrl+A, Ctrl+C.",
        "attributes": [],
        "slots": ["content!  the child"],
        "events": ["change:-:str  the selection changed: the selected text, none when cleared"],
    },
    "shadermask": {
        "family": "Images", "positional": "content",
        "doc": "Its content with a gradient blended over it (a fade, a colouring).",
        "attributes": [
            "shader:json  the gradient ({\"type\": \"linear\", \"colors\": [...], ...})",
            "blendMode:choice=modulate  how the gradient blends onto the content (\"dstIn\" "
            "fades, \"srcIn\" colours, ...)",
            "borderRadius:radius  rounded corners",
        ],
        "slots": ["content  the child"],
        "events": [],
    },
    "transparentpointer": {
        "family": "Images", "positional": "content",
        "doc": "Its content takes the pointer, and whatever lies beneath takes it too.",
        "attributes": [],
        "slots": ["content  the child"],
        "events": [],
    },
    "semantics": {
        "family": "Images", "positional": "content",
        "doc": "Tells screen readers what its content is and what they may do with it.",
        "attributes": [
            "label:str  the name a screen reader says",
            "value:str  the value (a number for a slider)",
            "hint:str  what happens when it is used",
            "onTapHint:str  what a tap does",
            "onLongPressHint:str  what a long press does",
            "increasedValue:str  the value after an increase",
            "decreasedValue:str  the value after a decrease",
            "tooltip:str  the tooltip a screen reader says",
        ] + ["%s:bool  %s" % pair for pair in _SEMANTICS_FLAGS] + [
            "maxValueLength:int  longest value",
            "currentValueLength:int  length of the value",
            "headingLevel:int  level of a heading",
            "excludeSemantics:bool=False  the content says nothing of its own",
        ],
        "slots": ["content  the child"],
        "events": [
            "click:onclick:-  a screen reader activated it",
            "increase:onIncrease:-  a screen reader increased it",
            "decrease:onDecrease:-  a screen reader decreased it",
            "scrollLeft:onScrollLeft:-  a screen reader scrolled left",
            "scrollRight:onScrollRight:-  a screen reader scrolled right",
            "scrollUp:onScrollUp:-  a screen reader scrolled up",
            "scrollDown:onScrollDown:-  a screen reader scrolled down",
        ],
    },
    "mergesemantics": {
        "family": "Images", "positional": "content",
        "doc": "Its whole content speaks to screen readers as one node.",
        "attributes": [],
        "slots": ["content  the child"],
        "events": [],
    },
    # Lists
    "listview": {
        "family": "Lists", "positional": "controls",
        "doc": "A scrolling list of any length: only the items in and near view are built.",
        "attributes": _LIST + [
            "spacing:float=0  gap between items (builds items on demand only)",
            "dividerThickness:float=0  a divider line of this thickness in each gap",
            "semanticChildCount:int  the item count screen readers announce",
        ] + _SCROLL,
        "slots": ["controls*^  the items, first to last"],
        "events": _SCROLL_EVENTS,
    },
    "gridview": {
        "family": "Lists", "positional": "controls",
        "doc": "A scrolling grid of any length: a fixed count of tiles across, or as many as fit "
               "at most max_extent wide.",
        "attributes": [
            "horizontal:bool=False  scrolls sideways",
            "runsCount:int=1  tiles across (without max_extent)",
            "maxExtent:float  largest tile extent across",
            "spacing:float=10  gap between lines of tiles",
            "runSpacing:float=10  gap between tiles across",
            "childAspectRatio:float=1  tile extent across divided by extent along",
            "padding:insets  room around the tiles",
            "reverse:bool=False  the last tile first",
            "cacheExtent:float  room built beyond each end of the view (one view)",
            "semanticChildCount:int  the item count screen readers announce",
            "clipBehavior:choice=hardEdge  clipping",
        ] + _SCROLL,
        "slots": ["controls*^  the tiles"],
        "events": _SCROLL_EVENTS,
    },
    "reorderablelistview": {
        "family": "Lists", "positional": "controls",
        "doc": "A list whose items are dragged into a new order by the handle at their end, or "
               "anywhere after a long press; Ctrl+Up and Ctrl+Down move the focused handle's "
               "item. The new order shows at once; reorder the controls to match.",
        "attributes": _LIST + [
            "autoScrollerVelocityScalar:float=7  pixels per frame the list scrolls at an edge "
            "while dragging",
        ] + _SCROLL,
        "slots": ["controls*^  the items, first to last",
                  "header  above the items",
                  "footer  below the items"],
        "events": ["reorder:-:json  an item was dropped: {\"old\": index, \"new\": index}",
                   "reorder_start:-:json  a drag began: {\"old\": index}",
                   "reorder_end:-:json  a drag ended: {\"new\": index the toolkit dropped at}"]
                  + _SCROLL_EVENTS,
    },
    "listtile": {
        "family": "Lists", "positional": "title",
        "doc": "A list row: leading, title, subtitle and trailing, with the list item's states.",
        "attributes": [
            "onclick:bool=False  sends click when tapped",
            "toggleInputs:bool=False  a tap toggles the checkbox, switch or radio inside",
            "url:str  opened when tapped",
            "urlTarget:choice  where the url opens",
            "autofocus:bool=False  takes keyboard focus when shown",
            "contentPadding:insets  room at the start and end",
            "isThreeLine:bool=False  three lines high",
            "selected:bool=False  drawn in the selected colours",
            "dense:bool=False  shorter",
            "horizontalSpacing:float=16  gap beside the title",
            "minLeadingWidth:float=24  least width of the leading control",
            "minVerticalPadding:float=8  least room above and below",
            "minHeight:float  least height",
            "selectedTileColor:color  background when selected",
            "selectedColor:color  text and icon colour when selected",
            "bgcolor:color  background",
            "bgcolorActivated:color  ripple colour",
            "hoverColor:color  state layer when hovered",
            "focusColor:color  state layer when focused",
            "iconColor:color  colour of icons",
            "textColor:color  colour of the title",
            "mouseCursor:choice  pointer shape over it",
            "visualDensity:choice  \"compact\", \"comfortable\" or \"standard\"",
            "shape:json  outline shape {\"type\", \"radius\"}",
            "titleTextStyle:text_style  style of the title",
            "subtitleTextStyle:text_style  style of the subtitle",
            "leadingAndTrailingTextStyle:text_style  style of text at the sides",
            "titleAlignment:choice  \"top\", \"center\", \"bottom\" or \"threeLine\"",
        ],
        "slots": ["title  the main line (text becomes a Text)",
                  "subtitle  under the title (text becomes a Text)",
                  "leading  before the title (text becomes an Icon)",
                  "trailing  after the title (text becomes an Icon)"],
        "events": ["click:onclick:-  tapped",
                   "long_press:onLongPress:-  pressed and held",
                   "focus:-:-  took keyboard focus",
                   "blur:-:-  lost keyboard focus"],
    },
    "expansiontile": {
        "family": "Lists", "positional": "title",
        "doc": "A list tile that opens and closes the controls below it.",
        "attributes": [
            "initiallyExpanded:bool=False  starts open",
            "maintainState:bool=False  keeps the controls while closed",
            "iconColor:color  icon colour while open",
            "textColor:color  title colour while open",
            "bgColor:color  header background while open",
            "collapsedIconColor:color  icon colour while closed",
            "collapsedTextColor:color  title colour while closed",
            "collapsedBgColor:color  header background while closed",
            "controlsPadding:insets  room around the controls",
            "tilePadding:insets  room at the header's start and end",
            "crossAxisAlignment:choice=center  alignment of the controls across",
            "showTrailingIcon:bool=True  the arrow at the end",
            "minTileHeight:float  least header height",
            "dense:bool=False  shorter header",
            "visualDensity:choice  \"compact\", \"comfortable\" or \"standard\"",
            "shape:json  outline shape {\"type\", \"radius\"}",
        ],
        "slots": ["title!  the header's main line (text becomes a Text)",
                  "subtitle  under the title (text becomes a Text)",
                  "leading  before the title (text becomes an Icon)",
                  "trailing  instead of the arrow (text becomes an Icon)",
                  "controls*  shown while open"],
        "events": ["change:onchange:bool  opened (True) or closed (False)"],
    },
    "expansionpanellist": {
        "family": "Lists", "positional": "expansionpanel",
        "doc": "Panels on an elevated surface, each opening its content below its header.",
        "attributes": [
            "elevation:float=2  shadow depth",
            "spacing:float=16  gap around an open panel",
            "dividerColor:color  lines between closed panels",
            "expandedIconColor:color  the expand button's colour while open",
            "expandedHeaderPadding:insets  room above and below an open header",
        ],
        "slots": ["expansionpanel*  the ExpansionPanels"],
        "events": ["change:-:str  the index of the panel toggled"],
    },
    "expansionpanel": {
        "family": "Lists", "positional": "header",
        "doc": "One panel of an ExpansionPanelList.",
        "attributes": [
            "expanded:bool=False  open; written back when toggled",
            "canTapHeader:bool=False  a tap on the header toggles too",
            "bgColor:color  the panel's surface",
        ],
        "slots": ["header  the always shown part (text becomes a Text)",
                  "content  shown while open"],
        "events": [],
    },
    "datatable": {
        "family": "Lists", "positional": "columns",
        "doc": "A table of DataColumns over DataRows of DataCells, with sorting, row selection and "
               "a heading row that stays in view while the rows scroll.",
        "attributes": [
            "bgColor:color  background",
            "border:json  {\"t\", \"r\", \"b\", \"l\"} sides, each {\"c\" colour, \"w\" width}",
            "borderRadius:radius  corners",
            "gradient:json  background gradient {\"type\", \"colors\", ...}",
            "horizontalLines:json  line between rows {\"c\" colour, \"w\" width}",
            "verticalLines:json  line between columns {\"c\" colour, \"w\" width}",
            "clipBehavior:choice=none  clipping",
            "checkboxHorizontalMargin:float  room around the check boxes",
            "columnSpacing:float=56  gap between columns",
            "dataRowColor:json  row colour, or a colour by state {\"selected\", \"hovered\", \"\"}",
            "dataRowMinHeight:float=52  least row height",
            "dataRowMaxHeight:float=52  largest row height",
            "dataTextStyle:text_style  style of the cells' texts",
            "headingRowColor:json  heading colour, or a colour by state",
            "headingRowHeight:float=56  heading height",
            "headingTextStyle:text_style  style of the headings",
            "dividerThickness:float=1  line under each row",
            "horizontalMargin:float=24  room at the start and end",
            "showBottomBorder:bool=False  a line under the last row too",
            "showCheckboxColumn:bool=False  check boxes for rows that select",
            "sortAscending:bool=False  the sorted column is in ascending order",
            "sortColumnIndex:int  the sorted column, from 0",
        ],
        "slots": ["columns*^  the DataColumns", "rows*^  the DataRows"],
        "events": ["select_all:onSelectAll:bool  the heading's check box asks to select all "
                   "(True) or none (False)"],
    },
    "datacolumn": {
        "family": "Lists", "common": False, "positional": "label",
        "doc": "One column of a DataTable: its heading.",
        "attributes": [
            "numeric:bool=False  values aligned to the end, the sort arrow before the label",
            "tooltip:tooltip  shown when the pointer rests on the heading",
            "headingRowAlignment:choice  \"start\", \"center\" or \"end\" of the heading",
            "disabled:bool=False  the heading takes no taps",
            "visible:bool=True  shown",
        ],
        "slots": ["label  the heading (text becomes a Text)"],
        "events": ["sort:onSort:json  the heading was tapped: {\"i\": column index, "
                   "\"a\": ascending}"],
    },
    "datarow": {
        "family": "Lists", "common": False, "positional": "cells",
        "doc": "One row of a DataTable.",
        "attributes": [
            "selected:bool=False  drawn selected, its check box ticked",
            "color:json  row colour, or a colour by state",
            "disabled:bool=False  takes no taps",
            "visible:bool=True  shown",
        ],
        "slots": ["cells*^  the DataCells, one per column"],
        "events": ["select_changed:onSelectChanged:bool  the row or its check box was tapped: "
                   "the selection asked for",
                   "long_press:onLongPress:-  pressed and held"],
    },
    "datacell": {
        "family": "Lists", "common": False, "positional": "content",
        "doc": "One cell of a DataRow.",
        "attributes": [
            "placeholder:bool=False  the content is a placeholder, drawn dimmer",
            "showEditIcon:bool=False  an edit icon after the content",
            "visible:bool=True  shown",
        ],
        "slots": ["content^  what the cell shows (text becomes a Text)"],
        "events": ["tap:onTap:-  tapped",
                   "double_tap:onDoubleTap:-  tapped twice",
                   "long_press:onLongPress:-  pressed and held",
                   "tap_cancel:onTapCancel:-  a tap gave up",
                   "tap_down:onTapDown:json  pressed: {\"kind\", \"lx\", \"ly\", \"gx\", \"gy\"}"],
    },
}

_TOGGLE = [
    "label:str  text beside the toggle; tapping it toggles too",
    "labelPosition:choice=right  \"right\" or \"left\" of the toggle",
    "labelStyle:text_style  text style of the label",
    "autofocus:bool=False  takes keyboard focus when shown",
    "focus:token  change it to move keyboard focus here",
    "mouseCursor:choice  pointer shape",
    "splashRadius:float  radius of the state layer",
    "focusColor:color  state layer with keyboard focus",
    "hoverColor:color  state layer under the pointer",
    "overlayColor:json  state layer colour by state",
]
_TOGGLE_EVENTS = [
    "focus:-:-  took keyboard focus",
    "blur:-:-  lost keyboard focus",
]
_SLIDER = [
    "min:float=0.0  the smallest value",
    "max:float=1.0  the largest value",
    "divisions:int  equal steps between min and max, with tick marks; any value when absent",
    "round:int=0  decimals of the value in the label",
    "label:str  shown over the thumb while dragging; \"{value}\" becomes the value",
    "activeColor:color  the track up to the thumb, and the thumb",
    "inactiveColor:color  the rest of the track",
    "overlayColor:json  state layer colour by state",
    "mouseCursor:json  pointer shape, by state for a range slider",
]
_SLIDER_EVENTS = [
    "change_start:-:str  the thumb started moving",
    "change:-:-  the value changed (10 ms after the last move)",
    "change_end:-:str  the thumb stopped moving",
]

TOGGLES = {
    "checkbox": {
        "family": "Toggles", "positional": "label",
        "doc": "A box that is checked or not; a tristate box also shows a dash (value None).",
        "attributes": _TOGGLE + [
            "value:bool  checked (written by the client); None is mixed for a tristate box",
            "tristate:bool=False  cycles off, on, mixed",
            "isError:bool=False  error colours",
            "semanticsLabel:str  what a screen reader says instead of the label",
            "shape:json  outlined border of the box",
            "borderSide:json  outline of the box by state",
            "activeColor:color  fill while checked",
            "checkColor:color  colour of the check and the dash",
            "fillColor:json  fill by state",
            "visualDensity:choice  \"standard\", \"compact\", \"comfortable\"",
        ],
        "slots": [],
        "events": ["change:-:str  toggled: \"true\", \"false\" or \"\" (mixed)"] + _TOGGLE_EVENTS,
    },
    "switch": {
        "family": "Toggles", "positional": "label",
        "doc": "An on/off switch.",
        "attributes": _TOGGLE + [
            "value:bool=False  on (written by the client)",
            "activeColor:color  thumb while on",
            "activeTrackColor:color  track while on",
            "inactiveThumbColor:color  thumb while off",
            "inactiveTrackColor:color  track while off",
            "thumbColor:json  thumb colour by state",
            "trackColor:json  track colour by state",
            "trackOutlineColor:json  track outline colour by state",
            "trackOutlineWidth:json  track outline width by state",
            "thumbIcon:json  icon on the thumb by state ({\"selected\": \"check\"})",
        ],
        "slots": [],
        "events": ["change:-:str  flipped: \"true\" or \"false\""] + _TOGGLE_EVENTS,
    },
    "radiogroup": {
        "family": "Toggles", "positional": "content", "common": False,
        "doc": "Holds the value of the selected Radio among the radios inside its content.",
        "attributes": [
            "value:str  the value of the selected radio (written by the client)",
            "visible:bool=True  shown",
            "disabled:bool=False  disables every radio inside",
            "adaptive:bool  iOS and macOS look on those platforms",
        ],
        "slots": ["content!  the controls holding the radios"],
        "events": ["change:-:str  a radio was selected (its value; \"\" when cleared)"],
    },
    "radio": {
        "family": "Toggles", "positional": "label",
        "doc": "One choice of a RadioGroup; selected while its value is the group's.",
        "attributes": _TOGGLE + [
            "value:str  the value the group takes when this radio is selected",
            "toggleable:bool=False  tapping the selected radio clears the selection",
            "activeColor:color  colour while selected",
            "fillColor:json  colour by state",
            "visualDensity:choice  \"standard\", \"compact\", \"comfortable\"",
        ],
        "slots": [],
        "events": _TOGGLE_EVENTS,
    },
    "slider": {
        "family": "Toggles", "positional": "value",
        "doc": "Picks a number between min and max by dragging, tapping or the arrow keys.",
        "attributes": _SLIDER + [
            "value:float  the value (written by the client); min when absent",
            "secondaryTrackValue:float  a second mark on the track (a buffered amount)",
            "secondaryActiveColor:color  the track up to the secondary value",
            "thumbColor:color  the thumb",
            "interaction:choice  \"tapAndSlide\", \"tapOnly\", \"slideOnly\", \"slideThumb\"",
            "autofocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
        ],
        "slots": [],
        "events": _SLIDER_EVENTS + _TOGGLE_EVENTS,
    },
    "rangeslider": {
        "family": "Toggles", "positional": None,
        "doc": "Picks a range between min and max with two thumbs that never cross.",
        "attributes": _SLIDER + [
            "startValue:float=0.0  the start of the range (written by the client)",
            "endValue:float=0.0  the end of the range (written by the client)",
        ],
        "slots": [],
        "events": ["change_start:-:-  a thumb started moving",
                   "change:-:-  the range changed (10 ms after the last move)",
                   "change_end:-:-  the thumb stopped moving"],
    },
    "segmentedbutton": {
        "family": "Toggles", "positional": "segments",
        "doc": "A row of Segments of which one or several are selected.",
        "attributes": [
            "selected:json  the values of the selected segments (written by the client)",
            "allowEmptySelection:bool=False  nothing may be selected",
            "allowMultipleSelection:bool=False  several may be selected",
            "showSelectedIcon:bool=True  a check on the selected segments",
            "direction:choice=horizontal  \"horizontal\" or \"vertical\"",
            "padding:insets  when set, the segments stretch over the room less these insets",
            "style:json  button style of the segments",
        ],
        "slots": ["segments|segment*  the segments (Segment)", "selectedIcon  the icon of the check"],
        "events": ["change:-:json  the selection changed (the list of selected values)"],
    },
    "segment": {
        "family": "Toggles", "positional": "value", "common": False,
        "doc": "One segment of a SegmentedButton.",
        "attributes": [
            "value:str  what the selection holds for this segment (required)",
            "tooltip:tooltip  shown when the pointer rests on the segment",
            "visible:bool=True  shown",
            "disabled:bool=False  cannot be selected",
        ],
        "slots": ["icon  the icon (text becomes an Icon)", "label  the label (text becomes a Text)"],
        "events": [],
    },
}
CONTROLS.update(TOGGLES)

_DESTINATION = [
    "label:str  the label",
    "icon:icon  the icon",
    "selectedIcon:icon  the icon while selected",
]
_DESTINATION_SLOTS = ["icon_content  the icon as a control",
                      "selected_icon_content  the selected icon as a control"]

NAVIGATION = {
    "appbar": {
        "family": "Navigation", "positional": "title",
        "doc": "The title bar of a view: a leading control (or the implied menu or back button), "
               "the title and trailing actions.",
        "attributes": [
            "toolbarHeight:float=56  height of the bar",
            "leadingWidth:float=56  width of the leading area",
            "automaticallyImplyLeading:bool=True  a menu button for the drawer, or a back button "
            "when the view can go back, when there is no leading control",
            "centerTitle:bool=False  the title in the middle",
            "titleSpacing:float=16  space between the leading area and the title",
            "color:color  colour of the title, icons and texts",
            "bgcolor:color  background",
            "shadowColor:color  shadow colour (shows the elevation)",
            "surfaceTintColor:color  tint by elevation",
            "elevation:float  shadow depth",
            "elevationOnScroll:float  shadow depth while content scrolls under the bar",
            "forceMaterialTransparency:bool=False  no background and no shadow",
            "toolbarOpacity:float=1.0  opacity of the bar's content",
            "titleTextStyle:text_style  style of the title",
            "toolbarTextStyle:text_style  style of texts in the leading area and actions",
            "shape:json  outlined border of the bar",
            "clipBehavior:choice  clipping",
            "excludeHeaderSemantics:bool=False  the title is no heading for screen readers",
            "isSecondary:bool=False  no room for a status bar",
            "adaptive:bool  iOS and macOS looks on those platforms",
        ],
        "slots": ["title  the title (text becomes a Text)",
                  "leading  before the title (text becomes an Icon)",
                  "actions|action*  the trailing actions"],
        "events": [],
    },
    "bottomappbar": {
        "family": "Navigation", "positional": "content",
        "doc": "A bar at the bottom of a view, with a notch for a docked floating action button.",
        "attributes": [
            "shape:choice  \"circular\" or \"auto\": the notch around a docked button",
            "notchMargin:float=4.0  room between the button and the notch",
            "height:float=80  height of the bar",
            "padding:insets  space inside",
            "bgColor:color  background",
            "elevation:float=0.0  shadow depth",
            "shadowColor:color  shadow colour",
            "surfaceTintColor:color  tint by elevation",
            "clipBehavior:choice  clipping",
        ],
        "slots": ["content  the bar's content"],
        "events": [],
    },
    "navigationbar": {
        "family": "Navigation", "positional": "destinations",
        "doc": "Destinations at the bottom of a view; one is selected.",
        "attributes": [
            "selectedIndex:int=0  the selected destination (written by the client)",
            "labelBehavior:choice  \"alwaysShow\", \"alwaysHide\" or \"onlyShowSelected\"",
            "height:float=80  height of the bar",
            "animationDuration:int  milliseconds the indicator takes to grow in",
            "bgColor:color  background",
            "indicatorColor:color  colour of the selected destination's indicator",
            "indicatorShape:json  outlined border of the indicator",
            "overlayColor:json  state layer colour by state",
            "elevation:float  shadow depth",
            "shadowColor:color  shadow colour (shows the elevation)",
            "surfaceTintColor:color  tint by elevation",
            "adaptive:bool  iOS and macOS looks on those platforms",
        ],
        "slots": ["destinations*^  the NavigationBarDestinations"],
        "events": ["change:-:json  a destination was chosen (its index)"],
    },
    "navigationbardestination": {
        "family": "Navigation", "positional": "label",
        "doc": "One destination of a NavigationBar.",
        "attributes": _DESTINATION,
        "slots": _DESTINATION_SLOTS,
        "events": [],
    },
    "navigationrail": {
        "family": "Navigation", "positional": "destinations",
        "doc": "Destinations down the side of a view; needs a bounded height (expand or height).",
        "attributes": [
            "selectedIndex:int  the selected destination, none when absent (written by the client)",
            "labelType:choice  \"none\", \"selected\" or \"all\"",
            "extended:bool=False  wide, with labels beside the icons",
            "minWidth:float=80  width",
            "minExtendedWidth:float=256  width when extended",
            "groupAlignment:float=-1  where the destinations sit, -1 top to 1 bottom",
            "bgColor:color  background",
            "indicatorColor:color  colour of the selected destination's indicator",
            "indicatorShape:json  outlined border of the indicator",
            "selectedLabelTextStyle:text_style  style of the selected label",
            "unselectedLabelTextStyle:text_style  style of the other labels",
            "elevation:float  shadow depth",
        ],
        "slots": ["destinations*^  the NavigationRailDestinations",
                  "leading  above the destinations", "trailing  below the destinations"],
        "events": ["change:-:json  a destination was chosen (its index)"],
    },
    "navigationraildestination": {
        "family": "Navigation", "positional": "label",
        "doc": "One destination of a NavigationRail.",
        "attributes": _DESTINATION + ["padding:insets  space inside"],
        "slots": _DESTINATION_SLOTS + ["label_content  the label as a control"],
        "events": [],
    },
    "navigationdrawer": {
        "family": "Navigation", "positional": "controls",
        "doc": "A drawer of destinations that slides in from the start (View drawer) or end "
               "(end_drawer); other controls (headings, dividers) sit between them.",
        "attributes": [
            "open:bool=False  shown (written by the client when the user closes it)",
            "selectedIndex:int=0  the selected destination (written by the client)",
            "bgColor:color  background",
            "indicatorColor:color  colour of the selected destination's indicator",
            "indicatorShape:json  outlined border of the indicator",
            "tilePadding:insets  space around each destination (12 left and right)",
            "elevation:float  shadow depth",
            "shadowColor:color  shadow colour",
            "surfaceTintColor:color  tint by elevation",
        ],
        "slots": ["controls*^  NavigationDrawerDestinations and other controls"],
        "events": ["change:-:json  a destination was chosen (its index among the destinations)",
                   "dismiss:-:-  the user closed the drawer"],
    },
    "navigationdrawerdestination": {
        "family": "Navigation", "positional": "label",
        "doc": "One destination of a NavigationDrawer.",
        "attributes": _DESTINATION + ["bgColor:color  indicator colour of this destination"],
        "slots": _DESTINATION_SLOTS,
        "events": [],
    },
    "tabs": {
        "family": "Navigation", "positional": "tabs",
        "doc": "A tab bar and, when the tabs have content, the page of the selected tab below it.",
        "attributes": [
            "selectedIndex:int=0  the selected tab (written by the client)",
            "animationDuration:int=50  milliseconds a switch takes",
            "scrollable:bool=True  tabs of their own width that scroll; False: equal widths",
            "isSecondary:bool=False  the secondary tab bar look",
            "tabAlignment:choice  \"start\", \"startOffset\", \"fill\" or \"center\"",
            "padding:insets  space around the tabs",
            "labelPadding:insets  space around each label",
            "labelColor:color  colour of the selected tab",
            "unselectedLabelColor:color  colour of the other tabs",
            "labelTextStyle:text_style  style of the selected label",
            "unselectedLabelTextStyle:text_style  style of the other labels",
            "indicatorColor:color  colour of the indicator",
            "indicatorThickness:float=2.0  thickness of the indicator",
            "indicatorTabSize:bool  the indicator spans the whole tab (True) or the label",
            "indicatorBorderRadius:radius  corners of the indicator",
            "indicatorBorderSide:json  the indicator's line {\"c\", \"w\"}",
            "indicatorPadding:insets  insets of the indicator",
            "dividerColor:color  colour of the line under the bar",
            "dividerHeight:float  thickness of that line",
            "overlayColor:json  state layer colour by state",
            "mouseCursor:choice  pointer shape over the tabs",
            "enableFeedback:bool=True  sound and haptic feedback on a tap (a desktop makes none)",
            "splashBorderRadius:radius  corners of a tab's hover and press highlight",
            "clipBehavior:choice=hardEdge  clipping of the pages",
        ],
        "slots": ["tabs*^  the Tabs"],
        "events": ["click:-:json  a tab was clicked (its index)",
                   "change:-:json  another tab became selected (its index)"],
    },
    "tab": {
        "family": "Navigation", "positional": "text",
        "doc": "One tab of Tabs: a text and an icon, or content of its own, and its page.",
        "attributes": [
            "text:str  the label",
            "icon:icon  the icon",
            "height:float  height of the tab",
            "iconMargin:insets  space after the icon",
        ],
        "slots": ["content  the tab's page", "icon_content|icon  the icon as a control",
                  "tab_content  the whole tab as a control"],
        "events": [],
    },
}
CONTROLS.update(NAVIGATION)

# iOS-style controls. The material controls with a twin build it when "adaptive" is on and the
# page platform is iOS or macOS; each reads its twin's attributes as well as those listed here.
CUPERTINO = {
    "cupertinobutton": {
        "family": "Cupertino", "positional": "text",
        "doc": "An iOS-style button: text and icon (or content) that fade while pressed, on an "
               "optional background.",
        "attributes": [
            "text:str  the label",
            "icon:icon  an icon before the label",
            "iconSize:float=24  size of the icon",
            "iconColor:color  colour of the icon",
            "selected:bool=False  shows the selected icon",
            "selectedIcon:icon  the icon while selected",
            "selectedIconColor:color  colour of the selected icon",
            "color:color  colour of the text",
            "bgColor:color  background; none when absent",
            "disabledBgcolor:color  background while disabled (the quaternary system fill)",
            "opacityOnClick:float=0.4  opacity while pressed",
            "minSize:float=44.0  smallest width and height",
            "borderRadius:radius=8  corners of the background",
            "padding:insets  room around the face",
            "alignment:alignment  where the face sits (the centre)",
            "style:json  button style: its colours and padding stand in for the above",
            "url:str  opened when pressed",
            "urlTarget:choice  where the url opens",
            "autofocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
        ],
        "slots": ["content  the face, instead of text and icon"],
        "events": [
            "click:-:-  pressed",
            "longPress:-:-  pressed and held",
            "focus:-:-  took keyboard focus",
            "blur:-:-  lost keyboard focus",
        ],
    },
    "cupertinocheckbox": {
        "family": "Cupertino", "positional": "label",
        "doc": "An iOS-style checkbox: a small rounded box, filled with a check when on.",
        "attributes": [
            "label:str  text beside the box; tapping it toggles too",
            "labelPosition:choice=right  \"right\" or \"left\" of the box",
            "labelStyle:text_style  text style of the label",
            "value:bool  checked (written by the client); None is mixed for a tristate box",
            "tristate:bool=False  cycles off, on, mixed",
            "activeColor:color  fill while checked (the theme's primary colour)",
            "checkColor:color  colour of the check and the dash",
            "focusColor:color  the focus ring",
            "fillColor:json  fill by state",
            "borderSide:json  edge of the box by state",
            "shape:json  outlined border of the box",
            "mouseCursor:choice  pointer shape",
            "semanticsLabel:str  what a screen reader says instead of the label",
            "autofocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
        ],
        "slots": [],
        "events": ["change:-:str  toggled: \"true\", \"false\" or \"\" (mixed)"] + _TOGGLE_EVENTS,
    },
    "cupertinoswitch": {
        "family": "Cupertino", "positional": "label",
        "doc": "An iOS-style switch: a green track with a white thumb when on.",
        "attributes": [
            "label:str  text beside the switch; tapping it toggles too",
            "labelPosition:choice=right  \"right\" or \"left\" of the switch",
            "labelStyle:text_style  text style of the label",
            "value:bool=False  on (written by the client)",
            "activeColor:color  the track while on (system green)",
            "activeTrackColor:color  the track while on, over activeColor",
            "inactiveTrackColor:color  the track while off",
            "inactiveThumbColor:color  the thumb while off",
            "thumbColor:json  thumb colour by state",
            "trackColor:json  track colour by state",
            "trackOutlineColor:json  track outline colour by state",
            "trackOutlineWidth:json  track outline width by state",
            "focusColor:color  the focus ring",
            "mouseCursor:choice  pointer shape",
            "autofocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
        ],
        "slots": [],
        "events": ["change:-:str  toggled: \"true\" or \"false\""] + _TOGGLE_EVENTS,
    },
    "cupertinoradio": {
        "family": "Cupertino", "positional": "label",
        "doc": "An iOS-style choice of a RadioGroup: a small circle filled with a dot, or a check.",
        "attributes": [
            "label:str  text beside the radio; tapping it selects too",
            "labelPosition:choice=right  \"right\" or \"left\" of the radio",
            "labelStyle:text_style  text style of the label",
            "value:str  the value the group takes when this radio is selected",
            "toggleable:bool=False  tapping the selected radio clears the selection",
            "useCheckmarkStyle:bool=False  a check instead of the filled circle",
            "activeColor:color  colour while selected (the theme's primary colour)",
            "inactiveColor:color  the circle while not selected",
            "fillColor:json  the dot by state",
            "focusColor:color  the focus ring",
            "mouseCursor:choice  pointer shape",
            "autofocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
        ],
        "slots": [],
        "events": _TOGGLE_EVENTS,
    },
    "cupertinoslider": {
        "family": "Cupertino", "positional": "value",
        "doc": "An iOS-style slider: a thin track and a large white thumb.",
        "attributes": [
            "value:float  the value (written by the client); min when absent",
            "min:float=0.0  the smallest value",
            "max:float=1.0  the largest value",
            "divisions:int  equal steps between min and max; any value when absent",
            "activeColor:color  the track up to the thumb (the theme's primary colour)",
            "thumbColor:color  the thumb (white)",
            "autofocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
        ],
        "slots": [],
        "events": _SLIDER_EVENTS + _TOGGLE_EVENTS,
    },
    "cupertinosegmentedbutton": {
        "family": "Cupertino", "positional": "controls",
        "doc": "iOS-style segments in outline, the selected one filled; at least two.",
        "attributes": [
            "selectedIndex:int=0  the selected segment (written by the client)",
            "borderColor:color  the outline (the theme's primary colour)",
            "selectedColor:color  the selected segment's fill and the others' text",
            "unselectedColor:color  the other segments' fill and the selected one's text",
            "clickColor:color  a pressed segment's fill",
            "padding:insets  room around the segments",
        ],
        "slots": ["controls*^  the segments"],
        "events": ["change:-:json  a segment was chosen: its index"],
    },
    "cupertinoslidingsegmentedbutton": {
        "family": "Cupertino", "positional": "controls",
        "doc": "iOS-style segments on a grey track with a white thumb that slides to the chosen "
               "one; at least two.",
        "attributes": [
            "selectedIndex:int=0  the selected segment (written by the client)",
            "thumbColor:color  the thumb (white)",
            "bgColor:color  the track (the tertiary system fill)",
            "padding:insets  room around the segments (3 at the sides, 2 above and below)",
        ],
        "slots": ["controls*^  the segments"],
        "events": ["change:-:json  a segment was chosen: its index"],
    },
    "cupertinolisttile": {
        "family": "Cupertino",
        "doc": "An iOS-style row of a list: leading, title over subtitle, additional info and "
               "trailing; the notched look is inset and rounded.",
        "attributes": [
            "notched:bool=False  the inset, rounded look of grouped lists",
            "bgcolor:color  background",
            "bgcolorActivated:color  background while pressed (system grey 4)",
            "contentPadding:insets  room around the parts",
            "leadingSize:float  width of the leading place (28, notched 30)",
            "leadingToTitle:float  gap from leading to title (16, notched 12)",
            "toggleInputs:bool=False  a tap also toggles the checkbox, switch or radio inside",
            "url:str  opened when tapped",
            "urlTarget:choice  where the url opens",
        ],
        "slots": ["leading  before the title", "title  the title",
                  "subtitle  under the title", "additionalInfo  grey text before "
                  "the trailing control", "trailing  at the end"],
        "events": ["click:onclick:-  tapped"],
    },
    "cupertinodialogaction": {
        "family": "Cupertino", "positional": "text",
        "doc": "An action of an iOS-style alert dialog: centred text, bold when it is the default "
               "and red when destructive.",
        "attributes": [
            "text:str  the label",
            "textStyle:text_style  text style of the label",
            "isDefaultAction:bool=False  bold: the action Return would take",
            "isDestructiveAction:bool=False  red: the action destroys something",
            "autofocus:bool=False  takes keyboard focus when shown",
            "focus:token  change it to move keyboard focus here",
        ],
        "slots": ["content  the face, instead of the text"],
        "events": ["click:-:-  pressed"],
    },
    "cupertinoactivityindicator": {
        "family": "Cupertino",
        "doc": "An iOS-style spinner of eight ticks.",
        "attributes": [
            "radius:float=10.0  half the spinner's size",
            "animating:bool=True  turning",
            "color:color  colour of the ticks",
        ],
        "slots": [],
        "events": [],
    },
}
CONTROLS.update(CUPERTINO)

_CHART_EVENTS = [
    "chart_event:onChartEvent:json  a touch on the chart: {\"type\", ...} with the touched points, "
    "rod or section",
]
_AXIS_CHART = [
    "interactive:bool=True  built-in tooltips and indicators follow the pointer; False shows "
    "those of the selected points or rods",
    "bgcolor:color  background of the chart area",
    "border:json  border around the chart area ({\"l\", \"t\", \"r\", \"b\"} sides)",
    "horizontalGridLines:json  horizontal grid lines ({\"color\", \"width\", \"dash_pattern\", "
    "\"interval\"}; {} for the default look)",
    "verticalGridLines:json  vertical grid lines, as above",
    "tooltipRoundedRadius:float=4.0  tooltip corner radius",
    "tooltipMargin:float=16.0  gap between tooltip and point or rod",
    "tooltipPadding:insets  tooltip padding (16 across, 8 up and down)",
    "tooltipRotateAngle:float=0.0  tooltip rotation in degrees",
    "tooltipHorizontalOffset:float=0.0  tooltip shift to the right",
    "tooltipBorderSide:json  tooltip outline ({\"c\", \"w\"})",
    "tooltipFitInsideHorizontally:bool=False  keeps tooltips inside the chart across",
    "tooltipFitInsideVertically:bool=False  keeps tooltips inside the chart up and down",
    "animate:animation=150  how changes move (milliseconds or {\"duration\", \"curve\"})",
    "onChartEvent:bool=False  reports touches (set by on_chart_event)",
]
_AXIS_SLOTS = ["left_axis|l  the left axis (ChartAxis)", "top_axis|t  the top axis",
               "right_axis|r  the right axis", "bottom_axis|b  the bottom axis"]
_CHART_TOOLTIP_TEXT = [
    "tooltipStyle:text_style  tooltip text style (the series or rod colour without a colour)",
    "tooltipAlign:choice  tooltip text alignment",
    "showTooltip:bool=True  False: no tooltip",
    "selected:bool=False  marked while the chart is not interactive",
]
_CHART_MARKERS = [
    "point:record  marker of the points: True, False or {\"type\": \"circle\" | \"square\" | "
    "\"cross\", \"color\", \"radius\" or \"size\", \"stroke_color\", \"stroke_width\"}",
    "selectedPoint:record  marker of touched or selected points, as above",
    "selectedBelowLine:record  line under touched or selected points: True, False or "
    "{\"color\", \"width\", \"dash_pattern\"}",
]
CHARTS = {
    "linechart": {
        "family": "Charts", "positional": None,
        "doc": "A line chart: its series (LineChartData) over axes, with grid, tooltips and touches.",
        "attributes": _AXIS_CHART + [
            "minx:float  left end of the x axis (else from the data)",
            "maxx:float  right end of the x axis",
            "miny:float  bottom of the y axis",
            "maxy:float  top of the y axis",
            "baselinex:float  x baseline",
            "baseliney:float  y baseline",
            "pointLineStart:float  y where the line under a touched point starts",
            "pointLineEnd:float  y where it ends (the point's own y when absent)",
            "tooltipBgColor:color  tooltip background (blue grey)",
            "tooltipMaxContentWidth:float=120.0  widest tooltip text",
            "tooltipShowOnTopOfChartBoxArea:bool=False  tooltips along the top of the chart",
        ],
        "slots": _AXIS_SLOTS + ["data_series*^  the series (LineChartData)"],
        "events": _CHART_EVENTS,
    },
    "data": {
        "family": "Charts", "common": False, "positional": None,
        "doc": "One series of a line chart: its points (LineChartDataPoint) and how it is drawn.",
        "attributes": [
            "color:color  line colour (cyan)",
            "gradient:json  line gradient instead of the colour",
            "strokeWidth:float=2.0  line width",
            "curved:bool=False  a smooth curve through the points",
            "strokeCapRound:bool=False  round line ends",
            "preventCurveOverShooting:bool=False  keeps the curve within the points",
            "preventCurveOverShootingThreshold:float=10.0  pixels of rise kept flat",
            "dashPattern:json  dash and gap lengths ([6, 4])",
            "shadow:json  shadow of the line (the first of a shadow list)",
            "aboveLineBgcolor:color  fill above the line",
            "aboveLineGradient:json  gradient fill above the line",
            "belowLineBgcolor:color  fill below the line",
            "belowLineGradient:json  gradient fill below the line",
            "aboveLine:json  lines from each point up ({\"color\", \"width\", \"dash_pattern\"})",
            "belowLine:json  lines from each point down",
            "aboveLineCutoffY:float  the fill above stops at this y",
            "belowLineCutoffY:float  the fill below stops at this y",
        ] + _CHART_MARKERS,
        "slots": ["data_points*^  the points (LineChartDataPoint)"],
        "events": [],
    },
    "linechartdatapoint": {
        "family": "Charts", "common": False, "positional": None,
        "doc": "A point of a series.",
        "attributes": [
            "x:float  x value (required)",
            "y:float  y value (required)",
            "tooltip:str  tooltip text (the y value when absent); JSON text is decoded",
            "showAboveLine:bool=True  draws its line up",
            "showBelowLine:bool=True  draws its line down",
        ] + _CHART_TOOLTIP_TEXT + _CHART_MARKERS,
        "slots": [],
        "events": [],
    },
    "barchart": {
        "family": "Charts", "positional": None,
        "doc": "A bar chart: groups (BarChartGroup) of rods over axes, with tooltips and touches.",
        "attributes": _AXIS_CHART + [
            "miny:float  bottom of the value axis",
            "maxy:float  top of the value axis",
            "baseliney:float  value baseline",
            "groupsSpace:float  space between groups, which then sit together in the middle",
            "tooltipBgColor:color  tooltip background (the theme's secondary colour)",
            "tooltipMaxWidth:float=120.0  widest tooltip text",
            "tooltipDirection:choice  \"auto\", \"top\" or \"bottom\"",
        ],
        "slots": _AXIS_SLOTS + ["bar_groups*^  the groups (BarChartGroup)"],
        "events": _CHART_EVENTS,
    },
    "group": {
        "family": "Charts", "common": False, "positional": None,
        "doc": "A group of rods at one x of a bar chart.",
        "attributes": [
            "x:int=0  the group's x (the bottom axis labels name it)",
            "barsSpace:float=4.0  space between its rods",
            "groupVertically:bool=False  rods over one another instead of side by side",
        ],
        "slots": ["rods*^  the rods (BarChartRod)"],
        "events": [],
    },
    "rod": {
        "family": "Charts", "common": False, "positional": None,
        "doc": "A rod of a bar group, from fromY to toY.",
        "attributes": [
            "fromY:float=0.0  where the rod starts",
            "toY:float=0.0  where it ends",
            "width:float=8.0  rod width",
            "color:color  fill (the theme's palette when absent)",
            "gradient:json  gradient fill",
            "borderRadius:radius  rod corners (4 at the far end when absent)",
            "borderSide:json  outline ({\"c\", \"w\"})",
            "bgFromY:float  background rod start (the bottom of the chart)",
            "bgToY:float  background rod end (the top of the chart)",
            "bgColor:color  background rod fill",
            "bgGradient:json  background rod gradient",
            "tooltip:str  tooltip text, as it stands (toY when absent)",
        ] + _CHART_TOOLTIP_TEXT,
        "slots": ["rod_stack_items*^  parts of the rod (BarChartRodStackItem)"],
        "events": [],
    },
    "stackitem": {
        "family": "Charts", "common": False, "positional": None,
        "doc": "A coloured part of a rod.",
        "attributes": [
            "fromY:float  where the part starts (required)",
            "toY:float=0.0  where it ends",
            "color:color  its colour (required)",
            "borderSide:json  outline",
        ],
        "slots": [],
        "events": [],
    },
    "piechart": {
        "family": "Charts", "positional": None,
        "doc": "A pie chart of sections (PieChartSection); touches are always followed.",
        "attributes": [
            "centerSpaceColor:color  colour of the space in the middle",
            "centerSpaceRadius:float  radius of the space in the middle (what the sections leave)",
            "sectionsSpace:float=2.0  gap between sections",
            "startDegreeOffset:float=0.0  where the first section starts, degrees clockwise from "
            "three o'clock",
            "animate:animation=150  how changes move",
            "onChartEvent:bool=False  reports touches (set by on_chart_event)",
        ],
        "slots": ["sections*^  the sections (PieChartSection)"],
        "events": [
            "chart_event:onChartEvent:json  a touch: {\"type\", \"section_index\", \"lx\", \"ly\"}",
        ],
    },
    "section": {
        "family": "Charts", "common": False, "positional": None,
        "doc": "A section of a pie chart.",
        "attributes": [
            "value:float=10.0  its share of the whole",
            "color:color  fill (the theme's palette when absent)",
            "radius:float=40.0  depth of the section",
            "title:str  text on the section",
            "titleStyle:text_style  style of the title",
            "titlePosition:float=0.5  where the title sits along the radius (0 inside, 1 outside)",
            "borderSide:json  outline",
            "badgePosition:float=0.5  where the badge sits along the radius",
            "disabled:bool=False  disables the badge",
        ],
        "slots": ["badge  a control on the section"],
        "events": [],
    },
    "axis": {
        "family": "Charts", "common": False, "positional": None,
        "doc": "An axis of a line or bar chart: its title and labels.",
        "attributes": [
            "titleSize:float=16.0  room for the title",
            "showLabels:bool=True  shows the labels",
            "labelsSize:float=22.0  room for the labels",
            "labelsInterval:float  distance between label values",
        ],
        "slots": ["title|t  the axis title", "labels|l*  the labels (ChartAxisLabel); numbers "
                                              "when there are none"],
        "events": [],
    },
    "axislabel": {
        "family": "Charts", "common": False, "positional": None,
        "doc": "A label of an axis: the control shown at one value.",
        "attributes": ["value:float  the value it stands at"],
        "slots": ["content^  what it shows"],
        "events": [],
    },
}
CONTROLS.update(CHARTS)

# The iOS-style overlays, wheels and bars.
_CUPERTINO_WHEEL = [
    "itemExtent:float=32.0  height of each row",
    "bgColor:color  background",
]
_CUPERTINO_ACTION = [
    "isDefaultAction:bool=False  semibold: the action a press of Return would take",
    "isDestructiveAction:bool=False  red: the action destroys something",
]
CUPERTINO_OVERLAYS = {
    "cupertinoalertdialog": {
        "family": "Cupertino", "common": False, "positional": "content",
        "doc": "An iOS alert shown over the page while `open` is True; put it in `page.overlay`. "
               "An AlertDialog with adaptive on iOS or macOS is one. However it closes, `open` "
               "comes back False and dismiss is sent once.",
        "attributes": _OPEN + [
            "modal:bool=False  neither a press on the barrier nor Escape close it",
            "barrierColor:color  colour over the page",
            "bgcolor:color  panel colour (translucent grey over a blur)",
            "insetAnimation:animation  motion of the inset as an on-screen keyboard comes",
            "semanticsLabel:str  what a screen reader calls the alert (else its title)",
        ],
        "slots": ["title  the heading", "content  the body",
                  "action*  the buttons below (CupertinoDialogAction)"],
        "events": ["dismiss:-:-  the alert closed"],
    },
    "cupertinobottomsheet": {
        "family": "Cupertino", "common": False, "positional": "content",
        "doc": "An iOS modal popup sliding up from the bottom while `open` is True; put it in "
               "`page.overlay`. A picker as its content is framed at `height`.",
        "attributes": _OPEN + [
            "modal:bool=False  a press on the barrier does not close it",
            "height:float=220.0  height of the frame around a picker",
            "padding:insets  space inside the frame around a picker",
            "bgcolor:color  colour of the frame around a picker (the system background)",
            "barrierColor:color  colour over the page",
            "semanticsLabel:str  what a screen reader calls the popup",
        ],
        "slots": ["content  what slides up"],
        "events": ["dismiss:-:-  the popup closed"],
    },
    "cupertinoactionsheet": {
        "family": "Cupertino", "positional": "actions",
        "doc": "An iOS action sheet: a title and message over a list of actions, and a cancel "
               "action apart; usually the content of a CupertinoBottomSheet.",
        "attributes": [],
        "slots": ["title  the heading", "message  the text below the heading",
                  "action*  the actions (CupertinoActionSheetAction)",
                  "cancel  the cancel action, set apart"],
        "events": [],
    },
    "cupertinoactionsheetaction": {
        "family": "Cupertino", "positional": "text",
        "doc": "An action of a CupertinoActionSheet.",
        "attributes": ["text:str  the label"] + _CUPERTINO_ACTION,
        "slots": ["content  the face, instead of the text"],
        "events": ["click:-:-  pressed"],
    },
    "cupertinocontextmenu": {
        "family": "Cupertino", "common": False, "positional": "content",
        "doc": "A long press (or the Menu key) lifts the content and lists the actions beneath it.",
        "attributes": [
            "enableHapticFeedback:bool=False  a haptic tap as the menu opens, where there is one",
        ],
        "slots": ["content!  what is shown and lifted",
                  "action*  the menu's actions (CupertinoContextMenuAction)"],
        "events": [],
    },
    "cupertinocontextmenuaction": {
        "family": "Cupertino", "common": False, "positional": "text",
        "doc": "An action of a CupertinoContextMenu; a press closes the menu.",
        "attributes": ["text:str  the label", "trailingIcon:icon  an icon at the end"]
                      + _CUPERTINO_ACTION,
        "slots": ["content  the face, instead of the text"],
        "events": ["click:-:-  pressed"],
    },
    "cupertinopicker": {
        "family": "Cupertino", "positional": "items",
        "doc": "An iOS wheel of items; the one in the middle is chosen.",
        "attributes": _CUPERTINO_WHEEL + [
            "selectedIndex:int=0  the item in the middle at first (written by the client)",
            "diameterRatio:float=1.07  the wheel's diameter over its height",
            "magnification:float=1.0  how much the middle row grows with the magnifier",
            "useMagnifier:bool=False  magnify the middle row",
            "squeeze:float=1.45  how closely the rows sit on the wheel",
            "offAxisFraction:float=0.0  how far off the wheel's axis it is seen",
            "looping:bool=False  the wheel goes round for ever",
            "defaultSelectionOverlayBgcolor:color  colour of the band over the middle row",
        ],
        "slots": ["items*^  the rows", "selection_overlay  drawn over the middle row"],
        "events": ["change:-:json  another item came to the middle (its index)"],
    },
    "cupertinodatepicker": {
        "family": "Cupertino", "positional": None,
        "doc": "iOS wheels for a date, a time or both.",
        "attributes": _CUPERTINO_WHEEL[:1] + [
            "value:str  the date-time, ISO 8601 (written by the client)",
            "firstDate:str  the first date-time allowed",
            "lastDate:str  the last date-time allowed",
            "datePickerMode:choice=dateAndTime  \"time\", \"date\", \"dateAndTime\" or "
            "\"monthYear\"",
            "dateOrder:choice  \"dmy\", \"mdy\", \"ymd\" or \"ydm\"",
            "minimumYear:int=1  the first year on the wheel",
            "maximumYear:int  the last year on the wheel",
            "minuteInterval:int=1  minutes between rows; a factor of 60",
            "use24hFormat:bool=False  hours 0 to 23 without AM/PM",
            "showDayOfWeek:bool=False  the weekday beside the day",
            "bgcolor:color  background",
        ],
        "slots": [],
        "events": ["change:-:str  the wheels rest on another date-time (ISO 8601)"],
    },
    "cupertinotimerpicker": {
        "family": "Cupertino", "positional": None,
        "doc": "iOS wheels for a duration: hours, minutes and seconds.",
        "attributes": _CUPERTINO_WHEEL + [
            "value:int=0  the duration in whole seconds (written by the client)",
            "mode:choice=hms  \"hm\", \"ms\" or \"hms\"",
            "minuteInterval:int=1  minutes between rows; a factor of 60",
            "secondInterval:int=1  seconds between rows; a factor of 60",
            "alignment:alignment  where the wheels sit in a wider box",
        ],
        "slots": [],
        "events": ["change:-:json  the wheels rest on another duration (in seconds)"],
    },
    "cupertinonavigationbar": {
        "family": "Cupertino", "positional": "destinations",
        "doc": "The iOS tab bar at the bottom of a view; a NavigationBar with adaptive on iOS or "
               "macOS is one.",
        "attributes": [
            "selectedIndex:int=0  the selected destination (written by the client)",
            "bgColor:color  background (the iOS bar colour, blurred behind)",
            "activeColor:color  colour of the selected destination (else indicatorColor)",
            "inactiveColor:color  colour of the others",
            "iconSize:float=30.0  size of the icons",
        ],
        "slots": ["destinations*^  the NavigationBarDestinations"],
        "events": ["change:-:json  a destination was chosen (its index)"],
    },
    "cupertinoappbar": {
        "family": "Cupertino", "positional": "middle",
        "doc": "The iOS navigation bar at the top of a view; an AppBar with adaptive on iOS or "
               "macOS is one.",
        "attributes": [
            "automaticallyImplyLeading:bool=True  a back button when the view can go back and "
            "there is no leading control",
            "automaticallyImplyMiddle:bool=True  the route's title when there is no middle",
            "previousPageTitle:str  the back button's label",
            "transitionBetweenRoutes:bool=True  the bar moves with the page between routes",
            "bgcolor:color  background (the iOS bar colour)",
            "automaticBackgroundVisibility:bool=True  the background shows only under content",
            "backgroundFilterBlur:bool=True  blurs what lies behind a translucent bar",
            "brightness:choice  \"light\" or \"dark\" for the bar's own colours",
        ],
        "slots": ["leading  at the start", "middle  in the middle",
                  "title  in the middle when there is no middle",
                  "trailing  at the end", "action*  at the end when there is no trailing"],
        "events": [],
    },
}
CONTROLS.update(CUPERTINO_OVERLAYS)

# Slot keywords whose value may be plain text: "text" makes a Text of it, "icon" an Icon.
TEXT_SLOTS = {("chip", "label"): "text", ("chip", "leading"): "icon",
              ("submenubutton", "content"): "text", ("submenubutton", "leading"): "icon",
              ("submenubutton", "trailing"): "icon", ("menuitembutton", "content"): "text",
              ("menuitembutton", "leading"): "icon", ("menuitembutton", "trailing"): "icon",
              ("appbar", "title"): "text", ("appbar", "leading"): "icon",
              ("segment", "icon"): "icon", ("segment", "label"): "text",
              ("listtile", "title"): "text", ("listtile", "subtitle"): "text",
              ("listtile", "leading"): "icon", ("listtile", "trailing"): "icon",
              ("expansiontile", "title"): "text", ("expansiontile", "subtitle"): "text",
              ("expansiontile", "leading"): "icon", ("expansionpanel", "header"): "text",
              ("datacolumn", "label"): "text", ("datacell", "content"): "text",
              ("cupertinolisttile", "title"): "text", ("cupertinolisttile", "subtitle"): "text",
              ("cupertinolisttile", "additionalInfo"): "text",
              ("cupertinolisttile", "leading"): "icon", ("cupertinolisttile", "trailing"): "icon",
              ("cupertinoappbar", "middle"): "text", ("cupertinoappbar", "title"): "text",
              ("cupertinoappbar", "leading"): "icon",
              ("cupertinoactionsheet", "title"): "text",
              ("cupertinoactionsheet", "message"): "text",
              ("cupertinoalertdialog", "title"): "text",
              ("cupertinoalertdialog", "content"): "text"}

# Class names where the type name alone does not give them.
CLASS_NAMES = {
    "elevatedbutton": "ElevatedButton", "filledbutton": "FilledButton",
    "filledtonalbutton": "FilledTonalButton", "outlinedbutton": "OutlinedButton",
    "textbutton": "TextButton", "iconbutton": "IconButton",
    "floatingactionbutton": "FloatingActionButton", "popupmenubutton": "PopupMenuButton",
    "popupmenuitem": "PopupMenuItem", "menubar": "MenuBar", "submenubutton": "SubmenuButton",
    "menuitembutton": "MenuItemButton", "responsiverow": "ResponsiveRow",
    "safearea": "SafeArea", "verticaldivider": "VerticalDivider", "textspan": "TextSpan",
    "zarnapp": "ZarnApp", "textfield": "TextField", "dropdown": "Dropdown",
    "dropdownoption": "DropdownOption", "dropdownm2": "DropdownM2",
    "autocomplete": "AutoComplete", "autofillgroup": "AutofillGroup", "searchbar": "SearchBar",
    "gesturedetector": "GestureDetector", "windowdragarea": "WindowDragArea",
    "radiogroup": "RadioGroup", "rangeslider": "RangeSlider", "segmentedbutton": "SegmentedButton",
    "appbar": "AppBar", "bottomappbar": "BottomAppBar", "navigationbar": "NavigationBar",
    "navigationbardestination": "NavigationBarDestination", "navigationrail": "NavigationRail",
    "navigationraildestination": "NavigationRailDestination",
    "navigationdrawer": "NavigationDrawer",
    "navigationdrawerdestination": "NavigationDrawerDestination",
    "dragtarget": "DragTarget", "interactiveviewer": "InteractiveViewer",
    "alertdialog": "AlertDialog", "bottomsheet": "BottomSheet", "snackbar": "SnackBar",
    "filepicker": "FilePicker", "hapticfeedback": "HapticFeedback",
    "shakedetector": "ShakeDetector", "semanticsservice": "SemanticsService",
    "datepicker": "DatePicker", "timepicker": "TimePicker",
    "listview": "ListView", "gridview": "GridView", "listtile": "ListTile",
    "reorderablelistview": "ReorderableListView",
    "expansiontile": "ExpansionTile", "expansionpanellist": "ExpansionPanelList",
    "expansionpanel": "ExpansionPanel",
    "datatable": "DataTable", "datacolumn": "DataColumn", "datarow": "DataRow",
    "datacell": "DataCell",
    "circleavatar": "CircleAvatar", "progressbar": "ProgressBar", "progressring": "ProgressRing",
    "animatedswitcher": "AnimatedSwitcher", "transparentpointer": "TransparentPointer",
    "mergesemantics": "MergeSemantics", "shadermask": "ShaderMask",
    "selectionarea": "SelectionArea", "canvastext": "CanvasText",
    "cupertinobutton": "CupertinoButton", "cupertinocheckbox": "CupertinoCheckbox",
    "cupertinoswitch": "CupertinoSwitch", "cupertinoradio": "CupertinoRadio",
    "cupertinodialogaction": "CupertinoDialogAction", "cupertinoslider": "CupertinoSlider",
    "cupertinosegmentedbutton": "CupertinoSegmentedButton", "cupertinolisttile": "CupertinoListTile",
    "cupertinoslidingsegmentedbutton": "CupertinoSlidingSegmentedButton",
    "cupertinoactivityindicator": "CupertinoActivityIndicator",
    "linechart": "LineChart", "data": "LineChartData", "linechartdatapoint": "LineChartDataPoint",
    "barchart": "BarChart", "group": "BarChartGroup", "rod": "BarChartRod",
    "stackitem": "BarChartRodStackItem", "piechart": "PieChart", "section": "PieChartSection",
    "axis": "ChartAxis", "axislabel": "ChartAxisLabel",
    "cupertinoalertdialog": "CupertinoAlertDialog", "cupertinobottomsheet": "CupertinoBottomSheet",
    "cupertinoactionsheet": "CupertinoActionSheet",
    "cupertinoactionsheetaction": "CupertinoActionSheetAction",
    "cupertinocontextmenu": "CupertinoContextMenu",
    "cupertinocontextmenuaction": "CupertinoContextMenuAction",
    "cupertinopicker": "CupertinoPicker", "cupertinodatepicker": "CupertinoDatePicker",
    "cupertinotimerpicker": "CupertinoTimerPicker",
    "cupertinonavigationbar": "CupertinoNavigationBar", "cupertinoappbar": "CupertinoAppBar",
}


def snake(name):
    """"borderRadius" -> "border_radius", "bgColor" -> "bg_color", "theme_style" stays."""
    out = []
    for char in name:
        if char.isupper():
            out.append("_" + char.lower())
        else:
            out.append(char)
    return "".join(out).lstrip("_")


def fold(name):
    """The form keywords and wire names are compared in: no underscores, lower case."""
    return name.replace("_", "").lower()


class Attribute:
    __slots__ = ("wire", "name", "kind", "default", "doc", "aliases")

    def __init__(self, spec):
        head, _, doc = spec.partition("  ")
        wire, _, rest = head.partition(":")
        wire, *aliases = wire.split("|")
        self.aliases = [snake(a) for a in aliases]
        kind, _, default = rest.partition("=")
        if kind not in KINDS:
            raise ValueError("unknown kind %r in %r" % (kind, spec))
        self.wire, self.name, self.kind, self.doc = wire, snake(wire), kind, doc.strip()
        self.default = _default(kind, default) if default else None

    @property
    def types(self):
        return KINDS[self.kind][0]


def _default(kind, text):
    if kind == "bool":
        return text == "True"
    if kind == "int":
        return int(text)
    if kind in ("float", "insets", "responsive"):
        return float(text) if "." in text else int(text)
    return text


class Slot:
    __slots__ = ("name", "many", "required", "wire", "doc", "from_text")

    def __init__(self, control_type, spec):
        head, _, doc = spec.partition("  ")
        # "keyword|wire": the children carry another slot name than the keyword.
        name, _, wire = head.rstrip("*!^").partition("|")
        self.name, self.doc = name, doc.strip()
        self.many, self.required = "*" in head, "!" in head
        # Layout children carry no slot name; every other slot names its children.
        self.wire = None if "^" in head else (wire or name)
        self.from_text = TEXT_SLOTS.get((control_type, name))


class EventSpec:
    __slots__ = ("name", "gate", "data", "doc")

    def __init__(self, spec):
        head, _, doc = spec.partition("  ")
        name, gate, data = head.split(":")
        self.name, self.doc = name, doc.strip()
        self.gate = None if gate == "-" else gate
        self.data = None if data == "-" else data

    @property
    def keyword(self):
        return "on_" + snake(self.name) if self.name != "onScroll" else "on_scroll"


class ControlSpec:
    """One control type of the table, with its lookups."""

    def __init__(self, type_name, entry):
        self.type = type_name
        # The type the client knows it by, when another type of the table has its name.
        self.wire_type = entry.get("wire", type_name)
        self.family = entry["family"]
        self.doc = entry["doc"]
        self.positional = entry.get("positional")
        self.common = entry.get("common", True)
        own = [Attribute(a) for a in entry["attributes"]]
        common = [Attribute(a) for a in COMMON_ATTRIBUTES] if self.common else []
        self.own_attributes = own
        seen = {fold(a.wire) for a in own}
        self.attributes = own + [a for a in common if fold(a.wire) not in seen]
        self.slots = [Slot(type_name, s) for s in entry["slots"]]
        events = [EventSpec(e) for e in entry["events"]]
        if self.common:
            events += [EventSpec(e) for e in COMMON_EVENTS]
        self.events = events
        self.by_fold = {fold(a.wire): a for a in self.attributes}
        for a in self.attributes:
            self.by_fold.update((fold(alias), a) for alias in a.aliases)
        self.slot_by_name = {s.name: s for s in self.slots}
        self.slot_by_fold = {fold(s.name): s for s in self.slots}
        self.event_by_name = {e.name: e for e in self.events}
        self.event_by_fold = {fold(e.name): e for e in self.events}

    @property
    def class_name(self):
        return CLASS_NAMES.get(self.type, self.type.capitalize())

    def keywords(self):
        """Every keyword the class takes, for messages and the reference."""
        return ([a.name for a in self.attributes] + [s.name for s in self.slots]
                + [e.keyword for e in self.events])


SPECS = {name: ControlSpec(name, entry) for name, entry in CONTROLS.items()}
FAMILY_ORDER = ["Layout", "Text", "Buttons", "Toggles", "Menus", "Navigation", "Inputs", "Gestures",
                "Canvas", "Dialogs", "Lists", "Images", "Page", "Services", "Markdown", "Cupertino",
                "Charts"]
