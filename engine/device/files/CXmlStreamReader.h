#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/WString.h"

namespace yvo {

// Reads the whole file at construction, detecting the encoding from its byte-order mark, and
// hands out nodes without validating the document. Hard limits keep hostile input cheap:
// nesting depth and attributes per element; going past either ends the read with false.
class CXmlStreamReader : public IXmlStreamReader {
 public:
  static constexpr int32_t kMaxDepth = 256;
  static constexpr int32_t kMaxAttributes = 1024;

  // The file is read whole and not kept; a null, empty or unreadable file gives a reader whose
  // first readNext returns false.
  explicit CXmlStreamReader(IReadableFile* file);
  ~CXmlStreamReader() override;

  bool readNext() override;
  bool isSelfClosing() const override { return selfClosing_; }
  XmlNodeKind nodeKind() const override { return kind_; }
  const WString& tagName() const override { return name_; }
  const WString& textContent() const override { return name_; }

  int32_t countAttributes() const override { return attributeCount_; }
  const WString& attributeNameAt(int32_t index) const override;
  const WString& attributeText(const WString& name) const override;
  const WString& attributeTextAt(int32_t index) const override;
  int32_t attributeIntAt(int32_t index, int32_t defaultValue) const override;
  int32_t attributeInt(const WString& name, int32_t defaultValue) const override;
  float attributeFloatAt(int32_t index, float defaultValue) const override;
  float attributeFloat(const WString& name, float defaultValue) const override;

  Array<WString>& getEntityTable() override;
  void addEntity(const WString& definition) override;

  // The loaded text, up to its first zero unit: what the nodes are read from.
  const char16_t* text() const { return text_; }
  int32_t textLength() const { return length_; }

 private:
  struct Attribute {
    WString name;
    WString value;
  };

  bool loadText(IReadableFile* file);
  void readElement(const char16_t* from);
  void readElementEnd(const char16_t* from);
  void readComment(const char16_t* from);
  void readCData(const char16_t* from);
  bool addAttribute(const char16_t* name, const char16_t* nameEnd, const char16_t* value,
                    const char16_t* valueEnd);
  int32_t findAttribute(const WString& name) const;
  // Ends the read for good, with one log line naming the file.
  void fail(const char16_t* message);
  // Decodes [from, to) into scratch_ and returns it as a terminated text.
  const char16_t* decodeEntities(const char16_t* from, const char16_t* to);
  void assign(WString& target, const char16_t* from, const char16_t* to);

  std::unique_ptr<char16_t[]> buffer_;
  const char16_t* text_ = nullptr;
  int32_t length_ = 0;
  int32_t position_ = 0;

  XmlNodeKind kind_ = XmlNodeKind::None;
  bool selfClosing_ = false;
  WString name_;
  // Entries beyond attributeCount_ are kept so their buffers are reused by the next element.
  std::vector<Attribute> attributes_;
  int32_t attributeCount_ = 0;

  WString fileName_;
  int32_t depth_ = 0;
  bool failed_ = false;
  std::u16string scratch_;
};

}  // namespace yvo
