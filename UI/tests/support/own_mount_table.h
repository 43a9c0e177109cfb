#pragma once
// As root a test process mounts in a mount table of its own, taken before main while the process
// has one thread, so that tests running beside it in other processes see no change (a change of
// their mount table breaks every watch of the engines there).

// Whether this process has a mount table of its own, which only root can take.
bool ownMountTable();
