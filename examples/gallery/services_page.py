"""The Services page of the gallery: file dialogs and uploads with a progress bar, the clipboard,
a note kept in client storage across restarts, links, haptics and screen-reader announcements.

Uploads go to a small receiver of the gallery's own on the loopback address, which counts the
bytes and keeps none of them.
"""

import datetime
import http.server
import threading
import urllib.parse

import zarn

BAR_WIDTH = 240
NOTE_KEY = "gallery.note"
VISITS_KEY = "gallery.visits"


class _Receiver(http.server.BaseHTTPRequestHandler):
    """Takes uploads (PUT or POST) and answers with the number of bytes it read."""

    def _take(self):
        left = int(self.headers.get("Content-Length") or 0)
        received = 0
        while left > 0:
            chunk = self.rfile.read(min(left, 65536))
            if not chunk:
                break
            received += len(chunk)
            left -= len(chunk)
        body = ("%d bytes" % received).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    do_PUT = do_POST = _take

    def log_message(self, *args):
        pass


class ServicesPage:
    def __init__(self, gallery):
        self.gallery = gallery
        self.page = gallery.page
        self.receiver = None
        self.picked = []
        self.picker = zarn.FilePicker(id="services-picker", on_result=self.picked_files,
                                      on_upload=self.upload_progress)
        self.haptics = zarn.HapticFeedback(id="services-haptics")
        self.announcer = zarn.SemanticsService(id="services-announcer")
        self.page.overlay.extend([self.picker, self.haptics, self.announcer])

    # -- files -----------------------------------------------------------------------------

    def upload_address(self):
        if self.receiver is None:
            self.receiver = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Receiver)
            threading.Thread(target=self.receiver.serve_forever, daemon=True).start()
        return "http://127.0.0.1:%d/upload/" % self.receiver.server_address[1]

    def picked_files(self, event):
        data = event.data or {}
        if data.get("files"):
            self.picked = [f["name"] for f in data["files"]]
            self.files_text.value = ", ".join("%s (%d bytes)" % (f["name"], f["size"])
                                              for f in data["files"])
            self.upload_button.disabled = False
            self.gallery.report("Picked %d file(s)" % len(self.picked))
        elif data.get("path"):
            self.files_text.value = data["path"]
            self.gallery.report("Chose " + data["path"])
        else:
            self.gallery.report("The dialog was cancelled")

    def upload(self, event):
        address = self.upload_address()
        self.bar.width = 0
        self.picker.upload([zarn.FilePickerUploadFile(name, address + urllib.parse.quote(name))
                            for name in self.picked])
        self.upload_button.disabled = True
        self.gallery.report("Uploading %d file(s)" % len(self.picked))

    def upload_progress(self, event):
        data = event.data or {}
        if data.get("error"):
            self.gallery.report("Upload of %s failed: %s" % (data.get("file_name"), data["error"]))
            return
        progress = data.get("progress") or 0.0
        self.bar.width = round(BAR_WIDTH * progress)
        self.gallery.report("Uploading %s: %d %%" % (data.get("file_name"), progress * 100))

    # -- clipboard, storage, links ---------------------------------------------------------

    def copy_time(self, event):
        text = "Copied at " + datetime.datetime.now().strftime("%H:%M:%S")
        event.page.set_clipboard(text)
        self.gallery.report(text)

    def paste(self, event):
        text = event.page.get_clipboard()
        self.pasted.value = text if text is not None else "(the clipboard holds no text)"
        self.gallery.report("Pasted")

    def keep_note(self, event):
        text = event.page.get_clipboard() or ""
        event.page.client_storage.set(NOTE_KEY, text)
        self.note.value = text or "(empty)"
        self.gallery.report("Kept the clipboard as the note")

    def forget_note(self, event):
        event.page.client_storage.remove(NOTE_KEY)
        self.note.value = "(no note yet)"
        self.gallery.report("Forgot the note")

    def show_storage(self, event):
        storage = event.page.client_storage
        visits = int(storage.get(VISITS_KEY) or 0) + 1
        storage.set(VISITS_KEY, str(visits))
        self.visits.value = "This page was opened %d time(s), across restarts." % visits
        note = storage.get(NOTE_KEY)
        self.note.value = note if note is not None else "(no note yet)"

    def open_link(self, event):
        url = "https://example.org/"
        if event.page.can_launch_url(url):
            event.page.launch_url(url)
            self.gallery.report("Opened " + url)
        else:
            self.gallery.report("Nothing on this desktop opens " + url)

    # -- the page --------------------------------------------------------------------------

    def sections(self):
        g = self.gallery
        self.files_text = zarn.Text("Nothing picked yet", theme_style="bodyMedium",
                                    color="onSurfaceVariant")
        self.bar = zarn.Container(bg_color="primary", width=0, height=8, border_radius=4)
        track = zarn.Container(zarn.Row([self.bar], spacing=0), bg_color="surfaceVariant",
                               width=BAR_WIDTH, height=8, border_radius=4)
        self.upload_button = zarn.FilledButton("Upload picked", icon="upload",
                                               id="services-upload", disabled=True,
                                               on_click=self.upload)
        self.pasted = zarn.Text("", theme_style="bodyMedium", color="onSurfaceVariant")
        self.note = zarn.Text("", theme_style="bodyMedium", color="onSurfaceVariant")
        self.visits = zarn.Text("", theme_style="bodySmall", color="onSurfaceVariant")
        load = zarn.TextButton("Read storage", icon="refresh", id="services-storage",
                               on_click=self.show_storage)
        return [
            g.section("FilePicker", [
                zarn.FilledTonalButton("Pick files", icon="attach_file", id="services-pick",
                                       on_click=lambda e: self.picker.pick_files(
                                           dialog_title="Pick files to upload",
                                           allow_multiple=True)),
                zarn.OutlinedButton("Save as", icon="save_as",
                                    on_click=lambda e: self.picker.save_file(
                                        dialog_title="Save as", file_name="notes.txt")),
                zarn.OutlinedButton("Choose folder", icon="folder_open",
                                    on_click=lambda e: self.picker.get_directory_path(
                                        dialog_title="Choose a folder")),
                self.upload_button, track, self.files_text,
            ], "The platform's file dialogs; picked files upload to the gallery's own "
               "receiver on this machine, with a progress bar."),
            g.section("Clipboard", [
                zarn.FilledTonalButton("Copy the time", icon="content_copy",
                                       id="services-copy", on_click=self.copy_time),
                zarn.OutlinedButton("Paste", icon="content_paste", id="services-paste",
                                    on_click=self.paste),
                self.pasted,
            ]),
            g.section("Client storage", [
                load,
                zarn.FilledTonalButton("Keep the clipboard as the note", icon="bookmark_add",
                                       on_click=self.keep_note),
                zarn.TextButton("Forget the note", icon="delete_outline",
                                on_click=self.forget_note),
                zarn.TextButton("Disabled", icon="block", disabled=True),
                self.note, self.visits,
            ], "Kept by the client on this machine; it survives restarts of the app."),
            g.section("Links and the window", [
                zarn.FilledTonalButton("Open example.org", icon="open_in_new",
                                       on_click=self.open_link),
                zarn.OutlinedButton("Window to front", icon="flip_to_front",
                                    on_click=lambda e: e.page.window_to_front()),
            ], "Web, mail and phone addresses open in the desktop's applications; programs "
               "never run."),
            g.section("Haptics and announcements", [
                zarn.OutlinedButton("Vibrate", icon="vibration",
                                    on_click=lambda e: (self.haptics.vibrate(),
                                                        g.report("Vibrated (a desktop has no "
                                                                 "haptics)"))),
                zarn.OutlinedButton("Announce", icon="record_voice_over",
                                    on_click=lambda e: (self.announcer.announce_message(
                                        "Hello from the gallery", assertiveness="assertive"),
                                        g.report("Announced to the screen reader"))),
            ], "A screen reader speaks the announcement."),
        ]


def services_page(gallery):
    return ServicesPage(gallery).sections()
