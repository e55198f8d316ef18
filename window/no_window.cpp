/*
 * Turns the session's display settings into an ordered list of video drivers, and the record of a
 * failed attempt into one French sentence. The functions keep no state. Screen supplies the names
 * that an Attempt holds, and NoWindowLine joins them unchanged, so their wording must fit its
 * grammar.
 */
#include "window/no_window.h"

#include <algorithm>

namespace dai {

bool SameDriver(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::vector<std::string> DriversToTry(const Displays& displays) {
  std::vector<std::string> drivers;
  const std::string_view named = displays.videoDriver;
  for (size_t from = 0; from <= named.size();) {
    const size_t comma = std::min(named.find(',', from), named.size());
    // Empty pieces are skipped: "x11,,wayland" gives two drivers, and "," gives none, which leads
    // to the displays below. Spaces are kept as part of a name.
    if (comma > from) drivers.emplace_back(named.substr(from, comma - from));
    from = comma + 1;
  }
  // A variable that names no driver is as good as unset.
  if (!drivers.empty()) return drivers;
  if (!displays.x11.empty()) drivers.emplace_back("x11");
  if (!displays.wayland.empty()) drivers.emplace_back("wayland");
  return drivers;
}

bool WaylandReachable(const Displays& displays) {
  // A relative runtime directory counts as none.
  return displays.wayland.starts_with('/') || displays.runtimeDir.starts_with('/');
}

std::string Screen(const Displays& displays, std::string_view driver) {
  std::string screen;
  std::string_view display;
  if (SameDriver(driver, "x11")) {
    screen = "l'écran X11";
    display = displays.x11;
  } else if (SameDriver(driver, "wayland")) {
    screen = "l'écran Wayland";
    display = displays.wayland;
  } else {
    screen = "le pilote vidéo";
    display = driver;
  }
  // An unset display leaves the bare name, without a trailing space.
  if (!display.empty()) (screen += ' ') += display;
  return screen;
}

std::string NoWindowLine(const Attempt& attempt) {
  // What went wrong last leads; what was seen before it follows, joined by
  // "et".
  std::string line = "daiconv : la fenêtre ne s'ouvre pas";
  std::vector<std::string> clauses;
  if (!attempt.failedOn.empty()) {
    line += " sur " + attempt.failedOn;
    if (!attempt.error.empty()) line += " (" + attempt.error + ")";
  } else if (!attempt.bare.empty()) {
    // Told only when failedOn is empty.
    clauses.push_back(attempt.bare + " n'ouvre pas de fenêtre");
  }
  if (attempt.silent.size() == 1) {
    clauses.push_back(attempt.silent[0] + " ne répond pas");
  } else if (!attempt.silent.empty()) {
    std::string none;
    for (const std::string& screen : attempt.silent) none += (none.empty() ? "ni " : " ni ") + screen;
    clauses.push_back(none + " ne répondent");
  }
  if (!attempt.unreachable.empty()) clauses.push_back(attempt.unreachable + " est inaccessible sans XDG_RUNTIME_DIR");
  for (size_t i = 0; i < clauses.size(); ++i) {
    // Only a first clause with no failed screen before it takes the colon: " : A ne répond pas et
    // B est inaccessible...", but " sur C (error) et A ne répond pas".
    line += (i == 0 && attempt.failedOn.empty() ? " : " : " et ") + clauses[i];
  }
  return line + ".";
}

}  // namespace dai
