/*
 * Draws the UI in two layers of one ImGui frame: labels, images and buttons go as plain shapes
 * into the background list, while text entries become small ImGui windows above it, with ImGui's
 * own keyboard and cursor handling. draw() starts the frame, orders the active elements, finds the
 * one under the pointer, paints them and renders. Events have to reach process_event before draw
 * to count in that frame, and wants_mouse answers from what the last draw found. The GL context
 * has to be current while the painter is built, draws and is destroyed.
 */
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

// Moves each channel the share `by` of its way to 1: 0.5 by 0.18 gives 0.59.
engine::colour lighter(const engine::colour& c, float by) {
  return {c.r + (1.0f - c.r) * by, c.g + (1.0f - c.g) * by, c.b + (1.0f - c.b) * by, c.a};
}

// Averages the channels and darkens the result: (1, 0.5, 0) has a grey of 0.5 and becomes 0.35 in
// all three, at 0.8 of its alpha.
engine::colour greyed(const engine::colour& c) {
  const float grey = (c.r + c.g + c.b) / 3.0f;
  return {grey * 0.7f, grey * 0.7f, grey * 0.7f, c.a * 0.8f};
}

// Text drawn from `corner` (top left), wrapped at `width`; each line centred in it if asked.
void draw_text(ImDrawList* list, ImFont* font, float size, ImVec2 corner, float width, bool centred, ImU32 colour,
               const std::string& text) {
  if (!centred) {
    list->AddText(font, size, corner, colour, text.c_str(), nullptr, width);
    return;
  }
  // CalcWordWrapPositionA wants a factor of the loaded font size, while CalcTextSizeA and AddText
  // take pixels.
  const float scale = size / font->FontSize;
  float y = corner.y;
  const char* const text_end = text.c_str() + text.size();
  const char* line = text.c_str();
  while (line < text_end) {
    const char* paragraph_end = std::find(line, text_end, '\n');
    const char* end = font->CalcWordWrapPositionA(scale, line, paragraph_end, width);
    if (end == line) end = paragraph_end;  // nothing fits: draw it whole
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, line, end);
    // A line wider than `width` starts at the left edge instead of left of it.
    list->AddText(font, size, ImVec2(corner.x + std::max(0.0f, (width - extent.x) * 0.5f), y), colour, line, end);
    y += size;
    line = end;
    while (line < paragraph_end && *line == ' ') ++line;
    // Steps over one newline only, so two in a row leave an empty line.
    if (line == paragraph_end && paragraph_end < text_end) ++line;
  }
}

// ImGui does not show what follows ##. The address keeps the id unique among live elements and the
// same from frame to frame, so focus and cursor stay with their entry.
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
  // Keeps ImGui from writing window settings to disk.
  io.IniFilename = nullptr;
  if (io.Fonts->AddFontFromFileTTF(font.c_str(), font_pixels) == nullptr) {
    // The destructor will not run after this throw, so the context is freed here.
    ImGui::DestroyContext();
    throw std::runtime_error("cannot load the font " + font.string());
  }
  ImGui::StyleColorsDark();
  ImGui::GetStyle().FrameRounding = 6.0f;
  ImGui_ImplSDL2_InitForOpenGL(window, gl_context);
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

// The backends still use the ImGui context while they shut down, so it goes last.
ui_painter::~ui_painter() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ui_painter::process_event(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

// ImGui does not count shapes in the background list as windows, so `over_ui_` speaks for them and
// WantCaptureMouse for the text entries.
bool ui_painter::wants_mouse() const { return over_ui_ || ImGui::GetIO().WantCaptureMouse; }

bool ui_painter::wants_keyboard() const { return ImGui::GetIO().WantTextInput; }

int ui_painter::draw(const scene_index& index, const engine::camera* camera, engine::screen_size screen) {
  // The backends go first: SDL's sets the display size, time and mouse state that ImGui::NewFrame
  // reads.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  const float height = static_cast<float>(screen.height);
  const float width = static_cast<float>(screen.width);
  const engine::vector2 screen_pixels{width, height};
  ImDrawList* back = ImGui::GetBackgroundDrawList();
  ImFont* font = ImGui::GetFont();
  const ImGuiIO& io = ImGui::GetIO();

  std::vector<engine::ui_element*> elements;
  for (engine::ui_element* element : index.ui_elements())
    if (element->owner().active_in_hierarchy()) elements.push_back(element);
  engine::sort_for_drawing(elements);
  // Labels hung in the world belong to the world's picture: every one of them goes under the
  // screen's panels and buttons, whenever its object was made.
  std::stable_partition(elements.begin(), elements.end(), [](const engine::ui_element* element) {
    const auto* label = dynamic_cast<const engine::text_label*>(element);
    return label != nullptr && label->in_world;
  });

  // The element under the pointer: the last drawn one that takes touches.
  const engine::vector2 pointer{io.MousePos.x, height - io.MousePos.y};
  engine::ui_element* under = nullptr;
  if (ImGui::IsMousePosValid())
    for (engine::ui_element* element : elements)
      if (engine::takes_touches(*element) && engine::group_alpha(element->owner()) > 0.0f &&
          engine::screen_box_of(*element, screen_pixels).contains(pointer))
        under = element;
  over_ui_ = under != nullptr;

  for (engine::ui_element* element : elements) {
    const engine::scene_object& object = element->owner();
    const float alpha = engine::group_alpha(object);
    if (alpha <= 0.0f) continue;
    const engine::screen_box box = engine::screen_box_of(*element, screen_pixels);
    // The game places elements from the bottom left; ImGui from the top left.
    const ImVec2 size(box.max.x - box.min.x, box.max.y - box.min.y);
    // With a height of 800, a box from y 100 to 150 runs from 650 down to 700 in ImGui's terms.
    const ImVec2 corner(box.min.x, height - box.max.y);
    const ImVec2 far_corner(box.max.x, height - box.min.y);

    // The entry is tried first, so an element that casts to both types is never drawn as a plain
    // label.
    auto* const entry = dynamic_cast<engine::text_entry*>(element);
    auto* const label = entry ? nullptr : dynamic_cast<engine::text_label*>(element);
    if (label != nullptr) {
      if (label->text.empty()) continue;
      if (label->in_world) {
        if (camera == nullptr) continue;
        const engine::vector3 at = camera->world_to_screen_point(object.position());
        // A depth of zero or less is not in front of the camera, so the label has no place on
        // screen.
        if (at.z <= 0.0f) continue;
        const ImVec2 extent = font->CalcTextSizeA(label->font_size, 1e9f, 0.0f, label->text.c_str());
        back->AddText(font, label->font_size, ImVec2(at.x - extent.x * 0.5f, height - at.y - extent.y * 0.5f),
                      colour_of(label->tint, alpha), label->text.c_str());
      } else {
        draw_text(back, font, label->font_size, corner, size.x, label->centred, colour_of(label->tint, alpha),
                  label->text);
      }
      continue;
    }
    if (auto* picture = dynamic_cast<engine::image*>(element)) {
      // The fill grows from the left: 0.25 of a box 200 wide paints 50 pixels. The edge below
      // still frames the whole box, even when nothing is filled.
      const float fill = std::clamp(picture->fill_amount, 0.0f, 1.0f);
      if (fill > 0.0f)
        back->AddRectFilled(corner, ImVec2(corner.x + size.x * fill, far_corner.y), colour_of(picture->tint, alpha),
                            picture->corner_radius);
      if (picture->edge.a > 0.0f)
        back->AddRect(corner, far_corner, colour_of(picture->edge, alpha), picture->corner_radius, 0, 2.0f);
      continue;
    }
    if (auto* b = dynamic_cast<engine::button*>(element)) {
      const bool hovered = b == under && b->interactable;
      engine::colour fill = b->interactable ? b->tint : greyed(b->tint);
      if (hovered) fill = lighter(fill, io.MouseDown[0] ? 0.35f : 0.18f);
      back->AddRectFilled(corner, far_corner, colour_of(fill, alpha), 8.0f);
      back->AddRect(corner, far_corner, colour_of(lighter(fill, 0.4f), alpha * 0.6f), 8.0f, 0, 1.5f);
      // Measured with the same wrap width as the drawing below, so the height of the wrapped block
      // is what gets centred; the 8 pixels are a margin of 4 on each side.
      const ImVec2 extent = font->CalcTextSizeA(b->font_size, 1e9f, size.x - 8.0f, b->label.c_str());
      draw_text(back, font, b->font_size, ImVec2(corner.x + 4.0f, corner.y + (size.y - extent.y) * 0.5f), size.x - 8.0f,
                true, colour_of(b->interactable ? b->label_tint : greyed(b->label_tint), alpha), b->label);
      continue;
    }
    if (entry == nullptr) continue;

    ImGui::SetNextWindowPos(corner);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // The vertical padding grows with the box: a height of 62 gives 20 above and below, and
    // heights under 30 stay at 4.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, std::max(4.0f, (size.y - 22.0f) * 0.5f)));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
    const std::string id = window_id(element);
    if (ImGui::Begin(id.c_str(), nullptr, flags)) {
      // The font is loaded at 32 pixels, so an entry of size 24 gets a scale of 0.75.
      ImGui::SetWindowFontScale(entry->font_size / font_pixels);
      ImGui::SetNextItemWidth(size.x);
      ImGui::InputTextWithHint(id.c_str(), entry->placeholder.c_str(), &entry->text);
      // The limit is compared with the text's length in bytes. With a limit of 4, "café" has 5
      // bytes in UTF-8 and a cut at 4 would split the é, so `keep` drops to 3 and "caf" is left.
      if (entry->character_limit > 0 && entry->text.size() > static_cast<std::size_t>(entry->character_limit)) {
        // Cut at a character's first byte, never inside one.
        std::size_t keep = static_cast<std::size_t>(entry->character_limit);
        while (keep > 0 && (static_cast<unsigned char>(entry->text[keep]) & 0xC0u) == 0x80u) --keep;
        entry->text.resize(keep);
      }
    }
    // ImGui wants an End for each Begin, whatever Begin returned, and the pop count has to match
    // the four pushes above.
    ImGui::End();
    ImGui::PopStyleVar(4);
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

}  // namespace vantorel::platform
