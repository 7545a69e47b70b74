"""The Markdown page of the gallery: a README-like document with every block kind; taps on its
links show in the status line (and open nothing)."""

import os

import zarn

SAMPLE = """# Zarn gallery

Desktop apps in **Python**, drawn by a *Qt Quick* client. Read [the guide](https://example.org/guide)
or the [control reference](https://example.org/reference).

## Blocks

1. Headings, paragraphs and `inline code`
2. Numbered and bullet lists, nested:
   - one
   - two

- [x] task lists
- [x] images, sized by their address:

![A blue Z](PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRoPSI0OCIgaGVpZ2h0PSI0OCI+PGNpcmNsZSBjeD0iMjQiIGN5PSIyNCIgcj0iMjIiIGZpbGw9IiMyMTk2RjMiLz48cGF0aCBkPSJNMTQgMTZoMjBMMTYgMzJoMjAiIHN0cm9rZT0iI2ZmZiIgc3Ryb2tlLXdpZHRoPSI0IiBmaWxsPSJub25lIi8+PC9zdmc+#48x48)

> A quote with ~~struck~~ words.

```python
import zarn

def main(page):
    page.add(zarn.Text("Hello"))
```

---

| Control | Family | Kind |
|:--|:-:|--:|
| Text | Text | visual |
| FilePicker | Services | service |
"""


def _readme():
    """The project's README when the gallery runs from the source tree, else the sample."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
    try:
        with open(path, encoding="utf-8") as readme:
            return readme.read()
    except OSError:
        return None


def markdown_page(gallery):
    def tapped(event):
        gallery.report("Link tapped: %s" % event.data)

    def selected(event):
        data = event.data or {}
        text = data.get("text") or ""
        gallery.report("Selected: %r" % text[data.get("start", 0):data.get("end", 0)])

    sample = zarn.Markdown(SAMPLE, id="markdown-sample", extension_set="gitHubFlavored",
                           selectable=True, code_theme="github-gist", on_tap_link=tapped,
                           on_tap_text=lambda event: gallery.report("Text tapped"),
                           on_selection_change=selected)
    sections = [gallery.section("Markdown", [sample],
                                "GitHub-flavoured: lists, tasks, quotes, code in the github-gist "
                                "theme, rules, tables; selectable text, link taps reported.")]
    readme = _readme()
    if readme:
        sections.append(gallery.section("The project's README", [
            zarn.Markdown(readme, id="markdown-readme", extension_set="gitHubFlavored",
                          code_theme="atom-one-dark", on_tap_link=tapped)]))
    return sections
