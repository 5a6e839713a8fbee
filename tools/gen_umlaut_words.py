#!/usr/bin/env python3
"""Regenerates the umlaut word sets of the German digraph rule.

Reads Debian's German word lists (packages wngerman and wswiss) and its
English ones (wamerican-large and wbritish-large) and writes
internal/scanner/rules/german/umlaut_words_data.inc, which is committed and
compiled into the program. The output depends on nothing but these lists,
so the same lists give the same file; --check tells whether the committed
file is the one they give.

Each set is written as constant data that the program uses as it is, so
nothing is built when it starts: the sorted words as one text with their
start offsets, and a perfect hash over them (see perfect_hash), which finds
a word with one hash and one comparison.

Each set holds words in the form an ASCII writer produces: every word of the
German lists that has an a, o or u umlaut, lower-cased, each umlaut written
as its digraph and the Eszett as "ss". A word goes into the set of every
digraph it then contains. Left out are:
  - forms longer than 30 bytes (the rule skips such words anyway) or shorter
    than 3 bytes (the rule never looks up less; "ae" is the letter's name);
  - forms with any character other than a to z and the hyphen;
  - forms that are also an ordinary word of the lists without umlaut, so that
    words with legitimate digraphs (feuer, neue, poesie, israel) never enter;
  - forms that are an English word or name (see english_drops), such as
    caesar, phoenix, noel and aeon;
  - the given names in GIVEN_NAMES (joerg);
  - forms that are an ending of such an ordinary word that has the set's
    digraph, since the rule also looks words up by their endings: "tuell"
    (Tüll) would otherwise report eventuell and virtuell; likewise the
    endings of Greek -eder forms, "raeder" (Räder) of Tetraeder.
The entries in TELLING always stay. A few words that the lists lack are
added by hand (EXTRA_WORDS), a few loan words with legitimate digraphs count
as ordinary words (LOAN_WORDS), and a few common words are kept although a
rare ordinary word ends in them (KEEP_ENDINGS).

Usage: tools/gen_umlaut_words.py [--ngerman PATH] [--swiss PATH]
           [--english PATH]... [--out PATH] [--check]
"""

import argparse
import itertools
import pathlib
import re
import sys

DIGRAPHS = ("ae", "oe", "ue")
TRANSLITERATION = str.maketrans({"ä": "ae", "ö": "oe", "ü": "ue", "ß": "ss"})
UMLAUT = re.compile("[äöü]")
ASCII_FORM = re.compile("[a-z-]+")
MIN_BYTES, MAX_BYTES = 3, 30

# Entries that must always be in the sets, whatever the rules say.
TELLING = (
    "abhaengig", "aenderung", "aeusserst", "kaese", "maerz", "spaet",
    "oel", "koeln", "koenig", "moeglichkeit", "groesstmoegliche", "lauda-koenigshofen",
    "fuer", "ueber", "gruen", "muessen", "pruefung", "aenderungswuensche",
    "baden-wuerttemberg", "zuerich", "lohnsteuerpruefung",
)

# Words the rule must know that the word lists lack (hyphenated place names
# are not in them at all). Written as the lists would write them.
EXTRA_WORDS = (
    "Baden-Württemberg",
    "Lauda-Königshofen",
)

# Written with a digraph in German text, but not in the lists.
LOAN_WORDS = ("daemon", "daemons")

# Given names of the German lists. Their bearers write the digraph wherever
# the umlaut is not at hand (passports, mail addresses), so in a text the
# digraph is as likely the name's own spelling. The lists do not mark names;
# these were found by reading them. The genitive goes with each.
GIVEN_NAMES = ("Bärbel", "Björn", "Günter", "Günther", "Jörg", "Jürgen", "Matthäus", "Rüdiger")

# Tür matters more than Wichtigtuer.
KEEP_ENDINGS = ("tuer",)

# Greek -eder forms: the solids of geometry and crystallography. Their
# endings ("raeder" of Tetraeder, "oeder" of Rhomboeder) are dropped even
# where KEEP_ENDINGS names them. The lists' own such words (Oktaeder,
# Tetraeder) count as well; these stems give the ones the lists lack.
GREEK_EDER = re.compile("[ao]eder[ns]?$")
GREEK_EDER_STEMS = (
    "tetra", "penta", "hexa", "hepta", "okta", "deka", "dodeka", "ikosa",
    "kubokta", "ikosidodeka", "triakistetra", "triakisokta", "tetrakishexa",
    "hexakisokta", "rhombendodeka", "pentagondodeka", "deltoidikositetra",
    "rhombo", "trapezo", "skaleno", "disdodeka",
)
EDER_INFLECTIONS = ("eder", "edern", "eders")

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_OUT = ROOT / "internal/scanner/rules/german/umlaut_words_data.inc"
DICT = pathlib.Path("/usr/share/dict")
DEFAULT_ENGLISH = (DICT / "american-english-large", DICT / "british-english-large")


def read_words(paths):
    words = set()
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                words.update(line.strip() for line in f if line.strip())
        except OSError as e:
            sys.exit(f"gen_umlaut_words: cannot read {path}: {e.strerror} (scripts/install-deps.sh installs the lists)")
    return words


def endings(word):
    """The endings that the rule looks up: from byte 3 on, at least 3 bytes."""
    return (word[i:] for i in range(MIN_BYTES, len(word) - MIN_BYTES + 1))


def variants(form, digraphs, replacement):
    """The form with one or more of its digraphs written as replacement(digraph)."""
    parts = re.split("(" + "|".join(digraphs) + ")", form)
    choices = [(p, replacement(p)) if p in digraphs else (p,) for p in parts]
    return {"".join(c) for c in itertools.product(*choices)} - {form}


class English:
    """The English lists, split into names and words; abbreviations in
    capitals and possessives are neither."""

    def __init__(self, lines):
        self.names, self.words, self.umlaut_forms = set(), set(), set()
        for line in lines:
            if line.endswith("'s") or (len(line) > 1 and line.isupper()):
                continue
            lower = line.lower()
            if UMLAUT.search(lower):
                self.umlaut_forms.add(lower.translate(TRANSLITERATION))
            (self.names if line[0].isupper() else self.words).add(lower)
        self.all = self.names | self.words

    def lemmas(self, form):
        """The form and, for an English plural, its singular: evidence for
        either holds for both."""
        singular = form[:-1]
        return [form, singular] if form.endswith("s") and singular in self.all else [form]

    def german_evidence(self, form):
        """How the lists show the form to be a German word taken over: they
        also have it with the umlaut (röntgen) or with the umlaut's bare
        vowel (Muller beside Mueller, loss beside loess)."""
        for lemma in self.lemmas(form):
            if lemma in self.umlaut_forms:
                return f"{lemma} with umlaut"
            bare = sorted(v for v in variants(lemma, DIGRAPHS, lambda d: d[0]) if v in self.all)
            if bare:
                return bare[0]
        return None

    def latin_digraph(self, form):
        """An English spelling with a plain e for the word's ae or oe (aeon
        and eon, foetus and fetus) shows a Latin or Greek digraph."""
        for lemma in self.lemmas(form):
            spelled = sorted(v for v in variants(lemma, ("ae", "oe"), lambda d: "e") if v in self.words)
            if spelled:
                return spelled[0]
        return None


def english_drops(forms, english):
    """Splits the forms that the English lists hold into dropped and kept,
    each a map from form to the reason.

    A form is dropped when English has it as a name (Caesar, Phoenix, Noel)
    or as a word whose digraph is a Latin or Greek one (aeon, foetus). It is
    kept when the lists show it to be a German word taken over (Roentgen,
    Mueller), and when it is only an English word otherwise (jaeger, muesli,
    spaetzle, and chance likenesses such as sued)."""
    dropped, kept = {}, {}
    for form in sorted(forms & english.all):
        german = english.german_evidence(form)
        latin = english.latin_digraph(form) if form in english.words else None
        if german:
            kept[form] = "German: " + german
        elif form in english.names:
            dropped[form] = "name"
        elif latin:
            dropped[form] = "Latin or Greek digraph: " + latin
        else:
            kept[form] = "English word only"
    return dropped, kept


def greek_eder_forms(ordinary):
    built = {stem + inflection for stem in GREEK_EDER_STEMS for inflection in EDER_INFLECTIONS}
    return built | {w for w in ordinary if GREEK_EDER.search(w)}


def split_forms(words):
    """The ASCII forms of the words with umlauts, and those of the ordinary
    words (without umlaut) together with LOAN_WORDS."""
    umlaut_forms, ordinary = set(), set(LOAN_WORDS)
    for word in words:
        lower = word.lower()
        (umlaut_forms if UMLAUT.search(lower) else ordinary).add(lower.translate(TRANSLITERATION))
    return umlaut_forms, ordinary


def drop_endings(entries, digraph, ordinary, greek):
    """Removes from the entries of one digraph's set those that are an
    ending of an ordinary word or a Greek -eder form with that digraph;
    returns, per rule, a map from each removed entry to the word."""
    drops = {"endings of ordinary words": {}, "endings of Greek -eder forms": {}}
    for word in sorted(ordinary | greek):
        if digraph not in word:
            continue
        is_greek = word in greek
        for e in endings(word):
            if e in entries and e not in TELLING and (is_greek or e not in KEEP_ENDINGS):
                entries.discard(e)
                drops["endings of Greek -eder forms" if is_greek else "endings of ordinary words"][e] = word
    return drops


def build_sets(words, english):
    """Returns the digraph -> sorted entries map, per rule a map from each
    dropped form to the reason, and the forms kept although English has
    them, with the reason."""
    umlaut_forms, ordinary = split_forms(words)
    kept = {form for form in umlaut_forms if ASCII_FORM.fullmatch(form) and MIN_BYTES <= len(form) <= MAX_BYTES}
    names = {n.lower().translate(TRANSLITERATION) + s for n in GIVEN_NAMES for s in ("", "s")}
    drops = {}

    def drop(rule, forms):
        drops.setdefault(rule, {}).update((f, why) for f, why in forms.items() if f not in TELLING)
        kept.difference_update(drops[rule])

    drop("ordinary words", {f: "" for f in kept & ordinary})
    drop("given names", {f: "" for f in kept & names})
    foreign, german_in_english = english_drops(kept, english)
    drop("English words and names", foreign)

    greek = greek_eder_forms(ordinary)
    sets = {}
    for digraph in DIGRAPHS:
        entries = {form for form in kept if digraph in form}
        for rule, forms in drop_endings(entries, digraph, ordinary, greek).items():
            drops.setdefault(rule, {}).update(forms)
        sets[digraph] = sorted(entries)

    missing = [t for t in TELLING if not any(t in sets[d] for d in DIGRAPHS if d in t)]
    if missing:
        sys.exit(f"gen_umlaut_words: telling entries missing from the lists: {', '.join(missing)}")
    return sets, drops, german_in_english


# The perfect hash, computed the same way by WordHash and WordSet in
# internal/scanner/rules/german/umlaut_words.{h,cpp}: a word's hash is
# 64-bit FNV-1a over its bytes from the last to the first (so the rule gets
# the hashes of all endings of a word in one pass), mixed by Murmur3's
# finaliser. Its bucket is the high part of mix(hash) times the number of
# buckets; its slot that of mix(mix(hash) + seed * GOLDEN) times the number
# of slots, with the bucket's seed. The seeds are chosen, largest bucket
# first, so that every word has a slot of its own.
MASK64 = (1 << 64) - 1
FNV_BASIS, FNV_PRIME = 0xCBF29CE484222325, 0x100000001B3
GOLDEN = 0x9E3779B97F4A7C15
LOAD = 0.8  # words per slot
WORDS_PER_BUCKET = 4
EMPTY_SLOT = 0xFFFFFFFF
MAX_SEED = 0xFFFF


def word_hash(word):
    h = FNV_BASIS
    for byte in reversed(word.encode()):
        h = ((h ^ byte) * FNV_PRIME) & MASK64
    return h


def mix(x):
    x ^= x >> 33
    x = (x * 0xFF51AFD7ED558CCD) & MASK64
    x ^= x >> 33
    x = (x * 0xC4CEB9FE1A85EC53) & MASK64
    return x ^ (x >> 33)


def perfect_hash(words):
    """The seed of each bucket and the word index of each slot."""
    slot_count = int(len(words) / LOAD) + 1
    bucket_count = (len(words) + WORDS_PER_BUCKET - 1) // WORDS_PER_BUCKET
    mixed = [mix(word_hash(w)) for w in words]
    buckets = [[] for _ in range(bucket_count)]
    for i, m in enumerate(mixed):
        buckets[(m * bucket_count) >> 64].append(i)
    seeds, slots = [0] * bucket_count, [EMPTY_SLOT] * slot_count
    for b in sorted(range(bucket_count), key=lambda b: (-len(buckets[b]), b)):
        for seed in range(MAX_SEED + 1):
            places = [(mix((mixed[i] + seed * GOLDEN) & MASK64) * slot_count) >> 64 for i in buckets[b]]
            if len(set(places)) == len(places) and all(slots[p] == EMPTY_SLOT for p in places):
                break
        else:
            sys.exit("gen_umlaut_words: no seed places the words of a bucket; lower LOAD")
        seeds[b] = seed
        for i, p in zip(buckets[b], places):
            slots[p] = i
    return seeds, slots


def number_lines(numbers, per_line=12):
    return ["    " + " ".join(f"{n}," for n in numbers[i:i + per_line]) for i in range(0, len(numbers), per_line)]


def render(sets, sources):
    lines = [
        "// Generated by tools/gen_umlaut_words.py from " + ", ".join(sources) + "; do not edit.",
        "// German words as an ASCII writer spells them: lower case, umlauts as",
        "// digraphs, Eszett as ss. Per digraph: the sorted words as one text, the",
        "// offset where each starts (and where the last ends), and the perfect hash",
        "// over them: a seed per bucket and the word index of each slot.",
        "",
    ]
    for digraph in DIGRAPHS:
        words = sets[digraph]
        name = "k" + digraph.capitalize() + "Words"
        starts = list(itertools.accumulate((len(w) for w in words), initial=0))
        seeds, slots = perfect_hash(words)
        lines.append(f"inline constexpr char {name}Text[] =")
        lines.extend(f'    "{w}"' for w in words)
        lines[-1] += ";"
        lines.append(f"inline constexpr std::uint32_t {name}Starts[] = {{")
        lines.extend(number_lines(starts))
        lines.append("};")
        lines.append(f"inline constexpr std::uint16_t {name}Seeds[] = {{")
        lines.extend(number_lines(seeds))
        lines.append("};")
        lines.append(f"inline constexpr std::uint32_t {name}Slots[] = {{")
        lines.extend(number_lines(slots))
        lines.append("};")
        lines.append("")
    return "\n".join(lines)


def describe(forms):
    return ", ".join(f"{form} ({why})" if why else form for form, why in sorted(forms.items())) or "none"


def report(sets, drops, german_in_english):
    for digraph in DIGRAPHS:
        print(f"{digraph} set: {len(sets[digraph])} entries", file=sys.stderr)
    for rule, forms in drops.items():
        print(f"dropped as {rule} ({len(forms)}): {describe(forms)}", file=sys.stderr)
    print(f"kept although English has them ({len(german_in_english)}): {describe(german_in_english)}", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ngerman", default=str(DICT / "ngerman"))
    parser.add_argument("--swiss", default=str(DICT / "swiss"))
    parser.add_argument("--english", action="append", help="an English word list (repeatable)")
    parser.add_argument("--out", default=str(DEFAULT_OUT))
    parser.add_argument("--check", action="store_true", help="only tell whether --out is up to date")
    args = parser.parse_args()
    english_paths = args.english or [str(p) for p in DEFAULT_ENGLISH]

    words = read_words([args.ngerman, args.swiss])
    words.update(EXTRA_WORDS)
    sets, drops, german_in_english = build_sets(words, English(read_words(english_paths)))
    sources = [pathlib.Path(p).name for p in [args.ngerman, args.swiss, *english_paths]]
    text = render(sets, sources)
    out = pathlib.Path(args.out)
    if args.check:
        current = out.read_text(encoding="utf-8") if out.exists() else None
        if current != text:
            sys.exit(f"gen_umlaut_words: {out} is not what the word lists give; run tools/gen_umlaut_words.py")
        return
    out.write_text(text, encoding="utf-8")
    report(sets, drops, german_in_english)


if __name__ == "__main__":
    main()
