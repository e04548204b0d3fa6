// Decoding a generated 1024 x 768 PNG and JPEG through the engine's readers, beside libpng and
// libjpeg driven directly with the same settings over the same bytes. After the benchmarks the
// program prints the engine's time over the library's for each format (goal: within 1.1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <png.h>
#include <jpeglib.h>
// clang-format on

#include "bench/support/ShortRun.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/video/CJpegImageReader.h"
#include "engine/video/CJpegImageWriter.h"
#include "engine/video/CPngImageReader.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CSoftwareImage.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A picture-like image: smooth gradients with some texture, and an alpha ramp.
Bytes encode(const yvo::IImageWriter& writer, int quality) {
  // Smooth gradients with a little noise: the noise's top 3 bits (0..7) are added to x / 4 (at
  // most 255), so the first byte wraps near the right edge. y / 3 and (x + y) / 7 stay within 255,
  // and the last byte falls from 255 to 128 at x = 1023.
  yvo::CSoftwareImage* image =
      new yvo::CSoftwareImage(yvo::NodeCreationContext(), yvo::A8R8G8B8, kWidth, kHeight);
  unsigned char* p = static_cast<unsigned char*>(image->getPixels());
  uint32_t noise = 1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x, p += 4) {
      noise = noise * 1664525u + 1013904223u;
      p[0] = static_cast<unsigned char>(x / 4 + (noise >> 29));
      p[1] = static_cast<unsigned char>(y / 3);
      p[2] = static_cast<unsigned char>((x + y) / 7);
      p[3] = static_cast<unsigned char>(255 - x / 8);
    }
  // The encoder writes into an in-memory file, which is then read back whole into the returned
  // bytes.
  yvo::CVirtualFile* file = new yvo::CVirtualFile(yvo::WString("bench"), 65536);
  writer.writeImage(file, image, quality);
  Bytes bytes(static_cast<size_t>(file->getSize()));
  file->seek(0, false);
  file->read(bytes.data(), file->getSize());
  file->release();
  image->release();
  return bytes;
}

const Bytes& pngBytes() {
  // A function-local static, encoded on first use only; main calls both before timing, so encoding
  // never falls inside a measurement.
  static const Bytes bytes = encode(yvo::CPngImageWriter(), 0);
  return bytes;
}

const Bytes& jpegBytes() {
  static const Bytes bytes = encode(yvo::CJpegImageWriter(), 90);
  return bytes;
}

// A new file over the same cached bytes for each decode, so every decode starts from the first
// byte.
yvo::CMemoryReadableFile* fileOver(const Bytes& bytes) {
  return new yvo::CMemoryReadableFile(const_cast<unsigned char*>(bytes.data()),
                                      static_cast<int32_t>(bytes.size()), yvo::WString("b"), false);
}

void engineDecodePng() {
  yvo::CMemoryReadableFile* file = fileOver(pngBytes());
  yvo::CSoftwareImage* image = yvo::CPngImageReader::decodePng(file, yvo::NodeCreationContext());
  benchmark::DoNotOptimize(image->getPixels());
  image->release();
  file->release();
}

void engineDecodeJpeg() {
  yvo::CMemoryReadableFile* file = fileOver(jpegBytes());
  yvo::CSoftwareImage* image = yvo::CJpegImageReader::decodeJpeg(file, yvo::NodeCreationContext());
  benchmark::DoNotOptimize(image->getPixels());
  image->release();
  file->release();
}

// libpng over the bytes with the engine's transformations for an RGBA file.
void libpngDecode() {
  // The read cursor that the callback below advances through the cached bytes.
  struct Source {
    const Bytes* bytes;
    size_t at;
  } source = {&pngBytes(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on an error; aborting stops the run instead of reporting a time for a
  // failed decode.
  if (setjmp(png_jmpbuf(png))) std::abort();
  // A lambda with no captures converts to the plain function pointer libpng expects; the cursor
  // reaches it through png_get_io_ptr.
  png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
    Source* s = static_cast<Source*>(png_get_io_ptr(p));
    std::memcpy(out, s->bytes->data() + s->at, n);
    s->at += n;
  });
  png_read_info(png, info);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_set_bgr(png);
  const png_uint_32 height = png_get_image_height(png, info);
  // Row bytes are taken after png_read_update_info, so they reflect the transforms set so far: an
  // 8-bit RGBA file gives 1024 × 4 = 4096 bytes a row.
  const size_t pitch = png_get_rowbytes(png, info);
  std::vector<unsigned char> pixels(pitch * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 i = 0; i < height; ++i) rows[i] = pixels.data() + i * pitch;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  benchmark::DoNotOptimize(pixels.data());
}

// libjpeg over the bytes with the engine's settings: RGB out, no fancy upsampling.
void libjpegDecode() {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  // libjpeg's standard error manager ends the process on a fatal error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpegBytes().data(), static_cast<unsigned long>(jpegBytes().size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  info.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&info);
  // Three bytes a pixel for RGB output: 1024 × 3 = 3072 bytes a row.
  const size_t pitch = size_t(info.output_width) * 3;
  std::vector<unsigned char> pixels(pitch * info.output_height);
  // One scanline per call, each written into its own row.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + info.output_scanline * pitch;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  benchmark::DoNotOptimize(pixels.data());
}

void EnginePng(benchmark::State& state) {
  // Each iteration is a whole decode, including setup and teardown, as on the library side.
  for (auto _ : state) engineDecodePng();
}
BENCHMARK(EnginePng)->Unit(benchmark::kMillisecond);

void LibpngDirect(benchmark::State& state) {
  for (auto _ : state) libpngDecode();
}
BENCHMARK(LibpngDirect)->Unit(benchmark::kMillisecond);

void EngineJpeg(benchmark::State& state) {
  for (auto _ : state) engineDecodeJpeg();
}
BENCHMARK(EngineJpeg)->Unit(benchmark::kMillisecond);

void LibjpegDirect(benchmark::State& state) {
  for (auto _ : state) libjpegDecode();
}
BENCHMARK(LibjpegDirect)->Unit(benchmark::kMillisecond);

// Processor time, best of several rounds, so a busy machine disturbs the ratio less.
double bestSeconds(void (*decode)()) {
  // Starts high, so the first round always replaces it.
  double best = 1e9;
  const int rounds = yvo::bench::isShortRun() ? 1 : 20;
  for (int round = 0; round < rounds; ++round) {
    // std::clock counts processor time, not wall time.
    const std::clock_t start = std::clock();
    decode();
    const double took = double(std::clock() - start) / CLOCKS_PER_SEC;
    if (took < best) best = took;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  yvo::bench::shortenBenchmarks(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Encode the inputs before anything is timed.
  pngBytes();
  jpegBytes();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Above 1 means the engine is slower; each bestSeconds call runs its own rounds after the
  // benchmarks have finished.
  std::printf("PNG  engine / libpng  : %.3f\n",
              bestSeconds(engineDecodePng) / bestSeconds(libpngDecode));
  std::printf("JPEG engine / libjpeg : %.3f\n",
              bestSeconds(engineDecodeJpeg) / bestSeconds(libjpegDecode));
  return 0;
}
