"""The edit loop behind `python3 -m zarn run APP_DIR`: runs the app's main.py in a child process
on a fixed address, watches the app's files and starts the app again on every save. The client
stays open: it reconnects by itself to the same address and shows the new page.

When the app ends with an error (a syntax error on save, an exception at import), a small page
showing that error is served in its place until the next save."""

import collections
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

POLL_S = 0.05
_LAYER_PARENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WATCHED = (".py", ".json", ".txt", ".md", ".png", ".jpg", ".svg", ".ttf", ".otf")


def snapshot(app_dir):
    """(path, size, mtime) of every watched file below the app folder."""
    found = []
    for top, dirs, files in os.walk(app_dir):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "__pycache__")
        for name in sorted(files):
            if name.endswith(WATCHED) and not name.startswith("."):
                path = os.path.join(top, name)
                try:
                    info = os.stat(path)
                except OSError:
                    continue
                found.append((path, info.st_size, info.st_mtime_ns))
    return found


def client_command(address):
    """How to start the client for `address`: the client of this source tree when it is built."""
    client = os.environ.get("ZARN_CLIENT")
    if not client:
        built = os.path.join(os.path.dirname(_LAYER_PARENT), "build", "bin", "zarn")
        client = built if os.path.exists(built) else (shutil.which("zarn") or "zarn")
    return "%s %s" % (client, address)


class Child:
    """The app's process, its stderr passed on and its last lines kept."""

    def __init__(self, argv, cwd, env):
        self.lines = collections.deque(maxlen=200)
        self.process = subprocess.Popen(argv, cwd=cwd, env=env, stderr=subprocess.PIPE,
                                        text=True, errors="replace")
        self.stopping = False
        self._reader = threading.Thread(target=self._pass_on, daemon=True)
        self._reader.start()

    def _pass_on(self):
        for line in self.process.stderr:
            sys.stderr.write(line)
            sys.stderr.flush()
            self.lines.append(line)

    def stop(self):
        self.stopping = True
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(2)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._reader.join(1)

    def failed(self):
        """True once the app ended by itself with an error."""
        code = self.process.poll()
        return code is not None and code != 0 and not self.stopping

    def error_text(self):
        self._reader.join(1)
        text = "".join(self.lines)
        start = text.rfind("Traceback (most recent call last)")
        if start < 0:
            start = text.rfind("  File ")
        return text[start:] if start >= 0 else text


def run(app_dir, host="127.0.0.1", port=8550, watch=True):
    app_dir = os.path.abspath(app_dir)
    main = os.path.join(app_dir, "main.py")
    if not os.path.isfile(main):
        print("zarn: %s has no main.py" % app_dir, file=sys.stderr)
        return 2
    address = "tcp://%s:%d" % (host, port)
    env = dict(os.environ)
    env["ZARN_LISTEN"] = address
    env.pop("ZARN_SERVER_PORT", None)
    env["PYTHONPATH"] = os.pathsep.join(
        [_LAYER_PARENT, app_dir] + [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p])
    env["PYTHONUNBUFFERED"] = "1"
    print("zarn: running %s at %s" % (app_dir, address), flush=True)
    print("zarn: start the client with:  %s" % client_command(address), flush=True)
    if watch:
        print("zarn: watching %s; every save restarts the app" % app_dir, flush=True)

    def start():
        return Child([sys.executable, main], app_dir, env)

    def terminated(_signal, _frame):
        raise KeyboardInterrupt

    # Ending the loop ends the app with it.
    signal.signal(signal.SIGTERM, terminated)
    child = start()
    showing_error = False
    seen = snapshot(app_dir)
    try:
        while True:
            time.sleep(POLL_S)
            if not watch:
                if child.process.poll() is not None:
                    return child.process.returncode
                continue
            now = snapshot(app_dir)
            if now != seen:
                seen = now
                child.stop()
                print("zarn: change seen, restarting the app", flush=True)
                child, showing_error = start(), False
            elif child.failed() and not showing_error:
                text = child.error_text()
                print("zarn: the app ended with an error; showing it until the next save",
                      flush=True)
                child = Child([sys.executable, "-m", "zarn.reload", "--show-error", text],
                              app_dir, env)
                showing_error = True
    except KeyboardInterrupt:
        return 0
    finally:
        child.stop()


def show_error(text):
    """Serves a page that shows `text` (a traceback) in the error banner."""
    import zarn
    from zarn import errors

    def main(page):
        page.title = "Error"
        lines = text.strip().split("\n")
        last = lines[-1] if lines else "Error"
        banner = errors.ErrorBanner(page)
        banner.heading.value = "The app could not start: " + last.split(":")[0]
        banner.details.controls = [banner._line(line) for line in lines
                                   if not line.startswith("Traceback")]
        banner.close_button.visible = False
        page.overlay.append(banner.banner)

    zarn.run(main)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--show-error":
        show_error(sys.argv[2])
