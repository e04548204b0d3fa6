/*
 * Decodes JPEG files into R8G8B8 software images through libjpeg. A source manager feeds libjpeg
 * from the engine file in reads of 4096 bytes. runJpegDecoding makes every library call under
 * setjmp, so a libjpeg error jumps back there and returns false. decodeJpeg then frees whatever
 * the decoding struct holds. The size is checked twice, from the header and again after
 * decompression starts, before the pixel block is allocated.
 */
#include "engine/video/CJpegImageReader.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/JpegSupport.h"

namespace yvo {

namespace {

constexpr size_t kSourceBufferSize = 4096;
// Caps libjpeg's working memory at 512 MiB.
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;

// libjpeg source manager over an engine file. An exhausted file reads as an end-of-image
// marker, so a truncated stream still gives the rows decoded so far.
struct JpegFileSource {
  jpeg_source_mgr pub;
  IReadableFile* file;
  JOCTET* buffer;
  bool startOfFile;
};

void sourceInit(j_decompress_ptr info) {
  reinterpret_cast<JpegFileSource*>(info->src)->startOfFile = true;
}

boolean sourceFill(j_decompress_ptr info) {
  JpegFileSource* source = reinterpret_cast<JpegFileSource*>(info->src);
  // A read of zero bytes or less, at end of file or on error, ends the data.
  int32_t count = source->file->read(source->buffer, int32_t(kSourceBufferSize));
  if (count <= 0) {
    // Supplies an end-of-image marker, so libjpeg stops at this point instead of asking for more
    // bytes forever.
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = size_t(count);
  source->startOfFile = false;
  return TRUE;
}

void sourceSkip(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  JpegFileSource* source = reinterpret_cast<JpegFileSource*>(info->src);
  // Skips across refills. With 100 bytes buffered and count 4196, the loop discards the 100,
  // refills 4096, and then advances through all 4096 of them.
  while (count > long(source->pub.bytes_in_buffer)) {
    count -= long(source->pub.bytes_in_buffer);
    sourceFill(info);
  }
  source->pub.next_input_byte += count;
  source->pub.bytes_in_buffer -= size_t(count);
}

void sourceTerm(j_decompress_ptr) {}

void installFileSource(j_decompress_ptr info, IReadableFile* file) {
  // Both blocks come from libjpeg's permanent pool, so jpeg_destroy_decompress frees them and
  // nothing here is freed by hand.
  JpegFileSource* source = static_cast<JpegFileSource*>((*info->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegFileSource)));
  source->buffer = static_cast<JOCTET*>((*info->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kSourceBufferSize));
  source->pub.init_source = sourceInit;
  source->pub.fill_input_buffer = sourceFill;
  source->pub.skip_input_data = sourceSkip;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = sourceTerm;
  // An empty buffer makes libjpeg call sourceFill for its first bytes.
  source->pub.bytes_in_buffer = 0;
  source->pub.next_input_byte = nullptr;
  source->file = file;
  source->startOfFile = true;
  info->src = &source->pub;
}

// What a decoding owns, outside the frame that calls setjmp.
struct JpegDecoding {
  IReadableFile* file = nullptr;
  JpegErrorManager errors;
  jpeg_decompress_struct info;
  bool created = false;
  // rows and pixels are freed by decodeJpeg, or on success the pixels are handed to the image.
  // width and height are set only once the size checks pass.
  JSAMPROW* rows = nullptr;
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

void logRefusedJpegSize(const IReadableFile* file, JDIMENSION width, JDIMENSION height) {
  WString text("Image size not supported: ");
  text.append(int32_t(width)).append(u"x").append(int32_t(height)).append(u" in ");
  text.append(file->getFileName());
  CLogWriter::getInstance()->log(text, 3);
}

// No C++ object with a destructor lives in this frame: libjpeg may jump back into it.
bool runJpegDecoding(JpegDecoding& d) {
  d.info.err = initJpegErrorManager(d.errors);
  // setjmp returns nonzero when the error manager jumps back after a libjpeg error. Everything
  // allocated by then is reachable through d for the caller to free.
  if (setjmp(d.errors.recovery)) return false;

  // Creation clears the structure before anything can fail, so destroying it is always safe.
  d.created = true;
  jpeg_create_decompress(&d.info);
  // Progressive files keep every coefficient of the image in memory: bound what libjpeg may
  // take, so a small file claiming a huge image fails instead of exhausting memory.
  d.info.mem->max_memory_to_use = kMaxLibraryMemory;
  installFileSource(&d.info, d.file);
  // TRUE requires an image, so a stream holding only tables is an error and not an empty result.
  jpeg_read_header(&d.info, TRUE);
  // Refuses early by the declared size, before libjpeg commits any decompression memory.
  if (d.info.image_width > JDIMENSION(CSoftwareImage::kMaxSide) ||
      d.info.image_height > JDIMENSION(CSoftwareImage::kMaxSide)) {
    logRefusedJpegSize(d.file, d.info.image_width, d.info.image_height);
    return false;
  }
  // Asking for RGB makes libjpeg convert grey and YCbCr input to three components.
  d.info.out_color_space = JCS_RGB;
  d.info.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&d.info);

  const JDIMENSION width = d.info.output_width;
  const JDIMENSION height = d.info.output_height;
  // Any output that does not end up with three components is refused.
  if (d.info.output_components != 3) {
    CLogWriter::getInstance()->log(WString("Unsupported JPEG colours: ") + d.file->getFileName(),
                                   3);
    return false;
  }
  // Checks the output size again, and isSizeAllowed also checks the total R8G8B8 byte count.
  if (width > JDIMENSION(CSoftwareImage::kMaxSide) ||
      height > JDIMENSION(CSoftwareImage::kMaxSide) ||
      !CSoftwareImage::isSizeAllowed(int32_t(width), int32_t(height), R8G8B8)) {
    logRefusedJpegSize(d.file, width, height);
    return false;
  }
  d.width = int32_t(width);
  d.height = int32_t(height);
  const size_t pitch = size_t(width) * 3;
  // The spare byte, and at least one row pointer, keep both allocations non-empty even at height
  // 0.
  d.pixels = new (std::nothrow) uint8_t[pitch * height + 1];
  d.rows = static_cast<JSAMPROW*>(std::malloc(sizeof(JSAMPROW) * (height ? height : 1)));
  if (!d.pixels || !d.rows) {
    CLogWriter::getInstance()->log(WString("Out of memory for image: ") + d.file->getFileName(), 3);
    return false;
  }
  // Each row pointer steps pitch bytes further into the single pixel block.
  for (JDIMENSION i = 0; i < height; ++i) d.rows[i] = d.pixels + i * pitch;
  // jpeg_read_scanlines may return fewer rows than asked for, so the loop resumes at
  // output_scanline until every row is in.
  while (d.info.output_scanline < d.info.output_height) {
    const JDIMENSION before = d.info.output_scanline;
    jpeg_read_scanlines(&d.info, &d.rows[before], d.info.output_height - before);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

bool CJpegImageReader::isReadableExtension(const WString& extension) const {
  // The comparison is exact, so only lower-case "jpg" matches.
  return extension == u"jpg";
}

bool CJpegImageReader::isReadableFormat(IReadableFile* file) const {
  // Offset 6 is where a JFIF file's APP0 identifier begins, after the start marker, the APP0
  // marker and its length.
  if (!file || !file->seek(6, false)) return false;
  char tag[4];
  if (file->read(tag, 4) != 4) return false;
  return std::memcmp(tag, "JFIF", 4) == 0 || std::memcmp(tag, "FIFJ", 4) == 0;
}

CSoftwareImage* CJpegImageReader::readImage(IReadableFile* file,
                                            const NodeCreationContext& context) const {
  return decodeJpeg(file, context);
}

CSoftwareImage* CJpegImageReader::decodeJpeg(IReadableFile* file,
                                             const NodeCreationContext& context) {
  if (!file) return nullptr;
  // Zeroed, so the library structures are in a known state even if creating them fails.
  JpegDecoding* d = new (std::nothrow) JpegDecoding();
  if (!d) return nullptr;
  d->file = file;
  const bool ok = runJpegDecoding(*d);
  // free accepts null, so rows need no check.
  std::free(d->rows);
  // Destroying releases libjpeg's pools, including the source manager and its buffer.
  if (d->created) jpeg_destroy_decompress(&d->info);
  CSoftwareImage* image = nullptr;
  if (ok) {
    // On success the pixel block goes to the image; only on failure is it deleted here.
    image = new CSoftwareImage(context, R8G8B8, d->width, d->height, d->pixels, true, true);
  } else {
    delete[] d->pixels;
  }
  delete d;
  return image;
}

}  // namespace yvo
