#pragma once

class BenchTable;

// How fast the editor moves through a long list (keys, a jump, the bar)
// and how a session holding one huge line is first shown and written back.
class NavigationBench
{
public:
    static void run(BenchTable &table);

private:
    static void benchMoves(BenchTable &table);
    static void benchHugeLineSession(BenchTable &table, int megabytes);
};
