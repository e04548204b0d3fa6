// The XML reader over a generated 10 MB UTF-16 document, beside a plain loop over the same bytes
// (the memory-bandwidth floor). Compare the two MB/s figures: their ratio is what we track.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"

namespace {

// A scene-like document: nested nodes with attributes, text with entities, comments.
const std::string& document() {
  static const std::string bytes = [] {
    std::u16string text = u"<?xml version=\"1.0\"?>\r\n<Scene Name=\"Bench\">\r\n";
    for (int i = 0; text.size() * 2 < 10u * 1024 * 1024; ++i) {
      std::u16string n;
      for (char c : std::to_string(i)) n += static_cast<char16_t>(c);
      text += u"\t<Node Name=\"node" + n + u"\" Pos=\"" + n + u" 12.5\" Visible=\"true\">\r\n";
      text += u"\t\t<!-- node " + n + u" -->\r\n";
      text += u"\t\t<Text Value=\"caf\u00E9 &amp; \u4E2D\u6587\" />\r\n";
      text += u"\t\t<Label>Fish &lt;&gt; chips " + n + u"</Label>\r\n";
      text += u"\t</Node>\r\n";
    }
    text += u"</Scene>\r\n";
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>(c >> 8);
    }
    return out;
  }();
  return bytes;
}

void XmlReader(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    auto* file = new yvo::CMemoryReadableFile(const_cast<char*>(doc.data()),
                                              static_cast<int32_t>(doc.size()), u"b.xml", false);
    auto* reader = new yvo::CXmlStreamReader(file);
    file->release();
    int64_t nodes = 0;
    while (reader->readNext()) nodes += reader->countAttributes() + 1;
    benchmark::DoNotOptimize(nodes);
    reader->release();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(doc.size()));
}
BENCHMARK(XmlReader)->Unit(benchmark::kMillisecond);

// Reference: one pass over the bytes counting the 16-bit "<" units.
void PlainByteLoop(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    int64_t opens = 0;
    for (size_t i = 2; i + 1 < doc.size(); i += 2) opens += doc[i] == '<' && doc[i + 1] == 0;
    benchmark::DoNotOptimize(opens);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(doc.size()));
}
BENCHMARK(PlainByteLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
