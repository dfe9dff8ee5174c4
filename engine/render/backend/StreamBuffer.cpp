/*
 * Keeps one GL buffer whose storage only ever grows; data that fits overwrites it from the start.
 */
#include "engine/render/backend/StreamBuffer.h"

#include <GLES3/gl3.h>

namespace halvaro::render {

StreamBuffer::StreamBuffer(unsigned target) : target_(target) { glGenBuffers(1, &buffer_); }

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &buffer_); }

void StreamBuffer::upload(const void* data, size_t bytes) {
  glBindBuffer(target_, buffer_);
  if (bytes > capacity_) {
    // Half as much again: 1000 bytes reserve 1500, so a later 1400 needs no reallocation.
    capacity_ = bytes + bytes / 2;
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace halvaro::render
