// An off-screen multisampled framebuffer the world is drawn into and then resolved onto the
// window, so that thin far strips and lines stay whole instead of breaking into dashes. Takes 4
// samples where the GL offers them (fewer if that is all it has); where it offers none, or the
// framebuffer cannot be made, the world is drawn straight to the window as before.
#pragma once

#include <epoxy/gl.h>

namespace vantorel::platform {

class multisample_target {
public:
  static constexpr int wanted_samples = 4;

  // `wanted` samples per pixel, fewer if the GL offers fewer; below 2 the target stays off.
  explicit multisample_target(int wanted = wanted_samples);
  ~multisample_target();
  multisample_target(const multisample_target&) = delete;
  multisample_target& operator=(const multisample_target&) = delete;

  // Makes the target the place drawing goes, sized to the window's drawable; no-op when off.
  void begin(int width, int height);
  // Resolves what was drawn onto the window's back buffer and draws there again.
  void end();

  // Samples per pixel in use: 0 when the world is drawn straight to the window.
  int samples() const { return samples_; }

private:
  bool make(int width, int height);
  void release();

  int offered_ = 0;  // samples the GL offers, capped at wanted_samples
  int samples_ = 0;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
  bool drawing_ = false;  // begun and not yet resolved
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace vantorel::platform
