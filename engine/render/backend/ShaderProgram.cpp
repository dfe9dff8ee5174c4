/*
 * Turns a pair of GLSL sources into a linked GL program owned by one object. Creation compiles the
 * vertex stage, then the fragment stage, then links, and stops at the first failure after deleting
 * what it had made. A ShaderProgram therefore exists only around a program that linked, and its
 * destructor needs the same GL context current.
 */
#include "engine/render/backend/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace halvaro::render {

namespace {
std::string infoLog(GLuint object, bool program) {
  GLint len = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  // The length GL reports includes the closing null; keeping at least one zero byte makes an
  // absent log read as an empty string.
  std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1), '\0');
  program ? glGetProgramInfoLog(object, len, nullptr, buf.data()) : glGetShaderInfoLog(object, len, nullptr, buf.data());
  return std::string(buf.data());
}

GLuint compile(GLenum type, const char* source, const std::string& what, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    *error = what + ": " + infoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::create(const std::string& name, const char* vertexSource,
                                                     const char* fragmentSource, std::string* error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name + " vertex shader", error);
  if (!vs) return nullptr;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name + " fragment shader", error);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here and go when the program does, so the
  // destructor has just one object to free.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    *error = name + " program: " + infoLog(p, true);
    glDeleteProgram(p);
    return nullptr;
  }
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(p));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }

}  // namespace halvaro::render
