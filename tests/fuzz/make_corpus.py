#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/<target>/)
from the sample documents and the end-to-end test documents.

Inputs that the targets read with libFuzzer's FuzzedDataProvider are encoded
the way it decodes them: numbers and flags from the end of the input, strings
from the front. Run it again after changing how a target reads its input.
"""

import pathlib
import re
import shutil
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests/fuzz/corpus"
SAMPLE = (ROOT / "samples/aufsatz.md").read_text(encoding="utf-8")
TESTDATA = {p.stem: p.read_text(encoding="utf-8") for p in sorted((ROOT / "tests/e2e/testdata").glob("*.md"))}


class Provider:
    """Builds an input that FuzzedDataProvider reads back as the values given,
    in the order the target asks for them."""

    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order consumed, from the end

    def integer(self, lo, hi, value):
        span, offset, count = hi - lo, 0, 0
        while offset < 64 and (span >> offset) > 0:
            offset += 8
            count += 1
        for i in reversed(range(count)):
            self.back.append(((value - lo) >> (8 * i)) & 0xFF)
        return self

    def boolean(self, value):
        return self.integer(0, 255, 1 if value else 0)

    def string(self, text, max_length=None):
        data = text.encode("utf-8")
        assert max_length is None or len(data) < max_length, text
        self.front += data.replace(b"\\", b"\\\\") + b"\\n"
        return self

    def rest(self, data):
        self.front += data
        return self

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


def write(target, name, data):
    directory = CORPUS / target
    directory.mkdir(parents=True, exist_ok=True)
    (directory / name).write_bytes(data)


def paragraphs(text):
    return [p for p in re.split(r"\n\s*\n", text.strip()) if p]


def pages_of(text, count):
    """The text's paragraphs dealt into `count` pages, in order."""
    paras = paragraphs(text)
    size = -(-len(paras) // count)
    return ["\n\n".join(paras[i : i + size]) for i in range(0, len(paras), size)]


def with_markers(pages):
    return "".join(f"<!-- page {n} -->\n\n{p}\n\n" for n, p in enumerate(pages, 1))


# The analysis: the text, then one byte (region, interface language, colour,
# verbosity as bits 0 to 3).
def analysis():
    write("analysis", "aufsatz", SAMPLE.encode() + b"\x00")
    write("analysis", "aufsatz-pages", with_markers(pages_of(SAMPLE, 3)).encode() + b"\x0f")
    for i, (name, text) in enumerate(TESTDATA.items()):
        write("analysis", name, text.encode() + bytes([i % 2 * 1 | 2]))


# Page markers: pages (number, text) and a document text, or the pages joined
# as the extraction facility joins them.
def page_markers():
    def seed(pages, joined, markers, text=""):
        p = Provider().boolean(joined).boolean(markers).integer(0, 12, len(pages)).boolean(False)
        for page in pages:
            p.string(page)
        return p.rest(text.encode()).bytes()

    sample_pages = pages_of(SAMPLE, 3)
    write("page_markers", "aufsatz", seed(sample_pages, False, False, SAMPLE))
    write("page_markers", "joined", seed(sample_pages, True, False))
    write("page_markers", "joined-markers", seed(sample_pages, True, True))
    # A page found by its first line as a heading (full stops escaped), and
    # one only by a phrase of its words.
    text = "Vorwort\n\n## 1\\. Einleitung\n\nDie Arbeitswelt befindet sich im Wandel und mehr.\n"
    pages = ["Vorwort", "1. Einleitung\nText", "Zeile die nicht vorkommt\nDie Arbeitswelt befindet sich im Wandel"]
    write("page_markers", "heading-phrase", seed(pages, False, False, text))


# Plain-text files: one byte (bit 1 turns post-processing off, bits 2 to 4
# choose the file name), then the file.
def extract_text():
    name = {"md": 0, "markdown": 1, "txt": 2, "none": 4, "MD": 5}
    write("extract_text", "aufsatz", bytes([name["md"] << 2]) + SAMPLE.encode())
    write("extract_text", "findings-txt", bytes([name["txt"] << 2 | 2]) + TESTDATA["findings"].encode())
    write("extract_text", "blanks", bytes([name["none"] << 2]) + b"\n\n\nZeile  \r\n\n\n\nZwei\t\n  \n\tdrei \n")
    write("extract_text", "invalid-utf8", bytes([name["markdown"] << 2]) + b"Gr\xfc\xdfe \xe2\x80 ok\n\n\n# Titel \n")
    write("extract_text", "eszett", bytes([name["MD"] << 2 | 2]) + TESTDATA["eszett"].encode())


def tiny_pdf(pages):
    """An uncompressed PDF of Helvetica text lines, one list per page."""
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", None,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"]
    kids = []
    for lines in pages:
        content = "".join(f"BT /F1 {size} Tf 72 {y} Td ({text}) Tj ET\n" for size, y, text in lines)
        objects.append(f"<< /Length {len(content)} >>\nstream\n{content}endstream")
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] "
                       f"/Resources << /Font << /F1 3 0 R >> >> /Contents {len(objects)} 0 R >>")
        kids.append(f"{len(objects)} 0 R")
    objects[1] = f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {len(kids)} >>"
    out, offsets = "%PDF-1.4\n", []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{i} 0 obj\n{body}\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n" + "".join(f"{o:010d} 00000 n \n" for o in offsets)
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n"
    return out.encode("latin-1")


# PDF files: one byte (bit 0 turns markers off, bit 1 post-processing; 0xf0
# and above: the rest is a PDF as it stands; low bits 1000: pages without
# text may come), then pages of text runs or the PDF.
def extract_pdf():
    def described(pages, bits=0):
        p = Provider().integer(1, 6, len(pages))
        for runs in pages:
            p.integer(1, 12, len(runs))
            for x, y, size, bold, text in runs:
                p.integer(0, 400, x).integer(20, 590, y).integer(4, 40, int((size - 4) * 2)).boolean(bold)
                p.string(text, 80)
        return bytes([bits]) + p.bytes()

    body = [line for line in SAMPLE.splitlines() if line and not line.startswith(("#", "-", "*"))]
    page1 = [(40, 40, 18, True, "Homeoffice: Die Zukunft der Arbeit"), (40, 80, 13, True, "Einleitung")]
    page1 += [(40, 100 + 14 * i, 11, False, line[:70]) for i, line in enumerate(body[1:6])]
    page2 = [(40, 40, 13, True, "Die Vorteile im Überblick"), (40, 60, 11, False, "• Flexibilität: Zeit selbst einteilen"),
             (40, 74, 11, False, "• Zeitersparnis: kein Weg ins Büro"), (40, 100, 11, True, "Fazit —"),
             (90, 100, 11, False, "ein bahnbrechender Meilenstein.")]
    write("extract_pdf", "described", described([page1, page2]))
    write("extract_pdf", "described-plain", described([page2], bits=3))
    write("extract_pdf", "raw-tiny", b"\xf0" + tiny_pdf([[(20, 540, "Einleitung"), (11, 500, "Die Arbeitswelt im Wandel.")],
                                                         [(11, 540, "Zweite Seite (mit Klammern) und \\\\ Strich.")]]))
    with tempfile.TemporaryDirectory() as tmp:
        page = pathlib.Path(tmp) / "page2.pdf"
        subprocess.run(["pdftocairo", "-pdf", "-f", "2", "-l", "2", str(ROOT / "samples/aufsatz.pdf"), str(page)],
                       check=True)
        write("extract_pdf", "raw-sample-page", b"\xf2" + page.read_bytes())


if __name__ == "__main__":
    shutil.rmtree(CORPUS, ignore_errors=True)
    for make in (analysis, page_markers, extract_text, extract_pdf):
        make()
