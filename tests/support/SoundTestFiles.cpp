/*
 * Builds sound files in memory for the tests: WAV files are assembled chunk by chunk from
 * little-endian fields, and Ogg Vorbis files are encoded through libvorbisenc and libogg, then
 * taken apart page by page. Each helper returns a fresh byte vector, and the WAV helpers combine,
 * as in simpleWav: pcmFormat or extensibleFormat gives the "fmt " body, and rampSamples or
 * toneSamples gives the "data" body.
 */
#include "tests/support/SoundTestFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace yvo {
namespace testing_sounds {

namespace {

// Little-endian: the low byte comes first, so 0x1234 is written as 0x34 then 0x12.
void put16(Bytes& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

// Two little-endian halves, the low half first, so the whole value is little-endian.
void put32(Bytes& out, uint32_t value) {
  put16(out, value);
  put16(out, value >> 16);
}

void putText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

void appendPage(Bytes& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// The RIFF size counts "WAVE" and every chunk with its pad byte, but each chunk's own size field
// leaves the pad out. For example, a 3-byte chunk is written with size 3 and is followed by 3
// bytes and a 0.
Bytes wavFile(const std::vector<Chunk>& chunks) {
  Bytes body;
  putText(body, "WAVE");
  for (const Chunk& chunk : chunks) {
    putText(body, chunk.first);
    put32(body, uint32_t(chunk.second.size()));
    body.insert(body.end(), chunk.second.begin(), chunk.second.end());
    if (chunk.second.size() & 1) body.push_back(0);
  }
  Bytes out;
  putText(out, "RIFF");
  put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The byte rate is rate x channels x bytes per sample, and the block align is channels x bytes per
// sample. Both use integer bits / 8. For example, 2 channels at 44100 with 16 bits give 176400 and
// 4.
Bytes pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes out;
  put16(out, 1);
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * channels * (bits / 8));
  put16(out, uint16_t(channels * (bits / 8)));
  put16(out, bits);
  return out;
}

// This adds 24 bytes to the 16-byte PCM body, making 40: the extra size (22), the valid bits, the
// channel mask and the sub-format GUID.
Bytes extensibleFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t mask) {
  Bytes out = pcmFormat(channels, rate, bits);
  // The format tag is overwritten with 0xFFFE in little-endian order.
  out[0] = 0xFE;
  out[1] = 0xFF;
  put16(out, 22);
  put16(out, bits);
  put32(out, mask);
  // The PCM sub-format GUID.
  const uint8_t guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  out.insert(out.end(), guid, guid + 16);
  return out;
}

// The values wrap modulo 256: with first = 250, the bytes run 250 to 255, then 0, 1 and so on.
Bytes rampSamples(uint32_t bytes, uint8_t first) {
  Bytes out(bytes);
  for (uint32_t i = 0; i < bytes; ++i) out[i] = uint8_t(first + i);
  return out;
}

Bytes toneSamples(int32_t rate, double frequency, int32_t frames, double amplitude) {
  Bytes out;
  out.reserve(size_t(frames) * 2);
  const double pi = 3.14159265358979323846;
  for (int32_t i = 0; i < frames; ++i) {
    const double value = amplitude * 32767.0 * std::sin(2.0 * pi * frequency * i / rate);
    // The value is rounded, then the int16 bit pattern is kept through the uint16 cast, so
    // negative samples are written in two's complement. Amplitude 1 peaks at 32767.
    put16(out, uint16_t(int16_t(std::lround(value))));
  }
  return out;
}

Bytes simpleWav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples) {
  return wavFile({{"fmt ", pcmFormat(channels, rate, bits)}, {"data", samples}});
}

// The result is empty when the encoder rejects the channels and rate.
Bytes oggFile(int32_t channels, int32_t rate, int32_t frames) {
  vorbis_info info;
  vorbis_info_init(&info);
  Bytes out;
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 12345);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  int32_t written = 0;
  bool ended = false;
  // Audio goes in 1024 frames at a time. Once every frame has been written, each pass signals end
  // of stream with a write of 0 frames, and the loop runs until a page carrying the end-of-stream
  // flag comes out.
  while (!ended) {
    const int32_t count = frames - written < 1024 ? frames - written : 1024;
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int32_t i = 0; i < count; ++i)
        for (int32_t c = 0; c < channels; ++c)
          buffer[c][i] = 0.25f * float(std::sin(0.05 * double(written + i) * (c + 1)));
      vorbis_analysis_wrote(&dsp, count);
      written += count;
    } else {
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }

  // Everything is released in the reverse order of its setup.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

Bytes withoutPage(const Bytes& ogg, size_t index) {
  // Each page: "OggS", header fields, the segment table, then the body it sizes.
  size_t page = 0;
  // A page header is 27 bytes, with its segment count at byte 26. The body length is the sum of
  // the segment table's entries. Not finding "OggS" where a page should start, or a truncated
  // segment table, gives an empty result.
  for (size_t at = 0; at + 27 <= ogg.size(); ++page) {
    if (std::memcmp(&ogg[at], "OggS", 4) != 0) return Bytes();
    const size_t segments = ogg[at + 26];
    if (at + 27 + segments > ogg.size()) return Bytes();
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += ogg[at + 27 + i];
    const size_t next = at + 27 + segments + body;
    if (page == index) {
      Bytes out(ogg.begin(), ogg.begin() + long(at));
      // A last page whose body runs past the end is cut at the end of the data.
      out.insert(out.end(), ogg.begin() + long(std::min(next, ogg.size())), ogg.end());
      return out;
    }
    at = next;
  }
  return Bytes();
}

}  // namespace testing_sounds
}  // namespace yvo
