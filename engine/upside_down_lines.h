#pragma once
// Lines that read upside down on a page that reads upright (a label or a panel printed the other
// way up): their words come in reading order but run from right to left, and their lines follow
// each other upwards, so set out as the page shows them they read backwards. Each run of such
// lines stacked one above the other is turned by half a turn about its own middle: its words then
// stand where the same text would stand set upright in the same box, and read in order.
#include <vector>

#include "model/geometry.h"

struct TextPage;
namespace nsPDFData {
class CTextWord;
}

// The half turn of one line of the text page: about the middle of the run of upside-down lines it
// belongs to; none for a line that reads upright (or any other way).
struct LineTurn {
  bool turned = false;
  float sumX = 0;  // the run's left and right edges added up: x goes to sumX - x
  float sumY = 0;  // its top and bottom added up: y goes to sumY - y
};

// One turn per line of the page, its blocks' lines in order.
std::vector<LineTurn> UpsideDownLineTurns(const TextPage& page);

// Moves the word's box and its characters' boxes by the line's turn.
void TurnWord(nsPDFData::CTextWord& word, const LineTurn& turn);
