#pragma once

// Thrown by the progress callback of a long run when the user stops it: the engine lets its
// transaction roll back, shows nothing and returns no value, so everything stays as it was
// before the run.
struct RunCancelled
{
};
