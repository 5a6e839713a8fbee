# Converts the HTML on standard input into a PDF on standard output with
# WeasyPrint; an optional argument sets the weight of text from which a
# document is laid out in parts (see below), and "--plan" before it prints
# the parts planned for the document instead (for the tests).
#
# Run by the system's Python, where Debian installs WeasyPrint; -I keeps
# PYTHON* variables and user site packages out. Failures end as one line
# on standard error; running out of memory ends at once with status 3
# (raising SystemExit could itself run out of memory); a C library that
# runs out of memory inside a call surfaces as SystemError. The cyclic
# garbage collector is off: each of its full passes walks every box of the
# growing layout again (a tenth of a large report's time, more the larger),
# and the short-lived child's memory is bounded by its limit anyway.
#
# WeasyPrint lays out a page at a time on one core, some ten milliseconds
# per finding of a report. A long document is therefore cut into parts of
# about equal weight (at most MAX_PARTS), each laid out and written in a
# process of its own. The cuts fall between the body's top-level elements
# or between the rows of a table, never after a heading, and depend on the
# document alone: every machine makes the same parts, and so the same
# pages, however many cores it has. Each part starts on a new page: the
# pages of a layout depend on every page before them, so a part that
# continued the page of the one before could not start before that one
# was laid out. The page boxes (page number, page count, first page, named
# strings) continue across the parts as in one document: the parts meet
# once their pages are laid out, and each learns where it starts before
# its page boxes are made. The parts' PDFs are then joined with pypdf, with
# the document's metadata and the outline of its headings. This reaches
# into WeasyPrint's layout, so it is done only on the version it was
# written for (the tests fail on any other) and only for documents without
# links, which would point across parts; anything else is converted whole.
import ctypes.util, gc, os, sys

gc.disable()

# WeasyPrint opens its C libraries by names that the system may not know
# ("gobject-2.0-0" first), and for each such name ctypes' find_library runs
# ldconfig, gcc and ld: some 0.7 s on every report. The sonames of the
# libraries (names that WeasyPrint tries too) answer at once; a name whose
# soname does not load goes to the usual lookup.
SONAMES = {
    "gobject-2.0": "libgobject-2.0.so.0",
    "pango-1.0": "libpango-1.0.so.0",
    "harfbuzz": "libharfbuzz.so.0",
    "fontconfig": "libfontconfig.so.1",
    "pangoft2-1.0": "libpangoft2-1.0.so.0",
}


def find_library(name, lookup=ctypes.util.find_library):
    soname = SONAMES.get(name) or SONAMES.get(name.rsplit("-", 1)[0])
    if soname:
        try:
            ctypes.CDLL(soname)
            return soname
        except OSError:
            pass
    return lookup(name)


ctypes.util.find_library = find_library
try:
    import weasyprint
    from weasyprint import HTML, default_url_fetcher
except MemoryError:
    os._exit(3)
except ImportError as e:
    sys.stderr.write("not installed (%s)\n" % e)
    sys.exit(1)

OUT_OF_MEMORY = 3
# A part costs about a second on its own (its process, its fonts, its PDF),
# so a part below this weight, some 250 findings, is not worth it.
PART_WEIGHT = 400000
MAX_PARTS = 8


def fetch(url, *args, **kwargs):
    if url.startswith("data:"):
        return default_url_fetcher(url, *args, **kwargs)
    raise ValueError("refusing to fetch " + url)


class PartFailed(Exception):
    """A part's process ended without its result; it said why on stderr."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


def main():
    args = sys.argv[1:]
    plan_only = args[:1] == ["--plan"]
    part_weight = int(args[plan_only]) if len(args) > plan_only else PART_WEIGHT
    html = HTML(string=sys.stdin.buffer.read().decode("utf-8", errors="replace"), url_fetcher=fetch)
    parts = plan_parts(html, part_weight)
    if plan_only:
        print(parts or "whole: " + (why_whole(html) or "too short"))
        return
    pdf = html.write_pdf() if len(parts) < 2 else write_in_parts(html, parts)
    sys.stdout.buffer.write(pdf)


# --- cutting the document ----------------------------------------------------

# The version whose layout the parts reach into.
LAID_OUT_IN_PARTS = "57."


def units(body):
    """The elements between which a part may start, in document order, as
    (element, the element that holds it, its row in a table or None): the
    body's children, and in place of a table the rows of its body."""
    for child in body:
        rows = child.find("tbody") if child.tag == "table" else None
        if rows is None:
            yield child, body, None
        else:
            yield from ((row, rows, i) for i, row in enumerate(rows))


def may_start_part(previous, row):
    """Whether a part may start after the element `previous` with a unit
    at `row`: not right after a heading, which goes with what follows it,
    and in a table only at an odd row, so that striped rows keep their
    stripes."""
    return previous.tag not in ("h1", "h2", "h3", "h4", "h5", "h6") and (row is None or row % 2 == 0)


def plan_parts(html, part_weight):
    """Ranges [lo, hi) of units(body), one per part; none when the document
    is laid out whole."""
    body = html.etree_element.find("body")
    if body is None:
        return []
    found = list(units(body))
    # Laying out a box costs about as much as laying out a hundred characters.
    weights = [len("".join(unit.itertext())) + 100 * sum(1 for _ in unit.iter()) for unit, _, _ in found]
    total = sum(weights)
    count = min(MAX_PARTS, total // part_weight)
    if count < 2 or why_whole(html):
        return []
    parts, start, done = [], 0, 0
    for i in range(1, len(found)):
        done += weights[i - 1]
        due = len(parts) < count - 1 and done >= total * (len(parts) + 1) / count
        if due and may_start_part(found[i - 1][0], found[i][2]):
            parts.append((start, i))
            start = i
    parts.append((start, len(found)))
    return parts


def why_whole(html):
    """Why the document cannot be laid out in parts, or "" when it can."""
    if not weasyprint.__version__.startswith(LAID_OUT_IN_PARTS):
        return "WeasyPrint %s is not %sx" % (weasyprint.__version__, LAID_OUT_IN_PARTS)
    try:
        import pypdf  # noqa: F401
    except ImportError:
        return "pypdf is missing"
    if any(a.get("href") for a in html.etree_element.iter("a")):
        return "the document has links"
    return ""


# --- the parts' processes ----------------------------------------------------


def write_in_parts(html, parts):
    found = list(units(html.etree_element.find("body")))
    workers = []
    try:
        for lo, hi in parts:
            task = lambda up, down, lo=lo, hi=hi: lay_out_part(html, found, lo, hi, up, down)
            workers.append(Worker(task, workers))
        # Each part starts after the pages of those before it, and carries
        # the named strings that they set last.
        laid_out = [worker.receive() for worker in workers]
        first, strings = 0, {}
        for worker, (pages, last_strings) in zip(workers, laid_out):
            worker.send((first, sum(p for p, _ in laid_out), dict(strings)))
            first += pages
            strings.update(last_strings)
        written = [worker.receive() for worker in workers]
        for worker in workers:
            status = worker.wait()
            if status != 0:
                raise PartFailed(status)
    finally:
        for worker in workers:
            worker.kill()
    return join(written)


class Worker:
    """A forked process that runs `task(up, down)` and exits; `up` and
    `down` are its pipes to and from this process."""

    def __init__(self, task, others):
        up_read, up_write = os.pipe()
        down_read, down_write = os.pipe()
        parent = os.getpid()
        self.pid = os.fork()
        if self.pid == 0:
            os.close(up_read)
            os.close(down_write)
            for other in others:  # so that only their own process holds them
                other.up.close()
                other.down.close()
            status = 0
            try:
                die_with(parent)
                task(os.fdopen(up_write, "wb"), os.fdopen(down_read, "rb"))
            except (MemoryError, SystemError):
                status = OUT_OF_MEMORY
            except BaseException as e:
                sys.stderr.write("%s: %s\n" % (type(e).__name__, e))
                sys.stderr.flush()
                status = 1
            os._exit(status)
        os.close(up_write)
        os.close(down_read)
        self.up = os.fdopen(up_read, "rb")
        self.down = os.fdopen(down_write, "wb")

    def send(self, value):
        send(self.down, value)

    def receive(self):
        value = receive(self.up)
        if value is None:
            raise PartFailed(self.wait() or 1)
        return value

    def wait(self):
        """Its exit status, 1 when a signal ended it. Under a limit of the
        address space a crash counts as running out of memory: GLib aborts
        the process when an allocation or a thread start fails, and other C
        libraries crash on the allocation they did not get."""
        import resource, signal

        _, status = os.waitpid(self.pid, 0)
        self.pid = 0
        if not os.WIFSIGNALED(status):
            return os.WEXITSTATUS(status)
        limited = resource.getrlimit(resource.RLIMIT_AS)[0] != resource.RLIM_INFINITY
        crashed = os.WTERMSIG(status) in (signal.SIGABRT, signal.SIGTRAP, signal.SIGSEGV, signal.SIGBUS)
        return OUT_OF_MEMORY if limited and crashed else 1

    def kill(self):
        import signal

        if self.pid:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.pid = 0


def die_with(parent):
    """Ends this process when the one that forked it ends."""
    import ctypes, signal

    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    if os.getppid() != parent:
        os._exit(1)


def send(pipe, value):
    import pickle

    data = pickle.dumps(value, protocol=pickle.HIGHEST_PROTOCOL)
    pipe.write(len(data).to_bytes(8, "big") + data)
    pipe.flush()


def receive(pipe):
    import pickle

    head = pipe.read(8)
    if len(head) < 8:
        return None
    data = pipe.read(int.from_bytes(head, "big"))
    return pickle.loads(data)


# --- one part ------------------------------------------------------------------


def lay_out_part(html, found, lo, hi, up, down):
    """Lays out the units found[lo:hi] as pages that continue the parts
    before; a table keeps its head as long as it keeps a row."""
    for unit, holder, _ in found[:lo] + found[hi:]:
        holder.remove(unit)
    body = html.etree_element.find("body")
    for table in body.findall("table"):
        rows = table.find("tbody")
        if rows is not None and len(rows) == 0:
            body.remove(table)
    continue_page_boxes(html, up, down)
    document = html.render()
    pdf = document.write_pdf()
    send(up, (pdf, [(page.bookmarks, page.height) for page in document.pages]))


def continue_page_boxes(html, up, down):
    """Makes the page boxes of this part those of its pages in the whole.

    The page boxes come last, when every page is laid out: that is when the
    part reports its page count and its last named strings, and learns the
    index of its first page, the page count of the whole and the strings
    that the parts before it set last.
    """
    import copy
    import weasyprint.layout as layout
    from weasyprint.css import PageType
    from weasyprint.layout.page import set_page_type_computed_styles

    make_margin_boxes = layout.make_margin_boxes
    place = {}

    def meet(context):
        strings = {name: pages[max(pages)][-1] for name, pages in context.string_set.items() if pages}
        send(up, (len(context.page_maker) - 1, strings))
        first, total, carried = receive(down)
        place.update(first=first, total=total, carried=carried)

    def margin_boxes(context, page, state):
        if not place:
            meet(context)
        first = place["first"]
        if first:
            page_type = page.page_type
            index = first + context.current_page - 1
            right = (page_type.side == "right") != (first % 2 == 1)
            page.page_type = PageType("right" if right else "left", page_type.blank, False, index, page_type.name)
            set_page_type_computed_styles(page.page_type, html, context.style_for)
        state = copy.deepcopy(state)
        counters = state[1]
        counters["page"] = [value + first for value in counters["page"]]
        counters["pages"] = [place["total"]]
        return make_margin_boxes(context, page, state)

    lookup = layout.LayoutContext.get_string_or_element_for

    def string_or_element(context, store, page, name, keyword):
        found = lookup(context, store, page, name, keyword)
        if found is None and store is context.string_set and not any(p <= context.current_page for p in store[name]):
            return place.get("carried", {}).get(name)
        return found

    layout.make_margin_boxes = margin_boxes
    layout.LayoutContext.get_string_or_element_for = string_or_element


# --- joining the parts ---------------------------------------------------------


def join(written):
    """One PDF of the parts' pages, with the first part's metadata and the
    outline that WeasyPrint makes of all pages' headings."""
    import io
    from pypdf import PdfReader, PdfWriter
    from pypdf.generic import Fit
    from weasyprint.links import make_page_bookmark_tree
    from weasyprint.matrix import Matrix

    writer = PdfWriter()
    readers = [PdfReader(io.BytesIO(pdf)) for pdf, _ in written]
    for reader in readers:
        writer.append(reader, import_outline=False)
    writer.add_metadata(readers[0].metadata)

    class Page:
        def __init__(self, bookmarks):
            self.bookmarks = bookmarks

    # The same scale from CSS pixels to points as WeasyPrint's own writer.
    scale = 0.75
    root, skipped, level = [], [], 0
    last_by_depth = [root]
    pages = [page for _, part_pages in written for page in part_pages]
    for number, (bookmarks, height) in enumerate(pages):
        level = make_page_bookmark_tree(
            Page(bookmarks), skipped, last_by_depth, level, number, Matrix(scale, 0, 0, -scale, 0, height * scale))

    def add(items, parent):
        for label, (number, x, y), children, _ in items:
            add(children, writer.add_outline_item(label, number, parent, fit=Fit.xyz(x, y, 0)))

    add(root, None)
    out = io.BytesIO()
    writer.write(out)
    return out.getvalue()


try:
    main()
except PartFailed as e:
    os._exit(e.status)
except (MemoryError, SystemError):
    os._exit(OUT_OF_MEMORY)
except Exception as e:
    sys.stderr.write("%s: %s\n" % (type(e).__name__, e))
    sys.exit(1)
