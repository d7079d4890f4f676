/*
 * Returns the one shared State, created on its first use.
 */
#include "results/results_browser_state.h"

ResultsBrowser::State& ResultsBrowser::state()
{
    static State shared;
    return shared;
}
