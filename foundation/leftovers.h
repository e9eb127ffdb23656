#pragma once
// Names for what a process writes before it is complete (hidden ".part" files and working
// folders beside an output, the private temporary folder), and the sweep that removes those of
// processes that have ended, so a killed run leaves nothing behind for long.
//
// Every such name carries the writer's process tag, "brevik-<machine>-<pid>-<start>-<unique>":
// <machine> is 16 hex digits (a hash of the host name, then the start of the boot id), <start>
// the process's start time in clock ticks since boot. The pid alone could be taken by a new
// process; with the start time and the boot it names one process only. Names of another host
// (a shared folder) are never removed: whether their writer still runs cannot be known here.
#include <string>
#include <string_view>

// "brevik-<machine>-<pid>-<start>" of the calling process.
std::string ProcessWorkTag();

// The tag with a part that is new on every call in this process ("...-<unique>"); no dots.
std::string UniqueWorkTag();

// True when `name` (a bare file name) ends in "<anything>.<tag>.part" or is "<tag>..." as made
// from UniqueWorkTag, and the process of the tag has ended on this machine.
bool IsLeftoverOfEndedProcess(std::string_view name);

// Removes the hidden ".<...>.<tag>.part" files and folders of ended processes directly in
// `folder`. Symbolic links are removed as links, never followed; what a running process (or one
// of another host) writes is left alone. Errors are ignored: a sweep is housekeeping.
void RemoveLeftovers(const std::string& folder);

// The same once per folder and process: later calls for a folder swept already return at once.
void RemoveLeftoversOnce(const std::string& folder);

// Removes the private temporary folders ("<tag>-XXXXXX") of this user's ended processes from
// the parent of the temporary folders ($TMPDIR or /tmp).
void RemoveTemporaryLeftovers(const std::string& parent);
