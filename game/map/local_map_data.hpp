// The map download: rounds out the box of about 0.01 degrees around a position, clears the map
// files the game stored before, and fetches the box from the OpenStreetMap API's `map` call into
// the file named after the box; from the location start-up scene it moves on to the game world at
// once, without waiting for the transfer. While a transfer is under way it shows its progress.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class local_map_data : public engine::component {
public:
  // The address of the API's `map` call up to and including "bbox=". A setting of the program.
  static inline std::string base_url = "https://api.openstreetmap.org/api/0.6/map?bbox=";
  // The build index of the location start-up scene, which moves on to the next scene.
  static constexpr int location_startup_index = 1;

  // Where the transfer's progress is shown; the scene may leave it unset.
  engine::text_label* progress_label = nullptr;

  // Starts the download of the box around the position. The download goes on after it returns.
  void DataDownload(double latitude, double longitude);

  // Drives the transfer under way and shows its progress.
  void update() override;

private:
  void download_file(const std::string& url, const std::string& file_name);
  // Deletes the map files and the partial downloads the game left in the data directory; what went
  // wrong, or empty.
  std::string clear_map_files();
  // Logs (once) and shows why no map can be stored; the start-up stays where it is.
  void block(const std::string& why);

  // Why the map of the last call cannot be stored; empty when it can.
  std::string blocked_;
};

}  // namespace vantorel::game
