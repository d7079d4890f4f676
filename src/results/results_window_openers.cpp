/*
 * Keeps the registered window openers in one function-local static, so registration and lookup
 * share it without depending on the order of static initialisation. Each setter replaces its slot
 * by move, and each getter returns a reference to its slot, which holds an empty function until
 * something is registered.
 */
#include "results/results_window_openers.h"

namespace {
struct Openers
{
    ResultsWindows::Opener importer;
    ResultsWindows::UpdateOpener updater;
    ResultsWindows::Opener table;
    ResultsWindows::Opener internet;
};

Openers& openers()
{
    static Openers registered;
    return registered;
}
} // namespace

void ResultsWindows::setImporter(Opener opener)
{
    openers().importer = std::move(opener);
}

void ResultsWindows::setUpdater(UpdateOpener opener)
{
    openers().updater = std::move(opener);
}

void ResultsWindows::setTable(Opener opener)
{
    openers().table = std::move(opener);
}

void ResultsWindows::setInternet(Opener opener)
{
    openers().internet = std::move(opener);
}

const ResultsWindows::Opener& ResultsWindows::importer()
{
    return openers().importer;
}

const ResultsWindows::UpdateOpener& ResultsWindows::updater()
{
    return openers().updater;
}

const ResultsWindows::Opener& ResultsWindows::table()
{
    return openers().table;
}

const ResultsWindows::Opener& ResultsWindows::internet()
{
    return openers().internet;
}
