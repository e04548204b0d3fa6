/*
 * Writes XML as UTF-16 little-endian text straight to a file. Each public method builds its bytes
 * in pending_ and hands them to the file in one write. depth_ counts open tags for tab
 * indentation, and textWritten_ records that text came just before a closing tag. No line breaks
 * are added automatically; callers add them with emitNewline.
 */
#include "engine/device/files/CXmlStreamWriter.h"

namespace yvo {

CXmlStreamWriter::CXmlStreamWriter(IWritableFile* file) : file_(file) {
  if (file_) file_->addRef();
}

CXmlStreamWriter::~CXmlStreamWriter() {
  if (file_) file_->release();
}

void CXmlStreamWriter::put(char16_t c) {
  // Low byte first on any host: '<' (0x003C) gives 3C 00.
  pending_.push_back(static_cast<uint8_t>(c & 0xFF));
  pending_.push_back(static_cast<uint8_t>(c >> 8));
}

void CXmlStreamWriter::put(const char16_t* text) {
  while (*text) put(*text++);
}

void CXmlStreamWriter::putEscaped(const char16_t* text) {
  for (; *text; ++text) {
    // Escapes to the same seven entities the reader decodes, so written text reads back unchanged.
    switch (*text) {
      case u'&':
        put(u"&amp;");
        break;
      case u'<':
        put(u"&lt;");
        break;
      case u'>':
        put(u"&gt;");
        break;
      case u'"':
        put(u"&quot;");
        break;
      case u'\'':
        put(u"&apos;");
        break;
      case u'\r':
        put(u"&#xD;");
        break;
      case u'\n':
        put(u"&#xA;");
        break;
      default:
        put(*text);
        break;
    }
  }
}

void CXmlStreamWriter::flush() {
  if (!pending_.empty()) {
    // Reached only through public methods that have already checked file_ for null.
    file_->write(pending_.data(), static_cast<int32_t>(pending_.size()));
    pending_.clear();
  }
}

void CXmlStreamWriter::emitPrologue() {
  if (!file_) return;
  // FEFF written low byte first gives FF FE, the mark the reader takes as little-endian UTF-16.
  put(u'\xFEFF');
  put(u"<?xml version=\"1.0\"?>\r\n");
  flush();
  textWritten_ = false;
}

void CXmlStreamWriter::beginTag(const char16_t* name) {
  for (int32_t i = 0; i < depth_; ++i) put(u'\t');
  put(u'<');
  put(name);
}

void CXmlStreamWriter::putAttribute(const char16_t* name, const char16_t* value) {
  if (!name || !value) return;
  put(u' ');
  put(name);
  put(u"=\"");
  putEscaped(value);
  put(u'"');
}

void CXmlStreamWriter::endTag(bool empty) {
  if (empty) {
    put(u" />");
  } else {
    put(u'>');
    ++depth_;
  }
  flush();
  textWritten_ = false;
}

void CXmlStreamWriter::openTag(const char16_t* name, bool empty, const Array<WString>& names,
                               const Array<WString>& values) {
  if (!file_ || !name) return;
  beginTag(name);
  // Names or values beyond the shorter array are dropped.
  uint32_t count = names.size() < values.size() ? names.size() : values.size();
  for (uint32_t i = 0; i < count; ++i) putAttribute(names[i].c_str(), values[i].c_str());
  endTag(empty);
}

void CXmlStreamWriter::openTagWithPairs(const char16_t* name, bool empty, const char16_t* name1,
                                        const char16_t* value1, const char16_t* name2,
                                        const char16_t* value2, const char16_t* name3,
                                        const char16_t* value3, const char16_t* name4,
                                        const char16_t* value4, const char16_t* name5,
                                        const char16_t* value5) {
  if (!file_ || !name) return;
  beginTag(name);
  // A null name or value skips that pair.
  putAttribute(name1, value1);
  putAttribute(name2, value2);
  putAttribute(name3, value3);
  putAttribute(name4, value4);
  putAttribute(name5, value5);
  endTag(empty);
}

void CXmlStreamWriter::emitComment(const char16_t* text) {
  if (!file_ || !text) return;
  put(u"<!--");
  putEscaped(text);
  put(u"-->");
  flush();
}

void CXmlStreamWriter::closeTag(const char16_t* name) {
  if (!file_ || !name) return;
  // Never below zero, so a stray close cannot swallow the indentation of later tags.
  if (depth_ > 0) --depth_;
  // After text, as in "<a>x</a>", no tabs go before the closing tag; a closing tag back at depth
  // zero gets none either.
  if (depth_ > 0 && !textWritten_) {
    for (int32_t i = 0; i < depth_; ++i) put(u'\t');
  }
  put(u"</");
  put(name);
  put(u'>');
  flush();
  textWritten_ = false;
}

void CXmlStreamWriter::emitEscapedText(const char16_t* text) {
  if (!file_ || !text) return;
  putEscaped(text);
  flush();
  textWritten_ = true;
}

void CXmlStreamWriter::emitNewline() {
  if (!file_) return;
  put(u"\r\n");
  flush();
}

}  // namespace yvo
