// A linked OpenGL shader program made from vertex and fragment source, with uniform lookup.
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace vantorel::platform {

class gl_program {
public:
  // Throws with the compiler's log when a stage does not compile or the program does not link.
  gl_program(const std::string& vertex_source, const std::string& fragment_source);
  ~gl_program();
  gl_program(const gl_program&) = delete;
  gl_program& operator=(const gl_program&) = delete;

  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
  GLuint id_ = 0;
};

}  // namespace vantorel::platform
