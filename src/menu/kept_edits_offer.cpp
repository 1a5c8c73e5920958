#include "menu/kept_edits_offer.h"

#include <time.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/header.h"
#include "base/quoted_name.h"
#include "menu/yes_no_question.h"
#include "party/kept_edits.h"
#include "party/party_file_name.h"

namespace varnethil {
namespace {

// "MM/DD/YY at HH:MM" in local time: the header's date, the 24-hour clock.
std::string kept_time_text(const timespec& modified) {
  tm local{};
  if (::localtime_r(&modified.tv_sec, &local) == nullptr) return "--/--/-- at --:--";
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d at %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100,
                local.tm_hour, local.tm_min);
  return text;
}

}  // namespace

void offer_kept_edits(App& app) {
  std::optional<KeptEdits> kept = find_kept_edits(app.files, app.party_file);
  if (!kept) return;
  Screen& screen = app.screen;
  draw_header(screen);
  screen.set_cursor_visible(true);
  // Named as the keeper's line named it: beside the file as it was given.
  const std::string path = path_in_directory(app.party_file.directory_path(), kept->name);
  const std::string line =
      (quoted_name(path, NameCharset::kAscii) + " holds changes kept on " + kept_time_text(kept->modified) + ".")
          .substr(0, kScreenColumns);
  const YesNoAnswer answer = ask_until_yes_or_no(screen, 10, line.c_str(), "Edit them instead? (Y/N):", 26, "N");
  if (!answer.yes || answer.exit == FieldExit::FIELD_ESCAPE) return;
  // The file to save stays the party file, with its own tail.
  app.party.image = kept->image;
  app.party.changes_made = true;
  app.kept_edits_taken = std::move(kept);
}

}  // namespace varnethil
