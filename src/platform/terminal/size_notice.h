#pragma once
// The notice shown while the terminal is smaller than 80x24, the least that
// shows every screen. It is one row, shortened to the terminal's width so
// that no number is ever cut or wrapped onto the next row: the whole
// sentence with the way out, the sentence, then the sizes, then the needed
// size alone, then nothing.

#include <string>

namespace varnethil {

std::string size_notice_text(int rows, int columns);

}  // namespace varnethil
