#pragma once
#include <vector>

namespace zadozudavu {

// The row of holes: one scale for every hole, so that the whole row fits, and each hole's centre.
struct WordLayout {
  double scale = 1;
  double width = 0;  // of the laid-out row, gaps included
  std::vector<double> centres;
};

// `widths` are the holes' widths before scaling. The gaps between neighbours are never scaled; a
// row wider than `maxWidth` is shrunk as a whole to fit. The row is centred on `centreX`.
WordLayout layoutWord(const std::vector<double>& widths, double gap, double maxWidth, double centreX);

}  // namespace zadozudavu
