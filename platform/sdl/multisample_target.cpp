/*
 * Gives the world a multisampled colour and depth buffer to be drawn into, then resolves the
 * colour onto the window. begin() makes the framebuffer on first use and again when the size
 * changes, and end() must follow it once the world is drawn. When the target is off, both leave
 * the GL bindings alone. The GL context must be current from construction to destruction.
 */
#include "platform/sdl/multisample_target.hpp"

#include <algorithm>

namespace vantorel::platform {

multisample_target::multisample_target(int wanted) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  offered_ = std::min(static_cast<int>(most), wanted);
  // A single sample smooths nothing, so it counts as off.
  failed_ = offered_ < 2;
}

multisample_target::~multisample_target() { release(); }

void multisample_target::release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  samples_ = 0;
}

bool multisample_target::make(int width, int height) {
  release();
  // Empties the queue of earlier GL errors, so that the check below sees only those raised here.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, offered_, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, offered_, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A GL error here (a size or sample count it refuses) also means drawing straight to the window.
  const bool no_error = glGetError() == GL_NO_ERROR;
  if (!complete || !no_error) {
    release();
    return false;
  }
  // The GL may give more samples than were asked for, so the real number is read back.
  GLint got = 0;
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  samples_ = static_cast<int>(got);
  width_ = width;
  height_ = height;
  return true;
}

void multisample_target::begin(int width, int height) {
  // Cleared first, so that end() does nothing after a begin() that returned early.
  drawing_ = false;
  if (failed_ || width <= 0 || height <= 0) return;
  if ((framebuffer_ == 0 || width != width_ || height != height_) && !make(width, height)) {
    // Stays set, so a failed make() is not tried again every frame.
    failed_ = true;
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glEnable(GL_MULTISAMPLE);
  drawing_ = true;
}

void multisample_target::end() {
  if (!drawing_) return;
  drawing_ = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  // Both rectangles are the same size, as a multisampled blit requires. Only colour is copied: the
  // world's depth does not reach the window.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace vantorel::platform
