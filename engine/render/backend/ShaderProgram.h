// A linked GLSL ES 3.00 program. Needs the GL context current.
#pragma once

#include <memory>
#include <string>

namespace halvaro::render {

class ShaderProgram {
 public:
  // Compiles and links; on failure returns null and the compiler's log in *error,
  // prefixed with `name`.
  static std::unique_ptr<ShaderProgram> create(const std::string& name, const char* vertexSource,
                                               const char* fragmentSource, std::string* error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const;
  // -1 when the program has no such active uniform (look these up once, not per draw).
  int location(const char* uniform) const;
  unsigned id() const { return program_; }

 private:
  explicit ShaderProgram(unsigned program) : program_(program) {}
  unsigned program_ = 0;
};

}  // namespace halvaro::render
