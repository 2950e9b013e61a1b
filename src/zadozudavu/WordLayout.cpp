/*
 * Fits a row of widths into a maximum width and finds each item's centre.
 */
#include "zadozudavu/WordLayout.h"

#include <numeric>

namespace zadozudavu {

WordLayout layoutWord(const std::vector<double>& widths, double gap, double maxWidth, double centreX) {
  WordLayout layout;
  if (widths.empty()) return layout;
  const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
  const double gaps = static_cast<double>(widths.size() - 1) * gap;
  // Only the widths shrink: 100 and 100 with gap 8 and maximum 158 give (158 - 8) / 200 = 0.75,
  // with centres 41.5 either side of centreX.
  if (sum + gaps > maxWidth && sum > 0) layout.scale = (maxWidth - gaps) / sum;
  layout.width = layout.scale * sum + gaps;
  double cursor = centreX - layout.width / 2;
  for (const double width : widths) {
    layout.centres.push_back(cursor + layout.scale * width / 2);
    cursor += layout.scale * width + gap;
  }
  return layout;
}

}  // namespace zadozudavu
