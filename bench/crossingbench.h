#pragma once

class BenchTable;

// Lines holding U+0345, a non-word unit that folds like the letter iota,
// against the same lines without it.
void benchCrossingLines(BenchTable &table);
