#pragma once
#include "app/cli/Options.hpp"
#include "app/platform/RecordingPlatform.hpp"
#include "engine/Host.hpp"

namespace oneline {

// The headless front end: runs the script of --script on the host at 1/60 s per frame, then
// writes --state (after finishing a scene load the last step asked for). `platform` is the
// recording platform the run was set up with; its addresses go into the state as "openedUrls".
// Returns the process exit code: 0 (or the code a quit asked for), 1 when the state cannot be
// written, 2 for a bad script or a step that cannot run.
int RunHeadless(const Options& options, engine::Host& host, const platform::RecordingPlatform& platform);

}  // namespace oneline
