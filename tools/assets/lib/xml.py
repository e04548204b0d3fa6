"""A small XML builder for the engine's files: tab indentation, CRLF line ends, a mark.

Elements that carry children or are records always get an end tag; only elements built with
leaf=True are written self-closing, and a value element always carries "Value".
"""

_ESCAPES = {"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"}


def escape(text):
    return "".join(_ESCAPES.get(c, c) for c in str(text))


class Element:
    def __init__(self, tag, attrs=None, leaf=False, text=None):
        self.tag = tag
        self.attrs = list(attrs.items()) if isinstance(attrs, dict) else list(attrs or [])
        self.leaf = leaf
        self.text = text
        self.children = []

    def add(self, tag, attrs=None, leaf=False, text=None):
        child = Element(tag, attrs, leaf, text)
        self.children.append(child)
        return child

    def append(self, element):
        self.children.append(element)
        return element

    def value(self, tag, value, **extra):
        """A value element: an empty element whose "Value" carries the value."""
        attrs = [("Value", value)] + list(extra.items())
        return self.add(tag, attrs, leaf=True)

    def lines(self, depth, out):
        pad = "\t" * depth
        attrs = "".join(' %s="%s"' % (k, escape(v)) for k, v in self.attrs)
        if self.leaf:
            out.append("%s<%s%s/>" % (pad, self.tag, attrs))
        elif self.text is not None:
            out.append("%s<%s%s>%s</%s>" % (pad, self.tag, attrs, escape(self.text), self.tag))
        else:
            out.append("%s<%s%s>" % (pad, self.tag, attrs))
            for child in self.children:
                child.lines(depth + 1, out)
            out.append("%s</%s>" % (pad, self.tag))


def document(root, encoding="utf-8"):
    """The file bytes: a byte-order mark, the declaration and the root, lines ending in CRLF."""
    out = ['<?xml version="1.0" encoding="%s"?>' % ("UTF-16" if encoding == "utf-16" else "UTF-8")]
    root.lines(0, out)
    text = "\r\n".join(out) + "\r\n"
    if encoding == "utf-16":
        return b"\xff\xfe" + text.encode("utf-16-le")
    return b"\xef\xbb\xbf" + text.encode("utf-8")


def fmt_float(v):
    return "%f" % v


def fmt_vec(*values):
    return ";".join("%f" % v for v in values)
