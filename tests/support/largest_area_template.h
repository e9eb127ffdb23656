#pragma once
// The largest area template the reader accepts: `areas` table areas of `rules` row and `rules`
// column rules each, every rule list in shuffled order (a fixed shuffle, so every run reads the
// same text). Nine areas of 3,999 rules make about 1.9 MB, near the size cap and at the rule cap.
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

inline std::string LargestAreaTemplateText(int areas, int rules) {
  std::vector<int> order(static_cast<std::size_t>(rules));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  std::string text = "<root><Page1>";
  for (int m = 1; m <= areas; ++m) {
    const std::string grid = "Grid" + std::to_string(m);
    text += "<" + grid + "><Type>0</Type><Layout>0,0,4000,4000</Layout><Horilize>";
    for (int i : order) text += "<Line>0," + std::to_string(i) + ",4000,1</Line>";
    text += "</Horilize><Vertical>";
    for (int i : order) text += "<Line>" + std::to_string(i) + ",0,1,4000</Line>";
    text += "</Vertical><Cells/></" + grid + ">";
  }
  return text + "</Page1></root>";
}
