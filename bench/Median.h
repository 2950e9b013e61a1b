/*
 * Finds the median by sorting a copy, so the caller's order stays.
 */
#pragma once
#include <algorithm>
#include <vector>

inline double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t n = values.size();
  if (n == 0) return 0;
  /* An even count averages the middle two: 1, 2, 4, 9 gives 3. */
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
