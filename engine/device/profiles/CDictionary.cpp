/*
 * Holds texts by narrow key, loads them from XML, and substitutes them into other texts. load
 * walks the whole document and hands each "Dictionary" or "texts" element to a reader loop. That
 * loop consumes nodes up to the element's end and writes through findOrInsert. expandText and
 * formatText both copy the text in spans: copyFrom marks the start of the part not yet copied, and
 * each substitution appends that part followed by the replacement. Missing keys come back from
 * getText as "%key%".
 */
#include "engine/device/profiles/CDictionary.h"

#include "engine/device/files/IXmlStreamReader.h"

namespace yvo {

namespace {

const char16_t kPercent = u'%';

// Key texts come from wide text; each unit keeps its low byte.
String narrowKey(const WString& text) {
  return String(text.c_str());
}

// The positions are unit indexes with from no greater than to. The span is [from, to).
WString part(const WString& text, uint32_t from, uint32_t to) {
  return text.subString(static_cast<int32_t>(from), static_cast<int32_t>(to - from));
}

}  // namespace

CDictionary::~CDictionary() = default;

WString& CDictionary::findOrInsert(const String& key) {
  return entries_.findOrInsert(key, WString()).node->value;
}

void CDictionary::clear() {
  entries_.clear();
}

WString CDictionary::getText(const String& key) {
  auto found = entries_.find(key);
  if (!found.atEnd()) return found->value;
  WString missing(u"%");
  missing.append(WString(key.c_str()));
  missing.appendChar(kPercent);
  return missing;
}

WString CDictionary::expandText(const WString& text) {
  const uint32_t length = text.size();
  // With fewer than two units no "%" pair can start.
  if (length < 2) return text;
  const char16_t* units = text.c_str();
  WString result;
  uint32_t copyFrom = 0;
  uint32_t i = 0;
  // The last unit is never examined as an opener. So "50%" keeps its trailing "%" through the
  // final append.
  while (i + 1 < length) {
    if (units[i] != kPercent) {
      ++i;
      continue;
    }
    if (units[i + 1] == kPercent) {
      // Copy up to and including the first "%" of the pair; skip the second.
      result.append(part(text, copyFrom, i + 1));
      i += 2;
      copyFrom = i;
      continue;
    }
    result.append(part(text, copyFrom, i));
    uint32_t close = i + 1;
    while (close < length && units[close] != kPercent) ++close;
    // No closing "%": only the text before the opener is kept.
    if (close >= length) return result;
    // For "a%k%b": "a" is copied, the key "k" spans units 2 to 3, its text is appended, and
    // copying resumes at "b".
    result.append(getText(narrowKey(part(text, i + 1, close))));
    i = close + 1;
    copyFrom = i;
  }
  result.append(part(text, copyFrom, length));
  return result;
}

WString CDictionary::formatText(const String& key, const WString& arg1, const WString& arg2,
                                const WString& arg3, const WString& arg4) {
  const WString text = getText(key);
  const uint32_t length = text.size();
  if (length < 2) return text;
  const WString* const args[4] = {&arg1, &arg2, &arg3, &arg4};
  const char16_t* units = text.c_str();
  WString result;
  uint32_t copyFrom = 0;
  int used = 0;
  // After four replacements the loop stops. Any later "#p" is copied unchanged by the final
  // append.
  for (uint32_t i = 0; i + 1 < length && used < 4;) {
    // For "Hi #p and #P" with A and B as arguments, the result is "Hi A and B".
    if (units[i] == u'#' && (units[i + 1] == u'p' || units[i + 1] == u'P')) {
      result.append(part(text, copyFrom, i));
      result.append(*args[used++]);
      i += 2;
      copyFrom = i;
    } else {
      ++i;
    }
  }
  result.append(part(text, copyFrom, length));
  return result;
}

bool CDictionary::load(IXmlStreamReader* reader) {
  if (!reader) return false;
  while (reader->readNext()) {
    if (reader->nodeKind() != XmlNodeKind::Element) continue;
    if (reader->tagName() == u"Dictionary") {
      // A self-closing element has no end node. The inner loop would then read on through the rest
      // of the document.
      if (!reader->isSelfClosing()) readDictionaryElement(*reader);
    } else if (reader->tagName() == u"texts") {
      if (!reader->isSelfClosing()) readTextsElement(*reader);
    }
  }
  return true;
}

void CDictionary::readDictionaryElement(IXmlStreamReader& reader) {
  String key;
  bool open = false;
  while (reader.readNext()) {
    const XmlNodeKind kind = reader.nodeKind();
    if (kind == XmlNodeKind::Element && reader.tagName() == u"s") {
      const WString& name = reader.attributeText(u"n");
      // An "s" without a name is ignored. The key and open state of the entry before it stay as
      // they were.
      if (name.empty()) continue;
      key = narrowKey(name);
      if (reader.isSelfClosing()) {
        // No text and no element end follow: the entry is complete now, so the layout
        // white space after it cannot become its text.
        findOrInsert(key) = WString();
        open = false;
      } else {
        open = true;
      }
    } else if (kind == XmlNodeKind::Text && open) {
      // Only the first text node after the start tag is kept. open is cleared so a later text node
      // cannot overwrite it.
      findOrInsert(key) = reader.textContent();
      open = false;
    } else if (kind == XmlNodeKind::ElementEnd) {
      if (reader.tagName() == u"Dictionary") return;
      // For "<s n="k"></s>" no text node comes, so the end tag stores an empty text.
      if (open && reader.tagName() == u"s") {
        findOrInsert(key) = WString();
        open = false;
      }
    }
  }
}

void CDictionary::readTextsElement(IXmlStreamReader& reader) {
  while (reader.readNext()) {
    const XmlNodeKind kind = reader.nodeKind();
    if (kind == XmlNodeKind::Element && reader.tagName() == u"phrase") {
      const WString& tag = reader.attributeText(u"tag");
      // Each "phrase" element, self-closing or not, stores its "text" attribute under its "tag"
      // attribute.
      findOrInsert(narrowKey(tag)) = reader.attributeText(u"text");
    } else if (kind == XmlNodeKind::ElementEnd && reader.tagName() == u"texts") {
      return;
    }
  }
}

}  // namespace yvo
