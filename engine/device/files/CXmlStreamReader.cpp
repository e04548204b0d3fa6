/*
 * Loads a whole file into a UTF-16 text held by the reader, then pulls XML nodes out of it one
 * readNext call at a time, without building a tree. loadText picks the decoding from the
 * byte-order mark and cuts the text at its first zero unit. readNext finds the next '<' and passes
 * the construct to readElement, readElementEnd, readComment or readCData, which set the node kind,
 * name_ and position_. Attribute values and text pass through decodeEntities, which uses one
 * process-wide entity table that addEntity extends. A scratch string shared by assign and
 * decodeEntities carries each piece into its WString.
 */
#include "engine/device/files/CXmlStreamReader.h"

#include <cstring>
#include <new>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NumberText.h"

namespace yvo {

namespace {

// Built on first use and never destroyed: readers released late at exit may still decode.
Array<WString>& entities() {
  // Each entry is the replacement character followed by the entity name with its semicolon, so
  // "<lt;" turns "&lt;" into "<".
  static Array<WString>* table = [] {
    auto* t = new Array<WString>();
    const char16_t* const kEntries[] = {u"&amp;",  u"<lt;",   u">gt;",  u"\"quot;",
                                        u"'apos;", u"\r#xD;", u"\n#xA;"};
    for (const char16_t* entry : kEntries) t->insert(WString(entry), t->size());
    return t;
  }();
  return *table;
}

// Only the four whitespace characters XML allows between markup; other Unicode spaces count as
// content.
bool isSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// Returns to when c does not occur, so callers compare against the end rather than null.
const char16_t* findUnit(const char16_t* from, const char16_t* to, char16_t c) {
  while (from < to && *from != c) ++from;
  return from;
}

// Exchanges the two bytes of a unit, e.g. 0x3C00 becomes 0x003C.
char16_t swapUnit(char16_t c) {
  return static_cast<char16_t>((c >> 8) | (c << 8));
}

// Looks at the first byte in memory of the value 1: it is 1 only on a little-endian host.
bool hostIsLittleEndian() {
  const uint16_t probe = 1;
  uint8_t first;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

}  // namespace

CXmlStreamReader::CXmlStreamReader(IReadableFile* file) {
  entities();
  if (file) fileName_ = file->getFileName();
  // A failed load leaves no buffer and a null text, which readNext checks first.
  if (!loadText(file)) {
    buffer_.reset();
    text_ = nullptr;
    length_ = 0;
  }
}

CXmlStreamReader::~CXmlStreamReader() = default;

bool CXmlStreamReader::loadText(IReadableFile* file) {
  if (!file) return false;
  int32_t size = file->getSize();
  // Four zero bytes follow the data, so the buffer size must stay representable.
  if (size <= 0 || size > INT32_MAX - 8) return false;

  // Allocated in 16-bit units so that UTF-16 text can be used where it lies.
  size_t units = (static_cast<size_t>(size) + 4 + 1) / 2;
  // (size + 5) / 2 units: for a 7-byte file that is 6 units or 12 bytes, so five zero bytes follow
  // the data.
  std::unique_ptr<char16_t[]> raw(new (std::nothrow) char16_t[units]);
  if (!raw) return false;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(raw.get());
  // Zeroing first makes every byte past what the reads return zero.
  std::memset(bytes, 0, units * 2);
  // The size a file reports is only an upper bound: what a read returns is what exists.
  int32_t got = 0;
  // Loops because a read may return fewer bytes than asked; a zero or negative result keeps what
  // was read so far.
  while (got < size) {
    int32_t n = file->read(bytes + got, size - got);
    if (n <= 0) break;
    got += n;
  }
  // From here size is the count of bytes actually read, so a file shorter than it reported decodes
  // only its real bytes.
  if (got <= 0) return false;
  size = got;

  const bool little = hostIsLittleEndian();
  int32_t count = 0;
  // UTF-32 big-endian mark: each 4-byte unit keeps only its low 16 bits, e.g. 00 00 00 41 gives
  // 0x0041, and bytes that do not fill a whole unit are dropped.
  if (size >= 4 && bytes[0] == 0x00 && bytes[1] == 0x00 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
    count = (size - 4) / 4;
    buffer_.reset(new (std::nothrow) char16_t[static_cast<size_t>(count) + 1]);
    if (!buffer_) return false;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* u = bytes + 4 + 4 * i;
      buffer_[i] = static_cast<char16_t>(u[3] | (u[2] << 8));
    }
    text_ = buffer_.get();
  } else if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0x00 &&
             bytes[3] == 0x00) {
    // UTF-32 little-endian is tested before UTF-16 because both marks begin with FF FE.
    count = (size - 4) / 4;
    buffer_.reset(new (std::nothrow) char16_t[static_cast<size_t>(count) + 1]);
    if (!buffer_) return false;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* u = bytes + 4 + 4 * i;
      buffer_[i] = static_cast<char16_t>(u[0] | (u[1] << 8));
    }
    text_ = buffer_.get();
  } else if (size >= 2 &&
             ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
    // UTF-16 with either mark: the text is used in place in the read buffer, one unit past the
    // mark, and an odd trailing byte is left out of count.
    count = (size - 2) / 2;
    // A big-endian file (FE FF) needs swapping on a little-endian host and a little-endian file
    // (FF FE) on a big-endian one; FE FF on a little-endian host gives true == true.
    bool swap = (bytes[0] == 0xFE) == little;
    // The read buffer moves into buffer_, so the text lives as long as the reader.
    buffer_ = std::move(raw);
    char16_t* text = buffer_.get() + 1;
    // Swapping stops at the first zero unit: the text ends there anyway.
    if (swap) {
      for (int32_t i = 0; i < count && text[i] != 0; ++i) text[i] = swapUnit(text[i]);
    }
    text_ = text;
  } else if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    const uint8_t* in = bytes + 3;
    const int32_t n = size - 3;
    // One output unit per ASCII or lead byte (0xC0 and up); continuation bytes 0x80 to 0xBF add
    // none, so C3 A9 counts 1.
    for (int32_t i = 0; i < n; ++i) {
      if (in[i] < 0x80 || in[i] >= 0xC0) ++count;
    }
    buffer_.reset(new (std::nothrow) char16_t[static_cast<size_t>(count) + 1]);
    if (!buffer_) return false;
    // Continuation bytes past the end of the input read as zero bits.
    auto next = [&](int32_t i) -> unsigned { return i < n ? (in[i] & 0x3Fu) : 0u; };
    int32_t out = 0;
    for (int32_t i = 0; i < n; ++i) {
      const unsigned b = in[i];
      if (b < 0x80) {
        buffer_[out++] = static_cast<char16_t>(b);
      } else if (b >= 0xF0) {
        // Four-byte sequences and invalid leads have no 16-bit character.
        buffer_[out++] = u'?';
      } else if (b >= 0xE0) {
        // Three-byte lead: E2 82 AC gives (0x2 << 12) | (0x02 << 6) | 0x2C = 0x20AC.
        buffer_[out++] =
            static_cast<char16_t>(((b & 0x0Fu) << 12) | (next(i + 1) << 6) | next(i + 2));
      } else if (b >= 0xC0) {
        // Two-byte lead: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9; the continuation bytes match no
        // branch when the loop reaches them and write nothing.
        buffer_[out++] = static_cast<char16_t>(((b & 0x1Fu) << 6) | next(i + 1));
      }
    }
    text_ = buffer_.get();
  } else {
    // Without a mark each byte becomes one unit.
    count = size;
    buffer_.reset(new (std::nothrow) char16_t[static_cast<size_t>(count) + 1]);
    if (!buffer_) return false;
    // Widened as signed bytes, like every narrow text in the engine.
    for (int32_t i = 0; i < count; ++i) {
      // A byte of 0xE9 becomes -23 and so 0xFFE9, not U+00E9.
      buffer_[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(bytes[i])));
    }
    text_ = buffer_.get();
  }

  // The text ends at its first zero unit.
  int32_t length = 0;
  while (length < count && text_[length] != 0) ++length;
  length_ = length;
  position_ = 0;
  return true;
}

// failed_ makes every later readNext return false; the log line is the message, ": " and the file
// name.
void CXmlStreamReader::fail(const char16_t* message) {
  failed_ = true;
  WString line(message);
  line.append(u": ");
  line.append(fileName_);
  CLogWriter::getInstance()->log(line, 3);
}

bool CXmlStreamReader::readNext() {
  if (!text_ || failed_ || position_ >= length_) return false;
  const char16_t* const end = text_ + length_;
  const char16_t* from = text_ + position_;
  const char16_t* open = findUnit(from, end, u'<');
  if (open == end) {
    // Trailing text without a tag: the node stays as it was and the next call ends the read.
    position_ = length_;
    return true;
  }

  if (open > from) {
    // Text of fewer than three units that is all whitespace, such as "\r\n" between tags, is
    // skipped; longer whitespace runs come back as Text nodes.
    bool drop = open - from < 3;
    for (const char16_t* c = from; drop && c < open; ++c) drop = isSpace(*c);
    if (!drop) {
      kind_ = XmlNodeKind::Text;
      // The decoded text goes into name_, which textContent also returns.
      name_ = decodeEntities(from, open);
      position_ = static_cast<int32_t>(open - text_);
      return true;
    }
  }

  const char16_t* after = open + 1;
  // "<![" is read as CDATA; any other "<!" goes to readComment, which also takes document type
  // declarations.
  if (after < end && *after == u'!') {
    if (after + 1 < end && after[1] == u'[') {
      readCData(after);
    } else {
      readComment(after);
    }
  } else if (after < end && *after == u'/') {
    readElementEnd(after + 1);
  } else if (after < end && *after == u'?') {
    // Processing instructions and the XML declaration are skipped up to the next '>' and reported
    // as Other.
    kind_ = XmlNodeKind::Other;
    const char16_t* close = findUnit(after, end, u'>');
    position_ = static_cast<int32_t>((close < end ? close + 1 : end) - text_);
  } else {
    readElement(after);
    if (failed_) return false;
    // Only opening tags that are not self-closing deepen the nesting, so the 257th nested open tag
    // fails the read.
    if (kind_ == XmlNodeKind::Element && !selfClosing_ && ++depth_ > kMaxDepth) {
      fail(u"XML document nested deeper than 256 elements");
      return false;
    }
  }
  return true;
}

void CXmlStreamReader::readCData(const char16_t* bang) {
  const char16_t* const end = text_ + length_;
  kind_ = XmlNodeKind::CData;
  // Skips the opener "![CDATA[" without checking its letters.
  const char16_t* content = end - bang > 8 ? bang + 8 : end;
  // Searches for "]]>" while three units remain; the content runs up to it and reading resumes
  // after it.
  for (const char16_t* c = content; end - c >= 3; ++c) {
    if (c[0] == u']' && c[1] == u']' && c[2] == u'>') {
      assign(name_, content, c);
      position_ = static_cast<int32_t>(c + 3 - text_);
      return;
    }
  }
  // CDATA without "]]>" comes back empty and ends the text.
  name_ = u"";
  position_ = length_;
}

void CXmlStreamReader::readComment(const char16_t* bang) {
  const char16_t* const end = text_ + length_;
  kind_ = XmlNodeKind::Comment;
  // Brackets are counted so that a document type with an internal subset is consumed whole.
  int32_t open = 1;
  // The opening '<' is the one already counted: in "<!DOCTYPE a [<!ENTITY x 'y'>]>" the inner '<'
  // raises open to 2, its '>' lowers it to 1 and the last '>' to 0.
  const char16_t* c = bang + 1;
  for (; c < end; ++c) {
    if (*c == u'<') {
      ++open;
    } else if (*c == u'>' && --open == 0) {
      break;
    }
  }
  // A construct with no closing '>' runs to the end of the text.
  const char16_t* stop = c < end ? c + 1 : end;
  // Drops the "--" after "<!" and the "-->"; a construct too short for both reads as empty.
  if (stop - bang > 6) {
    // For "<!--a-->" stop - bang is 7 and the content from bang + 3 to stop - 3 is "a".
    assign(name_, bang + 3, stop - 3);
  } else {
    name_ = u"";
  }
  position_ = static_cast<int32_t>(stop - text_);
}

void CXmlStreamReader::readElementEnd(const char16_t* from) {
  const char16_t* const end = text_ + length_;
  kind_ = XmlNodeKind::ElementEnd;
  selfClosing_ = false;
  attributeCount_ = 0;
  const char16_t* close = findUnit(from, end, u'>');
  assign(name_, from, close);
  // A closing tag without '>' takes the rest of the text as its name.
  position_ = static_cast<int32_t>((close < end ? close + 1 : end) - text_);
  // Never below zero, so an extra closing tag leaves the depth at zero.
  if (depth_ > 0) --depth_;
}

void CXmlStreamReader::readElement(const char16_t* from) {
  const char16_t* const end = text_ + length_;
  kind_ = XmlNodeKind::Element;
  selfClosing_ = false;
  attributeCount_ = 0;

  // The name runs to whitespace or '>', so "<a/>" gives "a/" here and the slash is removed after
  // the attributes.
  const char16_t* nameEnd = from;
  while (nameEnd < end && !isSpace(*nameEnd) && *nameEnd != u'>') ++nameEnd;

  const char16_t* c = nameEnd;
  bool complete = false;
  while (c < end) {
    if (isSpace(*c)) {
      ++c;
    } else if (*c == u'/') {
      selfClosing_ = true;
      const char16_t* close = findUnit(c, end, u'>');
      c = close < end ? close + 1 : end;
      complete = true;
      break;
    } else if (*c == u'>') {
      ++c;
      complete = true;
      break;
    } else {
      // The name runs to whitespace or '='; the scan then skips to the first quote of either kind,
      // ignoring what lies between, and the value ends at the same quote character: b = 'x' gives
      // name "b" and value "x".
      const char16_t* attrName = c;
      while (c < end && !isSpace(*c) && *c != u'=') ++c;
      // An attribute cut off by the end of the text leaves the tag incomplete.
      if (c >= end) break;
      const char16_t* attrNameEnd = c;
      const char16_t* quote = c + 1;
      while (quote < end && *quote != u'"' && *quote != u'\'') ++quote;
      if (quote >= end) break;
      const char16_t* valueEnd = findUnit(quote + 1, end, *quote);
      if (valueEnd >= end) break;
      // addAttribute has already failed the reader, which readNext checks after this returns.
      if (!addAttribute(attrName, attrNameEnd, quote + 1, valueEnd)) return;
      c = valueEnd + 1;
    }
  }

  if (!complete) {
    // A tag cut off by the end of the text names nothing.
    name_ = u"";
    position_ = length_;
    return;
  }
  // A slash stuck to the name, as in "<a/>".
  if (nameEnd > from && nameEnd[-1] == u'/') {
    --nameEnd;
    selfClosing_ = true;
  }
  assign(name_, from, nameEnd);
  position_ = static_cast<int32_t>(c - text_);
}

bool CXmlStreamReader::addAttribute(const char16_t* name, const char16_t* nameEnd,
                                    const char16_t* value, const char16_t* valueEnd) {
  // 1024 attributes fit; the 1025th fails the whole read.
  if (attributeCount_ >= kMaxAttributes) {
    fail(u"XML element with more than 1024 attributes");
    return false;
  }
  // The vector only grows; slots past attributeCount_ keep their old strings for reuse.
  if (static_cast<size_t>(attributeCount_) == attributes_.size()) attributes_.emplace_back();
  Attribute& a = attributes_[static_cast<size_t>(attributeCount_)];
  assign(a.name, name, nameEnd);
  a.value = decodeEntities(value, valueEnd);
  ++attributeCount_;
  return true;
}

// Goes through scratch_, so it spoils any pointer decodeEntities returned earlier.
void CXmlStreamReader::assign(WString& target, const char16_t* from, const char16_t* to) {
  scratch_.assign(from, to);
  target = scratch_.c_str();
}

// The result points into scratch_ and holds only until the next assign or decodeEntities.
const char16_t* CXmlStreamReader::decodeEntities(const char16_t* from, const char16_t* to) {
  scratch_.clear();
  const Array<WString>& table = entities();
  const char16_t* done = from;
  const char16_t* c = findUnit(from, to, u'&');
  // An ampersand among the last two characters is left as it is.
  while (c < to && to - c > 2) {
    const char16_t* next = c + 1;
    // Entries are tried in table order and the first name that follows the ampersand wins, so
    // added entities cannot override the built-in ones; "a&lt;b" matches "<lt;" and gives "a<b".
    for (uint32_t i = 0; i < table.size(); ++i) {
      // An entry without a name would match every ampersand.
      if (table[i].size() < 2) continue;
      const char16_t* entry = table[i].c_str();
      const char16_t* name = entry + 1;
      const size_t n = table[i].size() - 1;
      if (static_cast<size_t>(to - (c + 1)) >= n &&
          std::char_traits<char16_t>::compare(c + 1, name, n) == 0) {
        scratch_.append(done, c);
        scratch_.push_back(entry[0]);
        done = next = c + 1 + n;
        break;
      }
    }
    // An ampersand that matches no entry is kept, and the search resumes just after it.
    c = findUnit(next, to, u'&');
  }
  scratch_.append(done, to);
  return scratch_.c_str();
}

int32_t CXmlStreamReader::findAttribute(const WString& name) const {
  // An empty name never matches, and with duplicate names the first one wins.
  if (name.empty()) return -1;
  for (int32_t i = 0; i < attributeCount_; ++i) {
    if (attributes_[static_cast<size_t>(i)].name == name) return i;
  }
  return -1;
}

const WString& CXmlStreamReader::attributeNameAt(int32_t index) const {
  if (index < 0 || index >= attributeCount_) return WString::emptyString();
  return attributes_[static_cast<size_t>(index)].name;
}

const WString& CXmlStreamReader::attributeTextAt(int32_t index) const {
  if (index < 0 || index >= attributeCount_) return WString::emptyString();
  return attributes_[static_cast<size_t>(index)].value;
}

const WString& CXmlStreamReader::attributeText(const WString& name) const {
  return attributeTextAt(findAttribute(name));
}

float CXmlStreamReader::attributeFloatAt(int32_t index, float defaultValue) const {
  // Only an out-of-range index, such as -1 for a missing name, gives defaultValue; a present
  // attribute yields whatever parseFloat leaves in value, which starts at 0.
  if (index < 0 || index >= attributeCount_) return defaultValue;
  float value = 0.0f;
  parseFloat(attributes_[static_cast<size_t>(index)].value.c_str(), &value);
  return value;
}

float CXmlStreamReader::attributeFloat(const WString& name, float defaultValue) const {
  return attributeFloatAt(findAttribute(name), defaultValue);
}

int32_t CXmlStreamReader::attributeIntAt(int32_t index, int32_t defaultValue) const {
  // The value is read as a float and then converted, so integer text is held to float precision.
  return saturateToInt(attributeFloatAt(index, static_cast<float>(defaultValue)));
}

int32_t CXmlStreamReader::attributeInt(const WString& name, int32_t defaultValue) const {
  return saturateToInt(attributeFloat(name, static_cast<float>(defaultValue)));
}

Array<WString>& CXmlStreamReader::getEntityTable() {
  return entities();
}

// Appended after the existing entries, in the same replacement-then-name form, e.g. "©copy;";
// every reader shares the table.
void CXmlStreamReader::addEntity(const WString& definition) {
  Array<WString>& table = entities();
  table.insert(definition, table.size());
}

}  // namespace yvo
