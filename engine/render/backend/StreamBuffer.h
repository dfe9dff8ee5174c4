// A GL buffer refilled every frame. It grows when needed and is otherwise
// overwritten in place: reallocating megabytes a frame costs llvmpipe page faults.
#pragma once

#include <cstddef>

namespace halvaro::render {

class StreamBuffer {
 public:
  explicit StreamBuffer(unsigned target);  // GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  unsigned name() const { return buffer_; }
  // Binds the buffer (an element buffer into the bound vertex array) and fills it.
  void upload(const void* data, size_t bytes);

 private:
  unsigned target_;
  unsigned buffer_ = 0;
  size_t capacity_ = 0;
};

}  // namespace halvaro::render
