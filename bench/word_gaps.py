#!/usr/bin/env python3
"""Counts the word gaps of a PDF's text layer that korvane's text loses or
adds, against `pdftotext -raw` on the same file.

  bench/word_gaps.py KORVANE_TEXT PDFTOTEXT_RAW_TEXT

Both texts are cut into words at white space, page by page (korvane's page
markers, pdftotext's form feeds). Markdown that korvane adds is dropped
first ("#" of a heading, "- " of a list item, "**"), and a word broken
with a hyphen at a line end is joined with its rest on both sides, as
korvane joins it. A korvane word that is two or more pdftotext words run
together holds glued gaps; two or more korvane words that make one
pdftotext word hold split ones. Prints the counts and the first examples;
exits 1 when any gap is glued or split.
"""
import re
import sys

MARKER = re.compile(r"^<!-- page \d+ -->$", re.M)


def korvane_pages(text):
    pages = MARKER.split(text)[1:]
    out = []
    for page in pages:
        page = re.sub(r"^#{1,6} ", "", page, flags=re.M)
        page = re.sub(r"^(- |\d+\. )", "", page, flags=re.M)
        out.append(page.replace("**", "").split())
    return out


def pdftotext_pages(text):
    out = []
    for page in text.split("\f"):
        # A word broken at a line end: "Zusammen-\narbeit" is one word.
        page = re.sub(r"(\w-)\n(?=\w)", r"\1", page)
        out.append(page.split())
    return out


def pieces(word, known, limit=8):
    """The fewest known words that make `word`, or None."""
    best = {0: []}
    for end in range(1, len(word) + 1):
        for start in range(max(0, end - 60), end):
            if start in best and word[start:end] in known:
                candidate = best[start] + [word[start:end]]
                if end not in best or len(candidate) < len(best[end]):
                    best[end] = candidate
    found = best.get(len(word))
    return found if found and len(found) <= limit else None


def run_together(words, known):
    """The words of `words` that are two or more of `known` run together,
    each with its pieces."""
    for word in words:
        if word not in known:
            parts = pieces(word, known)
            if parts and len(parts) > 1:
                yield word, parts


def compare(ours, theirs):
    glued, split, gaps, examples = 0, 0, 0, []
    for our_words, their_words in zip(ours, theirs):
        gaps += max(0, len(their_words) - 1)
        for word, parts in run_together(our_words, set(their_words)):
            glued += len(parts) - 1
            examples.append("glued: " + word)
        for word, parts in run_together(their_words, set(our_words)):
            split += len(parts) - 1
            examples.append("split: " + " ".join(parts))
    return glued, split, gaps, examples


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    ours = korvane_pages(open(argv[1], encoding="utf-8").read())
    theirs = pdftotext_pages(open(argv[2], encoding="utf-8").read())
    glued, split, gaps, examples = compare(ours, theirs)
    print(f"{gaps} word gaps, {glued} glued, {split} split")
    for example in examples[:10]:
        print("  " + example)
    return 1 if glued or split else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
