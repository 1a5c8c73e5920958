// The reference for the benchmark: the plainest ncurses program with the
// same task as the main menu. Eight lines centred on rows 7-14, yellow on
// blue, the highlighted one yellow on brown; Up and Down move the highlight,
// q ends. Default ncurses settings throughout.

#include <curses.h>

#include <clocale>
#include <cstring>

namespace {

const char* const kEntries[8] = {"First Entry", "Second Entry", "Third Entry",   "Fourth Entry",
                                 "Fifth Entry", "Sixth Entry",  "Seventh Entry", "Last Entry"};

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  const short yellow = COLORS >= 16 ? 11 : COLOR_YELLOW;
  init_pair(1, yellow, COLOR_BLUE);
  init_pair(2, yellow, COLOR_YELLOW);
  bkgd(COLOR_PAIR(1));
  int highlight = 0;
  for (;;) {
    for (int i = 0; i < 8; ++i) {
      attrset(COLOR_PAIR(i == highlight ? 2 : 1));
      mvaddstr(6 + i, 40 - static_cast<int>(std::strlen(kEntries[i])) / 2, kEntries[i]);
    }
    const int key = getch();
    if (key == 'q') break;
    if (key == KEY_DOWN) highlight = (highlight + 1) % 8;
    if (key == KEY_UP) highlight = (highlight + 7) % 8;
  }
  endwin();
  return 0;
}
