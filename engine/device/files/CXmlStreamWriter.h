/*
 * Declares an XML writer over an IWritableFile that encodes UTF-16 little-endian and writes once
 * per public call. Tags are indented by the number of open tags. The byte-order mark leads the
 * file only if emitPrologue is the first call.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/files/IWritableFile.h"
#include "engine/device/files/IXmlStreamWriter.h"

namespace yvo {

class CXmlStreamWriter : public IXmlStreamWriter {
 public:
  // Holds a reference on the file; a null file gives a writer that writes nothing.
  explicit CXmlStreamWriter(IWritableFile* file);
  ~CXmlStreamWriter() override;

  void emitPrologue() override;
  void openTag(const char16_t* name, bool empty, const Array<WString>& names,
               const Array<WString>& values) override;
  void openTagWithPairs(const char16_t* name, bool empty, const char16_t* name1 = nullptr,
                        const char16_t* value1 = nullptr, const char16_t* name2 = nullptr,
                        const char16_t* value2 = nullptr, const char16_t* name3 = nullptr,
                        const char16_t* value3 = nullptr, const char16_t* name4 = nullptr,
                        const char16_t* value4 = nullptr, const char16_t* name5 = nullptr,
                        const char16_t* value5 = nullptr) override;
  void emitComment(const char16_t* text) override;
  void closeTag(const char16_t* name) override;
  void emitEscapedText(const char16_t* text) override;
  void emitNewline() override;

 private:
  void put(char16_t c);
  void put(const char16_t* text);
  void putEscaped(const char16_t* text);
  void putAttribute(const char16_t* name, const char16_t* value);
  void beginTag(const char16_t* name);
  void endTag(bool empty);
  void flush();

  IWritableFile* file_;
  // Number of tabs placed before each tag; a non-empty opening tag raises it, and closeTag lowers
  // it but never below zero.
  int32_t depth_ = 0;
  // Set by emitEscapedText and cleared by the prologue and every tag; it makes closeTag skip
  // indentation.
  bool textWritten_ = false;
  // Bytes of the call being written, handed to the file in one write.
  std::vector<uint8_t> pending_;
};

}  // namespace yvo
