#pragma once

// The plain way of counting draws into a frequency table, one lookup and one update per
// combination and draw, each statement committed on its own through the data module's
// shared queries. Kept as the yardstick of the counting engine: the tests check that both
// leave identical tables, the benchmark compares their speed.
void literalFrequencyUpdate(int size, int first, int last, int lottery);
