#include "platform/sdl/ui_painter.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/scene_object.hpp"

namespace vantorel::platform {

namespace {

ImU32 colour_of(const engine::colour& c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// The product of the opacity groups on the element's object and every object above it.
float group_alpha(const engine::scene_object& object) {
  float alpha = 1.0f;
  for (const engine::scene_object* o = &object; o != nullptr; o = o->parent())
    for (const engine::canvas_group* g : o->get_components<engine::canvas_group>()) alpha *= g->alpha;
  return alpha;
}

std::string window_id(const void* element) {
  char id[32];
  std::snprintf(id, sizeof id, "##ui%p", element);
  return id;
}

}  // namespace

ui_painter::ui_painter(SDL_Window* window, void* gl_context, const std::filesystem::path& font) {
  // ImGui asserts on a font file it cannot open; find out first.
  if (!std::ifstream(font, std::ios::binary)) throw std::runtime_error("cannot load the font " + font.string());
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  if (io.Fonts->AddFontFromFileTTF(font.c_str(), font_pixels) == nullptr) {
    ImGui::DestroyContext();
    throw std::runtime_error("cannot load the font " + font.string());
  }
  ImGui::StyleColorsDark();
  ImGui::GetStyle().FrameRounding = 6.0f;
  ImGui_ImplSDL2_InitForOpenGL(window, gl_context);
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

ui_painter::~ui_painter() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ui_painter::process_event(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

bool ui_painter::wants_mouse() const { return ImGui::GetIO().WantCaptureMouse; }

bool ui_painter::wants_keyboard() const { return ImGui::GetIO().WantTextInput; }

int ui_painter::draw(const scene_index& index, const engine::camera* camera, engine::screen_size screen) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  pressed_.clear();

  const float height = static_cast<float>(screen.height);
  const float width = static_cast<float>(screen.width);
  ImDrawList* back = ImGui::GetBackgroundDrawList();
  ImFont* font = ImGui::GetFont();
  for (engine::ui_element* element : index.ui_elements()) {
    const engine::scene_object& object = element->owner();
    if (!object.active_in_hierarchy()) continue;
    const float alpha = group_alpha(object);
    if (alpha <= 0.0f) continue;
    const engine::ui_rect& r = element->rect;
    // The game places elements from the bottom left; ImGui from the top left.
    const ImVec2 size(r.size.x, r.size.y);
    const ImVec2 corner(r.anchor.x * width + r.offset.x - size.x * 0.5f,
                        height - (r.anchor.y * height + r.offset.y) - size.y * 0.5f);

    if (auto* label = dynamic_cast<engine::text_label*>(element)) {
      if (label->text.empty()) continue;
      const char* text = label->text.c_str();
      if (label->in_world) {
        if (camera == nullptr) continue;
        const engine::vector3 at = camera->world_to_screen_point(object.position());
        if (at.z <= 0.0f) continue;
        const ImVec2 extent = font->CalcTextSizeA(label->font_size, 1e9f, 0.0f, text);
        back->AddText(font, label->font_size, ImVec2(at.x - extent.x * 0.5f, height - at.y - extent.y * 0.5f),
                      colour_of(label->tint, alpha), text);
      } else {
        back->AddText(font, label->font_size, corner, colour_of(label->tint, alpha), text, nullptr, size.x);
      }
      continue;
    }
    if (auto* picture = dynamic_cast<engine::image*>(element)) {
      const float fill = std::clamp(picture->fill_amount, 0.0f, 1.0f);
      if (fill > 0.0f)
        back->AddRectFilled(corner, ImVec2(corner.x + size.x * fill, corner.y + size.y), colour_of(picture->tint, alpha));
      continue;
    }
    auto* const b = dynamic_cast<engine::button*>(element);
    auto* const entry = b ? nullptr : dynamic_cast<engine::text_entry*>(element);
    if (!b && !entry) continue;

    ImGui::SetNextWindowPos(corner);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
    const std::string id = window_id(element);
    if (ImGui::Begin(id.c_str(), nullptr, flags)) {
      ImGui::SetWindowFontScale(18.0f / font_pixels);
      if (b) {
        ImGui::BeginDisabled(!b->interactable);
        if (ImGui::Button((b->label + id).c_str(), size)) pressed_.push_back(b);
        ImGui::EndDisabled();
      } else {
        ImGui::SetNextItemWidth(size.x);
        ImGui::InputTextWithHint(id.c_str(), entry->placeholder.c_str(), &entry->text);
        if (entry->character_limit > 0 && entry->text.size() > static_cast<std::size_t>(entry->character_limit))
          entry->text.resize(static_cast<std::size_t>(entry->character_limit));
      }
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
  }

  draw_status_line(width, height);
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  ImGui_ImplOpenGL3_RenderDrawData(data);
  int draws = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) draws += data->CmdLists[i]->CmdBuffer.Size;
  return draws;
}

void ui_painter::draw_status_line(float width, float height) {
  if (status_line_.empty()) return;
  constexpr float size = 16.0f, margin = 8.0f;
  ImDrawList* front = ImGui::GetForegroundDrawList();
  ImFont* font = ImGui::GetFont();
  const float wrap = width - 2.0f * margin;
  const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, wrap, status_line_.c_str());
  const ImVec2 corner(margin, height - margin - extent.y);
  front->AddRectFilled(ImVec2(0.0f, corner.y - margin), ImVec2(width, height), IM_COL32(20, 20, 20, 220));
  front->AddText(font, size, corner, IM_COL32(255, 210, 120, 255), status_line_.c_str(), nullptr, wrap);
}

void ui_painter::deliver_presses() {
  std::vector<engine::button*> presses;
  presses.swap(pressed_);
  for (engine::button* b : presses) b->press();
}

}  // namespace vantorel::platform
