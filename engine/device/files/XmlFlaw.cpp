/*
 * Checks whether a whole 16-bit text is well-formed, cutting it into tags with the same rules
 * CXmlStreamReader uses, and reports the first flaw with its offset, line and column. findXmlFlaw
 * clamps the input and runs one FlawWalk. The walk keeps a stack of open element names, so each
 * end tag can be matched against the innermost open element. Each step either moves past one
 * construct or records a flaw kind and stops. Flaws that only show at the end of the text (open
 * elements left over, or no element at all) are reported at the end.
 */
#include "engine/device/files/XmlFlaw.h"

#include <string>
#include <vector>

#include "engine/device/files/CXmlStreamReader.h"

namespace yvo {

namespace {

bool isBlank(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

const char16_t* scanTo(const char16_t* from, const char16_t* to, char16_t c) {
  while (from < to && *from != c) ++from;
  return from;
}

bool holdsLessThan(const char16_t* from, const char16_t* to) {
  return scanTo(from, to, u'<') < to;
}

// A name as a span of the text itself; equality compares length first, then the units.
struct OpenName {
  const char16_t* begin;
  const char16_t* end;

  bool operator==(const OpenName& other) const {
    return end - begin == other.end - other.begin &&
           std::char_traits<char16_t>::compare(begin, other.begin,
                                               static_cast<size_t>(end - begin)) == 0;
  }
};

// Walks the text node by node with the reader's rules; each step either moves past one
// construct or stops at a flaw.
class FlawWalk {
 public:
  // A null text gives an empty span, so run() reports NoElement at offset 0.
  FlawWalk(const char16_t* text, int32_t length) : text_(text), end_(text ? text + length : text) {}

  XmlFlaw run() {
    const char16_t* at = text_;
    while (at < end_) {
      const char16_t* open = scanTo(at, end_, u'<');
      if (open == end_) break;
      const char16_t* after = open + 1;
      // "<!" followed by "[" is taken as CDATA. Any other "<!", including comments and
      // declarations, goes through skipComment.
      if (after < end_ && *after == u'!') {
        at = after + 1 < end_ && after[1] == u'[' ? skipCData(after) : skipComment(after);
      } else if (after < end_ && *after == u'/') {
        at = readEnd(open);
      } else if (after < end_ && *after == u'?') {
        // A processing instruction ends at its first ">". When there is none, the rest of the text
        // is skipped.
        const char16_t* close = scanTo(after, end_, u'>');
        at = close < end_ ? close + 1 : end_;
      } else {
        at = readStart(open);
      }
      // Once a flaw is set, the helpers return the "<" of the faulty tag, so the offset points
      // there.
      if (kind_ != XmlFlawKind::None) return flawAt(at);
    }
    // Both of these flaws are reported at the end of the text.
    if (!open_.empty()) {
      kind_ = XmlFlawKind::EndsWithOpenElements;
    } else if (!rootSeen_) {
      kind_ = XmlFlawKind::NoElement;
    }
    return flawAt(end_);
  }

 private:
  const char16_t* skipCData(const char16_t* bang) const {
    // bang + 8 is the first unit after "![CDATA[". When no more than 8 units remain, the walk ends
    // at the text's end.
    const char16_t* c = end_ - bang > 8 ? bang + 8 : end_;
    // At least three units must remain to hold "]]>".
    for (; end_ - c >= 3; ++c) {
      if (c[0] == u']' && c[1] == u']' && c[2] == u'>') return c + 3;
    }
    return end_;
  }

  // Brackets are counted as the reader counts them: a "<" inside a comment needs a ">".
  const char16_t* skipComment(const char16_t* bang) const {
    // Depth starts at 1 for the comment's own "<". For example, in "<!-- a<b> -->" the "<" raises
    // the depth to 2, the ">" after "b" lowers it to 1, and only the final ">" closes the comment.
    int32_t depth = 1;
    for (const char16_t* c = bang + 1; c < end_; ++c) {
      if (*c == u'<') {
        ++depth;
      } else if (*c == u'>' && --depth == 0) {
        return c + 1;
      }
    }
    return end_;
  }

  // Returns where the walk goes on, or the tag's "<" once a flaw is set.
  const char16_t* readEnd(const char16_t* open) {
    const char16_t* close = scanTo(open + 2, end_, u'>');
    if (close == end_) return fail(XmlFlawKind::EndsInsideTag, open);
    // The name runs from after "</" up to the ">", with nothing trimmed. An end tag with no open
    // element also fails here.
    if (open_.empty() || !(open_.back() == OpenName{open + 2, close})) {
      return fail(XmlFlawKind::EndTagMismatch, open);
    }
    open_.pop_back();
    return close + 1;
  }

  const char16_t* readStart(const char16_t* open) {
    const char16_t* name = open + 1;
    const char16_t* nameEnd = name;
    while (nameEnd < end_ && !isBlank(*nameEnd) && *nameEnd != u'>') ++nameEnd;
    if (holdsLessThan(name, nameEnd)) return fail(XmlFlawKind::LessThanInTag, open);
    bool selfClosing = false;
    int32_t attributes = 0;
    const char16_t* c = nameEnd;
    for (;;) {
      // A blank moves on one unit. A "/" ends the tag as self-closing. Anything else starts an
      // attribute, which must be followed by a quoted value.
      if (c == end_) return fail(XmlFlawKind::EndsInsideTag, open);
      if (isBlank(*c)) {
        ++c;
      } else if (*c == u'/') {
        // The reader skips whatever lies between the "/" and the next ">".
        const char16_t* close = scanTo(c, end_, u'>');
        if (holdsLessThan(c, close)) return fail(XmlFlawKind::LessThanInTag, open);
        if (close == end_) return fail(XmlFlawKind::EndsInsideTag, open);
        selfClosing = true;
        c = close + 1;
        break;
      } else if (*c == u'>') {
        ++c;
        break;
      } else {
        const char16_t* attributeName = c;
        while (c < end_ && !isBlank(*c) && *c != u'=') ++c;
        if (holdsLessThan(attributeName, c)) return fail(XmlFlawKind::LessThanInTag, open);
        if (c == end_) return fail(XmlFlawKind::EndsInsideTag, open);
        // The value's quote is searched for from the unit after the name's end, which skips the
        // "=" or a blank. The first quote of either kind found sets which quote ends the value.
        const char16_t* quote = c + 1;
        while (quote < end_ && *quote != u'"' && *quote != u'\'') ++quote;
        if (holdsLessThan(c, quote)) return fail(XmlFlawKind::LessThanInTag, open);
        if (quote == end_) return fail(XmlFlawKind::EndsInsideTag, open);
        const char16_t* valueEnd = scanTo(quote + 1, end_, *quote);
        if (holdsLessThan(quote + 1, valueEnd)) return fail(XmlFlawKind::LessThanInValue, open);
        if (valueEnd == end_) return fail(XmlFlawKind::EndsInsideTag, open);
        // The count is checked as each attribute is read, so the tag fails on the first attribute
        // past the limit.
        if (++attributes > CXmlStreamReader::kMaxAttributes) {
          return fail(XmlFlawKind::TooManyAttributes, open);
        }
        c = valueEnd + 1;
      }
    }
    // For example, "<br/>" reads the name "br/"; this trims it to "br" and marks the element
    // self-closing, so it is never pushed.
    if (nameEnd > name && nameEnd[-1] == u'/') {
      --nameEnd;
      selfClosing = true;
    }
    // Even a self-closing element counts as the root, so "<a/>" alone is not NoElement.
    rootSeen_ = true;
    if (!selfClosing) {
      // The push fails once kMaxDepth elements are already open.
      if (open_.size() >= static_cast<size_t>(CXmlStreamReader::kMaxDepth)) {
        return fail(XmlFlawKind::TooDeep, open);
      }
      open_.push_back(OpenName{name, nameEnd});
    }
    return c;
  }

  const char16_t* fail(XmlFlawKind kind, const char16_t* at) {
    kind_ = kind;
    return at;
  }

  XmlFlaw flawAt(const char16_t* at) const {
    XmlFlaw flaw;
    flaw.kind = kind_;
    if (kind_ == XmlFlawKind::None) return flaw;
    flaw.offset = static_cast<int32_t>(at - text_);
    for (const char16_t* c = text_; c < at; ++c) {
      if (*c == u'\n') {
        ++flaw.line;
        flaw.column = 1;
      } else {
        ++flaw.column;
      }
    }
    return flaw;
  }

  const char16_t* text_;
  const char16_t* end_;
  std::vector<OpenName> open_;
  bool rootSeen_ = false;
  XmlFlawKind kind_ = XmlFlawKind::None;
};

}  // namespace

const char* XmlFlaw::describe() const {
  switch (kind) {
    case XmlFlawKind::None:
      return "no flaw";
    case XmlFlawKind::LessThanInTag:
      return "a '<' inside a start tag";
    case XmlFlawKind::LessThanInValue:
      return "a '<' inside an attribute value";
    case XmlFlawKind::EndTagMismatch:
      return "an end tag that does not close the open element";
    case XmlFlawKind::EndsInsideTag:
      return "the text ends inside a tag";
    case XmlFlawKind::EndsWithOpenElements:
      return "the text ends inside an element";
    case XmlFlawKind::NoElement:
      return "the text holds no element";
    case XmlFlawKind::TooDeep:
      return "elements nested deeper than 256";
    case XmlFlawKind::TooManyAttributes:
      return "more than 1024 attributes on one element";
  }
  // Reached only for a kind value outside the enumerators.
  return "no flaw";
}

XmlFlaw findXmlFlaw(const char16_t* text, int32_t length) {
  // A null text or a length of zero or below is walked as empty text.
  return FlawWalk(text, text && length > 0 ? length : 0).run();
}

}  // namespace yvo
