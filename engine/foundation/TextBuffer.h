// The growable, terminated buffer of units that String and WString both keep. `used` counts the
// terminator, which always stays. The classes hand in their own members, so their layouts and
// interfaces stay their own.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

namespace yvo {
namespace text_buffer {

// The empty text, keeping any buffer there is.
template <typename Unit>
void clear(Unit*& data, uint32_t& capacity, uint32_t& used) {
  if (data == nullptr) {
    data = new Unit[1];
    capacity = 1;
  }
  data[0] = Unit(0);
  used = 1;
}

// Room for count units, the old ones dropped (the caller writes them all).
template <typename Unit>
void makeRoom(Unit*& data, uint32_t& capacity, uint32_t count) {
  if (capacity >= count) return;
  delete[] data;
  data = new Unit[count];
  capacity = count;
}

// count units of text, terminator included.
template <typename Unit>
void assign(Unit*& data, uint32_t& capacity, uint32_t& used, const Unit* text, uint32_t count) {
  if (text == data && data != nullptr) return;
  if (capacity < count) {
    Unit* buffer = new Unit[count];
    std::memcpy(buffer, text, count * sizeof(Unit));
    delete[] data;
    data = buffer;
    capacity = count;
  } else {
    // The text may lie inside our own buffer.
    std::memmove(data, text, count * sizeof(Unit));
  }
  used = count;
}

template <typename Unit>
void reallocate(Unit*& data, uint32_t& capacity, uint32_t& used, uint32_t count) {
  if (count == 0) count = 1;
  Unit* buffer = new Unit[count];
  const uint32_t kept = used < count ? used : count;
  std::memcpy(buffer, data, kept * sizeof(Unit));
  // Shrinking below the text cuts it, but the terminator stays.
  buffer[kept - 1] = Unit(0);
  delete[] data;
  data = buffer;
  capacity = count;
  used = kept;
}

// count units of text after the last one, terminator not included.
template <typename Unit>
void append(Unit*& data, uint32_t& capacity, uint32_t& used, const Unit* text, uint32_t count) {
  if (count == 0) return;
  // Appending a piece of ourselves: find it again after the buffer moves.
  const bool inside =
      !std::less<const void*>()(text, data) && std::less<const void*>()(text, data + used);
  const uintptr_t offset = inside ? static_cast<uintptr_t>(text - data) : 0;
  if (capacity < used + count) reallocate(data, capacity, used, used + count);
  if (inside) text = data + offset;
  std::memmove(data + used - 1, text, count * sizeof(Unit));
  used += count;
  data[used - 1] = Unit(0);
}

}  // namespace text_buffer
}  // namespace yvo
