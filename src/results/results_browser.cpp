/*
 * Gives the single program-wide State, created on first call.
 */
#include "results/results_browser.h"

ResultsBrowser::State& ResultsBrowser::state()
{
    static State shared;
    return shared;
}
