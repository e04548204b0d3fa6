// Packs an image (PNG, JPEG, "zimg" or "jpga", found by extension or content) into a "zimg" or
// "jpga" file for the game's assets.
//
//   imgpack zimg INPUT OUTPUT [--color raw|png|jpeg] [--alpha none|raw|png|jpeg]
//                             [--format A1R5G5B5|A4R4G4B4|R5G6B5|R8G8B8|A8R8G8B8]
//                             [--quality 1-100] [--marker]
//   imgpack jpga INPUT OUTPUT [--quality 1-100]
//
// Defaults: PNG colour, no alpha part, A8R8G8B8, quality 90. Exits 0 on success, 1 on an error
// in the arguments, 2 when the input cannot be read and 3 when the output cannot be written.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/device/files/CDiskReadableFile.h"
#include "engine/device/files/CDiskWritableFile.h"
#include "engine/device/content/CImageLoadersRegistry.h"
#include "engine/video/CJpgaImageWriter.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/CZimgImageWriter.h"

namespace {

using namespace yvo;

// Filled by parseArguments. Once it returns 0, kind is "zimg" or "jpga". Colour, alpha, format and
// marker change only for zimg, so for jpga they keep their defaults and main does not use them.
struct Options {
  std::string kind;
  std::string input;
  std::string output;
  ZimgEncoding color = kZimgPng;
  ZimgEncoding alpha = kZimgNone;
  ColorFormat format = A8R8G8B8;
  int32_t quality = 90;
  bool marker = false;
};

// Always returns 1, so argument errors can return usage(...) as the exit status.
int usage(const char* problem) {
  std::fprintf(stderr,
               "imgpack: %s\n"
               "usage: imgpack zimg INPUT OUTPUT [--color raw|png|jpeg] "
               "[--alpha none|raw|png|jpeg]\n"
               "                    [--format A1R5G5B5|A4R4G4B4|R5G6B5|R8G8B8|A8R8G8B8] "
               "[--quality 1-100] [--marker]\n"
               "       imgpack jpga INPUT OUTPUT [--quality 1-100]\n",
               problem);
  return 1;
}

// "none" is accepted only with allowNone, so --alpha can drop the alpha part while --color cannot
// drop the colour. On false, out keeps its value.
bool parseEncoding(const std::string& text, bool allowNone, ZimgEncoding& out) {
  if (text == "raw")
    out = kZimgRaw;
  else if (text == "png")
    out = kZimgPng;
  else if (text == "jpeg")
    out = kZimgJpeg;
  else if (allowNone && text == "none")
    out = kZimgNone;
  else
    return false;
  return true;
}

// Exact, case-sensitive match, so "a8r8g8b8" is refused; out is untouched on failure.
bool parseFormat(const std::string& text, ColorFormat& out) {
  const struct {
    const char* name;
    ColorFormat format;
  } names[] = {{"A1R5G5B5", A1R5G5B5},
               {"A4R4G4B4", A4R4G4B4},
               {"R5G6B5", R5G6B5},
               {"R8G8B8", R8G8B8},
               {"A8R8G8B8", A8R8G8B8}};
  for (const auto& n : names) {
    if (text == n.name) {
      out = n.format;
      return true;
    }
  }
  return false;
}

// Returns 0 when the options were read, else the exit status.
int parseArguments(int argc, char** argv, Options& options) {
  // Program name, kind, input and output; the three positional values are stored before the kind
  // is checked.
  if (argc < 4) return usage("missing arguments");
  options.kind = argv[1];
  options.input = argv[2];
  options.output = argv[3];
  if (options.kind != "zimg" && options.kind != "jpga") return usage("unknown kind");
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last falls to "unknown option": "imgpack zimg a b
    // --quality" reports "unknown option --quality".
    const bool hasValue = i + 1 < argc;
    // Options meant only for zimg, given with jpga, also fall to the unknown-option branch.
    if (arg == "--marker" && options.kind == "zimg") {
      options.marker = true;
    } else if (arg == "--quality" && hasValue) {
      char* end = nullptr;
      // argv[++i] consumes the value so the loop skips it. An empty value parses as 0 and fails
      // the range check; "90x" fails the end check.
      const long q = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || q < 1 || q > 100) return usage("quality must be 1 to 100");
      // The range check comes first, so the cast always receives 1 to 100.
      options.quality = int32_t(q);
    } else if (arg == "--color" && hasValue && options.kind == "zimg") {
      if (!parseEncoding(argv[++i], false, options.color)) return usage("unknown colour encoding");
    } else if (arg == "--alpha" && hasValue && options.kind == "zimg") {
      if (!parseEncoding(argv[++i], true, options.alpha)) return usage("unknown alpha encoding");
    } else if (arg == "--format" && hasValue && options.kind == "zimg") {
      if (!parseFormat(argv[++i], options.format)) return usage("unknown format");
    } else {
      // The temporary string lives to the end of the full expression, which covers usage's
      // fprintf.
      return usage(("unknown option " + arg).c_str());
    }
  }
  // Checked after the loop, since --alpha and --format may come in either order.
  if (options.alpha == kZimgRaw && options.format != A8R8G8B8)
    return usage("a raw alpha part needs the format A8R8G8B8");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Any non-zero status is already the exit code; 0 goes on.
  if (const int status = parseArguments(argc, argv, options)) return status;

  RefPointer<CImageLoadersRegistry> registry =
      RefPointer<CImageLoadersRegistry>::adopt(new CImageLoadersRegistry);
  RefPointer<CDiskReadableFile> input =
      RefPointer<CDiskReadableFile>::adopt(createDiskReadableFile(WString(options.input.c_str())));
  if (!input) {
    std::fprintf(stderr, "imgpack: cannot open %s\n", options.input.c_str());
    return 2;
  }
  // The input must yield an image before the output is created, so an unreadable input leaves no
  // output file behind.
  RefPointer<CSoftwareImage> image =
      RefPointer<CSoftwareImage>::adopt(registry->loadImage(input.get(), NodeCreationContext()));
  if (!image) {
    std::fprintf(stderr, "imgpack: cannot read an image from %s\n", options.input.c_str());
    return 2;
  }

  RefPointer<CDiskWritableFile> output = RefPointer<CDiskWritableFile>::adopt(
      createDiskWritableFile(WString(options.output.c_str()), false));
  if (!output) {
    std::fprintf(stderr, "imgpack: cannot create %s\n", options.output.c_str());
    return 3;
  }
  bool written = false;
  if (options.kind == "zimg") {
    // The encodings and format are fixed by the writer; quality is given only at the write.
    CZimgImageWriter writer(options.color, options.alpha, options.format);
    writer.setMarker(options.marker);
    written = writer.writeImage(output.get(), image.get(), options.quality);
  } else {
    written = CJpgaImageWriter().writeImage(output.get(), image.get(), options.quality);
  }
  // The output file was already created, so it can remain after a failed write.
  if (!written) {
    std::fprintf(stderr, "imgpack: cannot write %s\n", options.output.c_str());
    return 3;
  }
  return 0;
}
