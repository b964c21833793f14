/*
 * Builds the session's parts in the order session.h declares them, because later ones use earlier
 * ones: the keyboard and speaker take the owned console, and the clock and files read the config
 * already moved in.
 */
#include "core/session.h"

#include <optional>
#include <utility>

namespace quillary::core {

namespace {
std::optional<platform::DateTime> fixed_time(const platform::Config& config) {
  if (!config.today) return std::nullopt;
  return platform::Clock::parse(*config.today);
}
}  // namespace

Session::Session(platform::Config cfg, std::unique_ptr<platform::Console> console_in)
    : config(std::move(cfg)),
      console_owner(std::move(console_in)),
      console(*console_owner),
      screen(),
      keyboard(console, screen),
      speaker(console),
      clock(fixed_time(config)),
      files(config.data_dir, config.drives),
      state(),
      field_names(default_field_names()) {}

}  // namespace quillary::core
