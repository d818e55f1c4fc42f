/*
 * Checks that plays() counts clips played through SDL's dummy driver, and that without a device
 * play() neither counts nor throws.
 */
#include "platform/sdl/sdl_audio_output.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/paths.hpp"

namespace vantorel::platform {
namespace {

const engine::audio_clip click{"click", "sounds/click.wav"};

TEST(sdl_audio_output, plays_clips_from_the_assets_through_the_mixer) {
  // Set before the output is constructed, because SDL reads the driver name when audio starts; the
  // 1 overwrites any earlier value.
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays into nothing
  sdl_audio_output audio(test::source_dir() / "assets");
  ASSERT_TRUE(audio.has_device()) << audio.no_device_reason();
  audio.play(click, 1.0f);
  audio.play(click, 0.5f);  // the second play takes the kept clip
  EXPECT_EQ(audio.plays(), 2);
  audio.play({"silence", ""}, 1.0f);
  EXPECT_EQ(audio.plays(), 2);
  EXPECT_ANY_THROW(audio.play({"gone", "sounds/none.wav"}, 1.0f));
}

TEST(sdl_audio_output, no_sound_device_plays_nothing_without_failing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  sdl_audio_output audio(test::source_dir() / "assets");
  EXPECT_FALSE(audio.has_device());
  EXPECT_FALSE(audio.no_device_reason().empty());
  audio.play(click, 1.0f);
  // This missing file throws when there is a device; here it must pass unnoticed.
  audio.play({"gone", "sounds/none.wav"}, 1.0f);
  EXPECT_EQ(audio.plays(), 0);
}

}  // namespace
}  // namespace vantorel::platform
