"""Reads one output of Halvorn as the program that consumes it would, and
prints what the tests check as JSON (ASCII only, so any text survives).

  consume.py json FILE   strict UTF-8 and strict JSON (no NaN, no Infinity)
  consume.py csv FILE    strict UTF-8, the rows of Python's CSV reader
  consume.py md FILE     GitHub-flavoured Markdown rendered by cmark-gfm with
                         raw HTML let through (as a permissive viewer does):
                         the HTML's element names, its table rows' cells and
                         its text
  consume.py xml FILE    strict XML (an SVG plan): the title's text

Fails (non-zero) on anything the consumer would reject."""
import csv
import html.parser
import io
import json
import subprocess
import sys
import xml.etree.ElementTree as ET


def strict_text(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8")  # strict: a bad byte raises


def no_constants(name):
    raise ValueError("not JSON: " + name)


class Html(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.rows, self.text = set(), [], []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = []

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append("".join(self.cell))
            self.cell = None

    def handle_data(self, data):
        self.text.append(data)
        if self.cell is not None:
            self.cell.append(data)


mode, path = sys.argv[1], sys.argv[2]
if mode == "json":
    out = json.loads(strict_text(path), parse_constant=no_constants)
elif mode == "csv":
    out = list(csv.reader(io.StringIO(strict_text(path), newline="")))
elif mode == "md":
    strict_text(path)
    rendered = subprocess.run(["cmark-gfm", "--unsafe", "-e", "table", path], check=True,
                              capture_output=True).stdout.decode("utf-8")
    page = Html()
    page.feed(rendered)
    out = {"tags": sorted(page.tags), "rows": page.rows, "text": "".join(page.text)}
elif mode == "xml":
    root = ET.parse(path).getroot()
    title = root.find("{http://www.w3.org/2000/svg}title")
    out = {"title": title.text if title is not None else None}
else:
    sys.exit("unknown mode " + mode)
print(json.dumps(out))
