"""Services of the client reached from Python: the page methods (clipboard, links, client
storage, the window), the methods of the service controls (FilePicker, HapticFeedback,
SemanticsService) and those of the controls that take calls (InteractiveViewer, Dismissible).

Every method sends one "invokeMethod" and returns the client's answer. Called from an async
handler or task it returns an awaitable (`text = await page.get_clipboard()`); called from a
plain handler (a worker thread) it waits for the answer and returns it. A call the client
answers with an error raises `zarn.MethodError`; one it does not answer in `timeout` seconds
raises `TimeoutError`.
"""

import json


class MethodError(Exception):
    """The client answered a method call with an error."""


def _text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    return str(value)


def _arguments(arguments):
    return {name: _text(value) for name, value in arguments.items() if value is not None}


def _json_result(result):
    return None if result is None else json.loads(result)


def _flag(result):
    return result == "true"


class ClientStorage:
    """Text values under text keys, kept by the client for this app across restarts
    (`page.client_storage`)."""

    def __init__(self, page):
        self._page = page

    def _call(self, operation, convert, timeout, **arguments):
        return self._page.invoke_method("clientStorage:" + operation, arguments,
                                        convert=convert, timeout=timeout)

    def set(self, key, value, timeout=10.0):
        """Keeps the text `value` under `key`; True once it is on disk."""
        if not isinstance(key, str) or not isinstance(value, str):
            raise TypeError("client storage keeps text keys and text values")
        return self._call("set", _flag, timeout, key=key, value=value)

    def get(self, key, timeout=10.0):
        """The text under `key`, or None."""
        return self._call("get", _json_result, timeout, key=key)

    def contains_key(self, key, timeout=10.0):
        return self._call("containskey", _flag, timeout, key=key)

    def get_keys(self, key_prefix="", timeout=10.0):
        """The keys that start with `key_prefix`, sorted."""
        return self._call("getkeys", _json_result, timeout, key_prefix=key_prefix)

    def remove(self, key, timeout=10.0):
        return self._call("remove", _flag, timeout, key=key)

    def clear(self, timeout=10.0):
        """Removes every key of the app."""
        return self._call("clear", _flag, timeout)


class PageMethods:
    """The page methods, mixed into zarn.Page."""

    @property
    def client_storage(self):
        storage = self.__dict__.get("_client_storage")
        if storage is None:
            storage = ClientStorage(self)
            object.__setattr__(self, "_client_storage", storage)
        return storage

    def launch_url(self, url, web_window_name=None, web_popup_window=False, window_width=None,
                   window_height=None, timeout=10.0):
        """Opens `url` in the desktop's application for it (the browser for web addresses).
        The client opens only web, mail, phone and message addresses and files that are no
        programs; others raise MethodError."""
        return self.invoke_method("launchUrl", {
            "url": url, "web_window_name": web_window_name,
            "web_popup_window": web_popup_window, "window_width": window_width,
            "window_height": window_height}, timeout=timeout)

    def can_launch_url(self, url, timeout=10.0):
        """True when launch_url(url) would find an application to open it."""
        return self.invoke_method("canLaunchUrl", {"url": url}, convert=_flag, timeout=timeout)

    def close_in_app_web_view(self, timeout=10.0):
        return self.invoke_method("closeInAppWebView", {}, timeout=timeout)

    def set_clipboard(self, text, timeout=10.0):
        """Puts `text` on the clipboard."""
        return self.invoke_method("setClipboard", {"data": text}, timeout=timeout)

    def get_clipboard(self, timeout=10.0):
        """The clipboard's text, or None when it holds no text."""
        return self.invoke_method("getClipboard", {}, timeout=timeout)

    def window_to_front(self, timeout=10.0):
        """Brings the window to the front."""
        return self.invoke_method("windowToFront", {}, timeout=timeout)


class FilePickerUploadFile:
    """One file to upload: a picked file's `name`, the address and the HTTP method."""

    def __init__(self, name, upload_url, method="PUT"):
        self.name, self.upload_url, self.method = name, upload_url, method

    def order(self):
        return {"name": self.name, "upload_url": self.upload_url, "method": self.method}


class FilePickerMethods:
    """Dialogs and uploads of zarn.FilePicker. The choice arrives as the `result` event
    ({"path", "files": [{"name", "path", "size"}]}), upload progress as `upload` events
    ({"file_name", "progress", "error"})."""

    def _open(self, state, **attributes):
        for name, value in attributes.items():
            self._set(name, value)
        self._set("state", state)
        self._update()

    def pick_files(self, dialog_title=None, initial_directory=None, file_type="any",
                   allowed_extensions=None, allow_multiple=False):
        """Opens the dialog that picks files to open (several with allow_multiple)."""
        self._open("pickFiles", dialog_title=dialog_title, initial_directory=initial_directory,
                   file_type=file_type, allowed_extensions=allowed_extensions,
                   allow_multiple=allow_multiple)

    def save_file(self, dialog_title=None, file_name=None, initial_directory=None,
                  file_type="any", allowed_extensions=None):
        """Opens the dialog that chooses where to save a file."""
        self._open("saveFile", dialog_title=dialog_title, file_name=file_name,
                   initial_directory=initial_directory, file_type=file_type,
                   allowed_extensions=allowed_extensions)

    def get_directory_path(self, dialog_title=None, initial_directory=None):
        """Opens the dialog that chooses a folder."""
        self._open("getDirectoryPath", dialog_title=dialog_title,
                   initial_directory=initial_directory)

    def upload(self, files):
        """Uploads picked files: a list of FilePickerUploadFile. An address without a host
        takes the page address's."""
        self._set("upload", [f.order() if isinstance(f, FilePickerUploadFile) else dict(f)
                             for f in files])
        self._update()


class HapticFeedbackMethods:
    """The haptic patterns; a desktop has none, and the client answers each call."""

    def heavy_impact(self, timeout=10.0):
        return self.invoke_method("heavy_impact", {}, timeout=timeout)

    def light_impact(self, timeout=10.0):
        return self.invoke_method("light_impact", {}, timeout=timeout)

    def medium_impact(self, timeout=10.0):
        return self.invoke_method("medium_impact", {}, timeout=timeout)

    def vibrate(self, timeout=10.0):
        return self.invoke_method("vibrate", {}, timeout=timeout)


class SemanticsServiceMethods:
    """Announcements to the screen reader."""

    def announce_message(self, message, rtl=False, assertiveness="polite", timeout=10.0):
        """Speaks `message`; "assertive" interrupts what the screen reader is saying."""
        return self.invoke_method("announce_message", {
            "message": message, "rtl": rtl, "assertiveness": assertiveness}, timeout=timeout)

    def announce_tooltip(self, message, timeout=10.0):
        return self.invoke_method("announce_tooltip", {"message": message}, timeout=timeout)


class InteractiveViewerMethods:
    """Moves the view from Python; each call returns once the client has applied it."""

    def zoom(self, factor, timeout=10.0):
        """Scales the view by `factor` (2 doubles it, 0.5 halves it)."""
        return self.invoke_method("zoom", {"factor": _number(factor)}, timeout=timeout)

    def pan(self, dx, dy=0.0, timeout=10.0):
        """Moves the content by (dx, dy) pixels of the content."""
        return self.invoke_method("pan", {"dx": _number(dx), "dy": _number(dy)},
                                  timeout=timeout)

    def reset(self, duration=None, timeout=10.0):
        """Back to no zoom and no pan: at once, or animated over `duration` milliseconds (or
        a {"seconds": ..., "milliseconds": ...} dictionary)."""
        arguments = {}
        if duration is not None:
            arguments["duration"] = (json.dumps(duration) if isinstance(duration, dict)
                                     else _number(duration))
        return self.invoke_method("reset", arguments, timeout=timeout)

    def save_state(self, timeout=10.0):
        """Remembers the current view for restore_state."""
        return self.invoke_method("save_state", {}, timeout=timeout)

    def restore_state(self, timeout=10.0):
        """Goes back to the view save_state remembered; nothing before any save_state."""
        return self.invoke_method("restore_state", {}, timeout=timeout)


class DismissibleMethods:
    """The answer to a confirm_dismiss event."""

    def confirm_dismiss(self, dismiss, timeout=10.0):
        """True lets the swiped control go, False springs it back to its place."""
        return self.invoke_method("confirm_dismiss", {"dismiss": bool(dismiss)},
                                  timeout=timeout)


def _number(value):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError("expected a number, got %r" % (value,))
    return repr(float(value)) if isinstance(value, float) else str(value)


# The methods each control type adds to its class.
MIXINS = {
    "dismissible": DismissibleMethods,
    "filepicker": FilePickerMethods,
    "hapticfeedback": HapticFeedbackMethods,
    "interactiveviewer": InteractiveViewerMethods,
    "semanticsservice": SemanticsServiceMethods,
}
