#!/usr/bin/env bash
# Packs a Python app folder into the two files the client's embedded runner expects in its asset
# bundle (build/bin/assets/app beside the binary):
#   app.zip       main.py compiled to gui_main.pyc (for the interpreter the client embeds), the
#                 app's other modules and packages, its "assets" folder, and the zarn layer from
#                 peer/ unless the app brings its own
#                 and app.json, {"name": APP_DIR's folder name}: the client names the app's
#                 unpack, data and console folders and its window title after it
#   app.zip.hash  the SHA-256 of app.zip; the client unpacks again only when it changes
# Usage: scripts/pack-app.sh APP_DIR [OUT_DIR]     (OUT_DIR defaults to ./dist)
# PYTHON names the interpreter whose bytecode version the client embeds (default /usr/bin/python3).
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 APP_DIR [OUT_DIR]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
python="${PYTHON:-/usr/bin/python3}"
[ -x "$python" ] || python="$(command -v python3)"
exec "$python" - "$1" "${2:-dist}" "$root/peer" <<'PY'
import hashlib, io, json, os, py_compile, sys, tempfile, zipfile

app_dir, out_dir, layer_dir = (os.path.abspath(p) for p in sys.argv[1:4])
main_py = os.path.join(app_dir, "main.py")
if not os.path.isfile(main_py):
    sys.exit("pack-app: %s has no main.py" % app_dir)

SKIP_DIRS = {"__pycache__"}


def tree(base, prefix):
    """(archive name, file path) of every file below base, without caches and hidden entries."""
    for top, dirs, files in os.walk(base):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("."))
        for name in sorted(files):
            if name.startswith(".") or name.endswith((".pyc", ".pyo")):
                continue
            path = os.path.join(top, name)
            yield prefix + os.path.relpath(path, base).replace(os.sep, "/"), path


entries = {}
for name in sorted(os.listdir(app_dir)):
    path = os.path.join(app_dir, name)
    if name.startswith(".") or name in SKIP_DIRS or path == out_dir:
        continue
    if os.path.isfile(path) and name.endswith(".py") and name != "main.py":
        entries[name] = path
    elif os.path.isdir(path) and (name == "assets" or os.path.isfile(os.path.join(path, "__init__.py"))):
        entries.update(tree(path, name + "/"))
# The app-facing layer and the peer it runs on, unless the app ships packages of those names.
for package in ("zarn", "zarn_peer"):
    if not any(n.startswith(package + "/") for n in entries):
        entries.update(tree(os.path.join(layer_dir, package), package + "/"))

with tempfile.TemporaryDirectory() as scratch:
    pyc = os.path.join(scratch, "gui_main.pyc")
    # Hash-based and unchecked: the same source gives the same bytes, so the archive (and its
    # hash) only changes when the app does.
    py_compile.compile(main_py, cfile=pyc, dfile="main.py", doraise=True,
                       invalidation_mode=py_compile.PycInvalidationMode.UNCHECKED_HASH)
    entries["gui_main.pyc"] = pyc
    # The app's name, for the client's folders and title.
    metadata = os.path.join(scratch, "app.json")
    with open(metadata, "w", encoding="utf-8") as out:
        json.dump({"name": os.path.basename(app_dir.rstrip(os.sep))}, out)
    entries["app.json"] = metadata

    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(entries[name], "rb") as source:
                archive.writestr(info, source.read())
    data = buffer.getvalue()

os.makedirs(out_dir, exist_ok=True)
digest = hashlib.sha256(data).hexdigest()
for name, content in (("app.zip", data), ("app.zip.hash", digest.encode())):
    temporary = os.path.join(out_dir, "." + name + ".tmp")
    with open(temporary, "wb") as out:
        out.write(content)
    os.replace(temporary, os.path.join(out_dir, name))
print("pack-app: %s -> %s (%d files, %d bytes, %s)" % (
    app_dir, os.path.join(out_dir, "app.zip"), len(entries), len(data), digest[:12]))
PY
