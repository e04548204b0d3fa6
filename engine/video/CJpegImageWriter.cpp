/*
 * Encodes software images as JPEG files. The image is first converted to an R8G8B8 copy. libjpeg
 * then compresses that copy into a memory block that grows as needed, and the whole stream is
 * written to the file in one call. compressJpegToMemory makes every libjpeg call under setjmp,
 * while writeImage owns the copy, the block and the libjpeg structure and frees each once it
 * exists.
 */
#include "engine/video/CJpegImageWriter.h"

#include <jerror.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/TextUtils.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/JpegSupport.h"

namespace yvo {

namespace {

constexpr int32_t kDefaultQuality = 75;

// libjpeg destination manager over a memory block that grows whenever libjpeg fills it.
struct JpegMemoryDestination {
  jpeg_destination_mgr pub;
  uint8_t* block;
  size_t size;
};

void destinationInit(j_compress_ptr info) {
  JpegMemoryDestination* d = reinterpret_cast<JpegMemoryDestination*>(info->dest);
  d->pub.next_output_byte = d->block;
  d->pub.free_in_buffer = d->size;
}

boolean destinationGrow(j_compress_ptr info) {
  JpegMemoryDestination* d = reinterpret_cast<JpegMemoryDestination*>(info->dest);
  // libjpeg calls this only with the block full, whatever free_in_buffer says.
  const size_t used = d->size;
  // Doubles the block. For example, a full block of 30000 bytes becomes 60000, and writing resumes
  // at byte 30000 with 30000 bytes free.
  const size_t grown = d->size * 2;
  uint8_t* block = static_cast<uint8_t*>(std::realloc(d->block, grown));
  // ERREXIT1 reports through the error manager, which jumps back to setjmp. The old block stays in
  // d->block, where writeImage frees it.
  if (!block) ERREXIT1(info, JERR_OUT_OF_MEMORY, 10);
  d->block = block;
  d->size = grown;
  d->pub.next_output_byte = block + used;
  d->pub.free_in_buffer = grown - used;
  return TRUE;
}

void destinationTerm(j_compress_ptr) {}

struct JpegEncoding {
  JpegErrorManager errors;
  jpeg_compress_struct info;
  bool created = false;
  // Zeroed here; writeImage sets size and block before compression starts.
  JpegMemoryDestination destination = {};
  const CSoftwareImage* rgb = nullptr;
  int32_t quality = kDefaultQuality;
  size_t written = 0;
};

// No C++ object with a destructor lives in this frame: libjpeg may jump back into it.
bool compressJpegToMemory(JpegEncoding& e) {
  e.info.err = initJpegErrorManager(e.errors);
  // A libjpeg error jumps back here and returns false, and writeImage then destroys the structure
  // if it was created.
  if (setjmp(e.errors.recovery)) return false;
  e.created = true;
  jpeg_create_compress(&e.info);

  e.destination.pub.init_destination = destinationInit;
  e.destination.pub.empty_output_buffer = destinationGrow;
  e.destination.pub.term_destination = destinationTerm;
  e.info.dest = &e.destination.pub;

  e.info.image_width = JDIMENSION(e.rgb->getWidth());
  e.info.image_height = JDIMENSION(e.rgb->getHeight());
  e.info.input_components = 3;
  e.info.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must follow it. jpeg_set_quality then replaces
  // the default quantisation tables.
  jpeg_set_defaults(&e.info);
  // TRUE keeps the quantisation values within the baseline range.
  jpeg_set_quality(&e.info, e.quality, TRUE);
  // TRUE writes a complete set of tables into the stream.
  jpeg_start_compress(&e.info, TRUE);
  const uint8_t* pixels = static_cast<const uint8_t*>(e.rgb->getPixels());
  while (e.info.next_scanline < e.info.image_height) {
    // Takes one row per call, stepping through the copy by its pitch.
    JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(e.info.next_scanline) * e.rgb->getPitch());
    jpeg_write_scanlines(&e.info, &row, 1);
  }
  jpeg_finish_compress(&e.info);
  // The stream length is the block size minus the room libjpeg left free.
  e.written = e.destination.size - e.destination.pub.free_in_buffer;
  return true;
}

}  // namespace

bool CJpegImageWriter::isWritableExtension(const WString& fileName) const {
  const WString extension = getFileExtension(fileName);
  return extension.equalsIgnoreCase(WString("jpg")) || extension.equalsIgnoreCase(WString("jpeg"));
}

bool CJpegImageWriter::writeImage(IWritableFile* file, const CSoftwareImage* image,
                                  int32_t quality) const {
  if (!file || !image) return false;
  const ColorFormat format = image->getColorFormat();
  // Only these four formats have a conversion to R8G8B8 here; every other format is refused.
  if (format != A1R5G5B5 && format != R5G6B5 && format != R8G8B8 && format != A8R8G8B8) {
    CLogWriter::getInstance()->log(
        WString("Can't write this image format as jpeg: ") + file->getFileName(), 3);
    return false;
  }
  if (!image->getPixels() || image->getWidth() <= 0 || image->getHeight() <= 0) {
    CLogWriter::getInstance()->log(WString("Can't write empty image: ") + file->getFileName(), 3);
    return false;
  }

  // A1R5G5B5 shifts its channels left 3 without replication, as convertPixels does; the other
  // formats convert the same way, alpha dropped.
  CSoftwareImage* rgb =
      new CSoftwareImage(NodeCreationContext(), R8G8B8, image->getWidth(), image->getHeight());
  // A failed pixel allocation shows up as null pixels, and the copy is then dropped.
  if (!rgb->getPixels()) {
    rgb->release();
    return false;
  }
  convertPixels(image->getPixels(), format, image->getWidth() * image->getHeight(),
                rgb->getPixels(), R8G8B8);

  JpegEncoding* e = new (std::nothrow) JpegEncoding();
  bool ok = e != nullptr;
  if (ok) {
    e->rgb = rgb;
    // 0 selects the default of 75; every other value goes to libjpeg unchanged.
    e->quality = quality == 0 ? kDefaultQuality : quality;
    // The raw size to start with; a small or noisy image's stream outgrows it and the block grows.
    e->destination.size = rgb->getImageDataSize();
    e->destination.block = static_cast<uint8_t*>(std::malloc(e->destination.size));
    ok = e->destination.block && compressJpegToMemory(*e);
    // The structure is destroyed whatever the outcome, once it was created. The block is separate
    // memory, freed below.
    if (e->created) jpeg_destroy_compress(&e->info);
    if (ok) {
      const int32_t count = int32_t(e->written);
      // The whole stream goes out in a single write, and a short count counts as failure.
      ok = file->write(e->destination.block, count) == count;
      if (!ok) CLogWriter::getInstance()->log(WString("Write Error: ") + file->getFileName(), 3);
    }
    std::free(e->destination.block);
    delete e;
  }
  // The copy is released on every path after it was made.
  rgb->release();
  return ok;
}

}  // namespace yvo
