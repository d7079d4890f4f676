#pragma once
#include "data/lottery.h"

// What the results matrix is browsing, shared with the windows it opens: manual entry reads the
// last contest to propose the next one and sets it after a save; the results table reads the
// current lottery. One instance for the whole program.
namespace ResultsBrowser {

struct State
{
    int lottery = Lottery::DuplaSena;
    // First and last contest of the current lottery; 0 when it has no result.
    int firstContest = 0;
    int lastContest = 0;
};

State& state();

} // namespace ResultsBrowser
