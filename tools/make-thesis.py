#!/usr/bin/env python3
"""Makes a German seminar paper (tools/thesis_text.py) as PDFs the way
students make them: with WeasyPrint from HTML, in justified and in
left-aligned text, and with pdflatex (article class, babel ngerman, T1 font
encoding). Every page after the title page has the running header
"Seite X von Y" at the top; the paper has contents, footnotes, a table and a
two-column page.

  tools/make-thesis.py OUTDIR [KIND...]

KIND, any of (default: justified left latex):
  justified  OUTDIR/hausarbeit-blocksatz.pdf     WeasyPrint, text-align: justify
  left       OUTDIR/hausarbeit-flattersatz.pdf   WeasyPrint, text-align: left
  latex      OUTDIR/hausarbeit-latex.pdf         pdflatex, run twice
  h2-larger  OUTDIR/hausarbeit-h2-groesser.pdf   WeasyPrint, justified, with
             section headings set larger than chapter headings
  h2-larger-short  OUTDIR/hausarbeit-h2-groesser-kurz.pdf   the same without
             subtitle and contents
The sources (.html, .tex) are left beside the PDFs.
"""
import html
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import thesis_text as t  # noqa: E402

# --- HTML ---------------------------------------------------------------------

CSS = """
@page {
  size: A4;
  margin: 3cm 2.5cm 2.5cm 2.5cm;
  @top-left { content: "Mehrsprachigkeit im Deutschunterricht"; font: 9pt "DejaVu Sans"; }
  @top-right { content: "Seite " counter(page) " von " counter(pages); font: 9pt "DejaVu Sans"; }
}
@page :first {
  @top-left { content: none; }
  @top-right { content: none; }
}
body { font-family: "DejaVu Serif", serif; font-size: 12pt; line-height: 1.5; text-align: %(align)s;
       hyphens: auto; }
h1, h2 { font-family: "DejaVu Sans", sans-serif; line-height: 1.2; text-align: left; }
h1 { font-size: %(h1)s; margin: 1.2em 0 0.6em; }
h2 { font-size: %(h2)s; margin: 1em 0 0.4em; }
h1.chapter { break-before: page; }
h1.chapter.continued { break-before: auto; }
p { margin: 0 0 0.6em; }
.titlepage { text-align: center; break-after: page; }
.titlepage .title { font: bold 20pt "DejaVu Sans", sans-serif; margin: 4cm 0 0.5cm; }
.titlepage .subtitle { font: 14pt "DejaVu Sans", sans-serif; margin-bottom: 4cm; }
.titlepage p { text-align: center; margin: 0.2em 0; }
.toc { break-after: page; }
.toc ul { list-style: none; padding: 0; }
.toc li { text-align: left; }
.toc li.section { padding-left: 1.5em; }
.toc a { color: black; text-decoration: none; }
.toc a::after { content: leader(".") " " target-counter(attr(href), page); }
.fn { float: footnote; font-size: 9pt; line-height: 1.3; text-align: left; }
table { border-collapse: collapse; margin: 0.8em auto; font-size: 10pt; line-height: 1.3; }
th, td { border: 0.5pt solid #444; padding: 3pt 6pt; text-align: left; }
caption { caption-side: top; font-size: 10pt; margin-bottom: 4pt; }
.columns { columns: 2; column-gap: 1cm; break-before: page; break-after: page; }
"""

SIZES = {
    "normal": {"h1": "16pt", "h2": "14pt"},
    "h2-larger": {"h1": "15pt", "h2": "16pt"},
}


def inline_html(text):
    out = html.escape(text, quote=False)
    out = re.sub(r"\*(.+?)\*", r"<em>\1</em>", out)
    return re.sub(r"\{fn:(.+?)\}", r'<span class="fn">\1</span>', out)


def heading_text(number, title):
    return f"{number} {title}" if number else title


def anchors(blocks):
    """The headings of the contents, each with an anchor."""
    found = []
    for block in blocks:
        if block[0] in ("h1", "h2"):
            found.append((block[0], heading_text(block[1], block[2]), f"h{len(found) + 1}"))
        elif block[0] == "columns":
            found += [(kind, text, f"h{len(found) + 1 + i}") for i, (kind, text, _) in enumerate(anchors(block[1]))]
    return found


def blocks_html(blocks, ids, first_chapter, breaks=True):
    """Chapters begin a page unless `breaks` is off; after the first one,
    only unnumbered ones do (the matter after the text)."""
    out = []
    for block in blocks:
        kind = block[0]
        if kind in ("h1", "h2"):
            anchor = next(ids)
            css = ""
            if kind == "h1" and breaks:
                css = ' class="chapter"' if first_chapter[0] or block[1] == "" else ' class="chapter continued"'
                first_chapter[0] = False
            out.append(f'<{kind} id="{anchor}"{css}>{html.escape(heading_text(block[1], block[2]))}</{kind}>')
        elif kind == "p":
            out.append(f"<p>{inline_html(block[1])}</p>")
        elif kind == "table":
            rows = block[2]
            head = "".join(f"<th>{html.escape(c)}</th>" for c in rows[0])
            body = "".join("<tr>" + "".join(f"<td>{html.escape(c)}</td>" for c in r) + "</tr>" for r in rows[1:])
            out.append(f"<table><caption>{html.escape(block[1])}</caption><thead><tr>{head}</tr></thead>"
                       f"<tbody>{body}</tbody></table>")
        elif kind == "columns":
            out.append('<section class="columns">')
            out += blocks_html(block[1], ids, first_chapter, breaks=False)
            out.append("</section>")
    return out


def thesis_html(align, sizes, front_matter=True):
    heads = anchors(t.BLOCKS)
    toc = "".join(f'<li class="{"chapter" if kind == "h1" else "section"}"><a href="#{anchor}">'
                  f"{html.escape(text)}</a></li>" for kind, text, anchor in heads)
    ids = iter(anchor for _, _, anchor in heads)
    title_page = "".join(f"<p>{html.escape(line)}</p>" for line in t.TITLE_PAGE)
    author = "".join(f"<p>{html.escape(line)}</p>" for line in t.AUTHOR_LINES)
    body = "\n".join(blocks_html(t.BLOCKS, ids, [True]))
    css = CSS % dict(align=align, **sizes)
    subtitle = f'<p class="subtitle">{html.escape(t.SUBTITLE)}</p>' if front_matter else ""
    contents = f'<nav class="toc"><h1>Inhaltsverzeichnis</h1><ul>{toc}</ul></nav>' if front_matter else ""
    return f"""<!DOCTYPE html>
<html lang="de-CH">
<head><meta charset="utf-8"><title>{html.escape(t.TITLE)}</title><style>{css}</style></head>
<body>
<section class="titlepage">{title_page}
<p class="title">{html.escape(t.TITLE)}</p>{subtitle}{author}</section>
{contents}
{body}
</body>
</html>
"""

# --- LaTeX --------------------------------------------------------------------

LATEX_HEAD = r"""\documentclass[12pt,a4paper]{article}
\usepackage[utf8]{inputenc}
\usepackage[T1]{fontenc}
\usepackage{lmodern}
\usepackage[ngerman]{babel}
\usepackage[a4paper,top=3cm,bottom=2.5cm,left=2.5cm,right=2.5cm,headheight=15pt]{geometry}
\usepackage{setspace}
\usepackage{fancyhdr}
\usepackage{multicol}
\usepackage{booktabs}
\onehalfspacing
\pagestyle{fancy}
\fancyhf{}
\fancyhead[L]{\small Mehrsprachigkeit im Deutschunterricht}
\fancyhead[R]{\small Seite \thepage\ von \pageref{LetzteSeite}}
\renewcommand{\headrulewidth}{0.4pt}
\begin{document}
"""


def latex_escape(text):
    for a, b in (("\\", r"\textbackslash{}"), ("&", r"\&"), ("%", r"\%"), ("$", r"\$"), ("#", r"\#"),
                 ("_", r"\_")):
        text = text.replace(a, b)
    return text


def inline_latex(text):
    out = latex_escape(text)
    out = out.replace("\u00a0", "~")
    out = re.sub(r"\*(.+?)\*", r"\\emph{\1}", out)
    return re.sub(r"\{fn:(.+?)\}", r"\\footnote{\1}", out)


def blocks_latex(blocks):
    out = []
    for block in blocks:
        kind = block[0]
        if kind == "h1":
            if block[1]:
                out.append(rf"\section{{{latex_escape(block[2])}}}")
            else:
                out.append(rf"\section*{{{latex_escape(block[2])}}}"
                           rf"\addcontentsline{{toc}}{{section}}{{{latex_escape(block[2])}}}")
        elif kind == "h2":
            out.append(rf"\subsection{{{latex_escape(block[2])}}}")
        elif kind == "p":
            out.append(inline_latex(block[1]) + "\n")
        elif kind == "table":
            rows = block[2]
            cols = "l" * len(rows[0])
            lines = [r"\begin{table}[ht]\centering\small", rf"\caption*{{{latex_escape(block[1])}}}",
                     rf"\begin{{tabular}}{{{cols}}}\toprule", " & ".join(rows[0]) + r" \\\midrule"]
            lines += [" & ".join(r) + r" \\" for r in rows[1:]]
            lines += [r"\bottomrule\end{tabular}\end{table}"]
            out.append("\n".join(lines))
        elif kind == "columns":
            out.append(r"\clearpage\begin{multicols}{2}")
            out += blocks_latex(block[1])
            out.append(r"\end{multicols}\clearpage")
    return out


def thesis_latex():
    title_page = "\\\\[0.3em]\n".join(latex_escape(line) for line in t.TITLE_PAGE)
    author = "\\\\[0.3em]\n".join(latex_escape(line) for line in t.AUTHOR_LINES)
    body = "\n".join(blocks_latex(t.BLOCKS))
    # \caption* is not in the article class: a plain centred line serves.
    body = re.sub(r"\\caption\*\{(.+?)\}", r"{\1}\\\\[0.5em]", body)
    return (LATEX_HEAD + r"""\begin{titlepage}\centering
""" + title_page + r"""\\[4cm]
{\LARGE\bfseries """ + latex_escape(t.TITLE) + r"""\par}\vspace{0.5cm}
{\large """ + latex_escape(t.SUBTITLE) + r"""\par}\vspace{4cm}
""" + author + r"""
\end{titlepage}
\tableofcontents
\clearpage
""" + body + "\n\\label{LetzteSeite}\n\\end{document}\n")

# --- building -----------------------------------------------------------------


def weasyprint(source, out):
    subprocess.run(["weasyprint", source, out], check=True, stderr=subprocess.DEVNULL)


def make_html_pdf(outdir, name, align, sizes, front_matter=True):
    source = os.path.join(outdir, name + ".html")
    with open(source, "w", encoding="utf-8") as f:
        f.write(thesis_html(align, sizes, front_matter))
    weasyprint(source, os.path.join(outdir, name + ".pdf"))


def make_latex_pdf(outdir):
    name = "hausarbeit-latex"
    source = os.path.join(outdir, name + ".tex")
    with open(source, "w", encoding="utf-8") as f:
        f.write(thesis_latex())
    with tempfile.TemporaryDirectory() as work:
        for _ in range(2):  # the second run fills in the contents and "von Y"
            subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-output-directory", work,
                            source], check=True, stdout=subprocess.DEVNULL)
        os.replace(os.path.join(work, name + ".pdf"), os.path.join(outdir, name + ".pdf"))


KINDS = {
    "justified": lambda d: make_html_pdf(d, "hausarbeit-blocksatz", "justify", SIZES["normal"]),
    "left": lambda d: make_html_pdf(d, "hausarbeit-flattersatz", "left", SIZES["normal"]),
    "latex": make_latex_pdf,
    "h2-larger": lambda d: make_html_pdf(d, "hausarbeit-h2-groesser", "justify", SIZES["h2-larger"]),
    "h2-larger-short": lambda d: make_html_pdf(d, "hausarbeit-h2-groesser-kurz", "justify", SIZES["h2-larger"],
                                               front_matter=False),
}


def main(argv):
    if len(argv) < 2 or any(k not in KINDS for k in argv[2:]):
        print(__doc__, file=sys.stderr)
        return 2
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    for kind in argv[2:] or ["justified", "left", "latex"]:
        KINDS[kind](outdir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
