// Settings of the renderer, read as every program reads its settings: the environment first,
// then the data directory's quillary.conf (KEY=VALUE lines, # comments).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillary::render {

std::optional<std::string> render_setting(const std::filesystem::path& data_dir,
                                          const std::string& key);

}  // namespace quillary::render
