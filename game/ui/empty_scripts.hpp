// Scripts a scene may carry that do nothing: no fields, empty creation and per-frame steps.
#pragma once

#include "engine/component.hpp"

namespace vantorel::game {

class background_music : public engine::component {};
class camera_code : public engine::component {};
class code_bucket : public engine::component {};
class timer_ui : public engine::component {};

}  // namespace vantorel::game
