/*
 * Turns the command line into an Options value, or into the first error met. ParseOptions walks
 * the arguments once from left to right; options with a value take the next argument, and each
 * value is checked before it is stored. A bad value ends the walk at once, so the caller must look
 * at the error before using the options, which may be half filled. Rules that span several options
 * are checked after the walk.
 */
#include "app/cli/Options.hpp"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "sdk/remote_config/DocumentFetch.hpp"

namespace oneline {

// The defaults in this text are typed by hand; 540x960 and scene 0 also stand in the Options
// struct, so change both together.
std::string UsageText() {
  return R"(Usage: oneline [options]
Trace every edge of the figure in one stroke.

  --data-dir DIR        where progress, settings and events are kept
                        (default: $XDG_DATA_HOME/oneline or ~/.local/share/oneline;
                        with --script: a fresh temporary folder, removed when the run ends)
  --catalogue FILE      level catalogue to play (default: the shipped levels/catalogue.json)
  --settings FILE       settings file (default: the shipped settings.json)
  --level N|FILE        start at catalogue position N (1 is the first level), or at the first
                        entry naming FILE (figures/star.json), stored as the level reached
  --seed N              seed the shared random generator
  --scene 0|1|2         scene to start with: 0 the splash (default), 1 the play scene,
                        2 the sketch pad (freehand curve drawing)
  --memory-mb N         report N megabytes of total memory to the game (the ad networks
                        are off at 1024 or less; the mediation network at 2060 or less);
                        0: the size is unknown and the memory gate is not applied
  --ads FILE            ad settings in place of "ads" of the settings file: the stand-in
                        networks' fill, delays, errors and paid values, the unit ids
  --remote-config URL|FILE
                        fetch the remote configuration from this http://, https:// or
                        file:// address, or this file (over remoteConfig.url in the settings)
  --consent accept|reject
                        answer the consent form ahead, as that choice on the form would
                        (stored like a real choice); without it a first start asks
  --fullscreen          start in fullscreen (F11 toggles it)
  --window WxH          window size (default 540x960)
  --headless            run without a window, driven by --script
  --script FILE         JSON array of steps (wait, frames, touch, stroke,
                        multitouch, press, key, prefs, screenshot, pause, advanceClock,
                        ad: "watch" or "close"); headless, or in the window at the
                        display's pace (the window closes when the script ends)
  --frame-log FILE      window: one JSON line per frame (step_ms with the drawing in
                        it, draw_ms, present_ms, rows, whole, presented)
  --state FILE          headless: write the game state as JSON after the last step,
                        once a scene load it asked for is over
  --screenshot-size WxH headless: size of screenshots (default 540x960)
  --screenshot-dir DIR  headless: folder for screenshots (default: the current folder)
  --quiet               do not echo the log to stderr
  -h, --help            show this help

Keys in the window: Escape closes the top-most dialog (with none open, it opens the
settings), F11 toggles fullscreen.
)";
}

// The whole text must be a number: "12x" fails because the parse stops early, while "", "+5" and
// values too big for a long long fail with an error code. Negative numbers pass, so callers check
// the range themselves.
static bool ParseInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at the first lowercase x, so "540X960" is refused, and so is "540x960x2", whose second
// half is not a number. Both sides must lie between 16 and 8192, and w and h are written only on
// success.
static bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  long long a, b;
  if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) return false;
  if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = int(a), h = int(b);
  return true;
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it again as an option. On failure the error is already set, and the caller only has to
    // return.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      // The walk goes on after this, so an unknown option later in the line still gives an error.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--script" || a == "--data-dir" || a == "--catalogue" || a == "--settings" || a == "--state" ||
               a == "--screenshot-dir" || a == "--ads" || a == "--frame-log") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = a + " needs a non-empty path";
        return r;
      }
      // A new path option needs its name both in the condition above and in this list; with only
      // the first, its value would be accepted and then lost.
      if (a == "--script") o.script = v;
      if (a == "--data-dir") o.dataDir = v;
      if (a == "--catalogue") o.catalogue = v;
      if (a == "--settings") o.settings = v;
      if (a == "--ads") o.ads = v;
      if (a == "--state") o.state = v;
      if (a == "--screenshot-dir") o.screenshotDir = v;
      if (a == "--frame-log") o.frameLog = v;
    } else if (a == "--level") {
      // Kept as text, because FindLevelPosition needs the loaded levels to tell whether it names
      // one.
      if (!value(o.level)) return r;
      if (o.level.empty()) {
        r.error = "--level needs a position or a figure file";
        return r;
      }
    } else if (a == "--seed") {
      long long n;
      if (!value(v)) return r;
      // ParseInt comes first in the test, so n is read only once it has been set. The upper bound
      // is the largest 32-bit unsigned value, checked before the cast below could cut anything
      // off.
      if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
        r.error = "--seed: \"" + v + "\" is not a number from 0 to 4294967295";
        return r;
      }
      o.seed = unsigned(n);
    } else if (a == "--scene") {
      long long n;
      if (!value(v)) return r;
      if (!ParseInt(v, n) || n < 0 || n > 2) {
        r.error = "--scene: \"" + v + "\" must be 0 (splash), 1 (play) or 2 (sketch pad)";
        return r;
      }
      o.scene = int(n);
    } else if (a == "--remote-config") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "--remote-config needs an address or a file";
        return r;
      }
      if (v.find("://") != std::string::npos) {
        // The same test as the settings file's remoteConfig.url, so both take the same addresses.
        if (!sdk::IsFetchableAddress(v)) {
          r.error = "--remote-config: the address must start with http://, https:// or file://";
          return r;
        }
        o.remoteConfig = v;
      } else {
        std::error_code ec;
        auto path = std::filesystem::absolute(v, ec);
        if (ec) {
          r.error = "--remote-config: \"" + v + "\" is not a usable path: " + ec.message();
          return r;
        }
        o.remoteConfig = "file://" + path.lexically_normal().string();
      }
    } else if (a == "--consent") {
      if (!value(v)) return r;
      if (v != "accept" && v != "reject") {
        r.error = "--consent: \"" + v + "\" must be accept or reject";
        return r;
      }
      // The field stays unset without the option, which keeps "not answered" apart from a reject,
      // stored as false.
      o.consentAcceptAll = v == "accept";
    } else if (a == "--memory-mb") {
      long long n;
      if (!value(v)) return r;
      // The limit is 16777216, well inside an int. A given 0 is stored as a value and so differs
      // from leaving the option out.
      if (!ParseInt(v, n) || n < 0 || n > 1 << 24) {
        r.error = "--memory-mb: \"" + v + "\" is not a number of megabytes (0: unknown)";
        return r;
      }
      o.memoryMb = int(n);
    } else if (a == "--screenshot-size" || a == "--window") {
      if (!value(v)) return r;
      int w, h;
      if (!ParseSize(v, w, h)) {
        r.error = a + ": \"" + v + "\" is not a size like 540x960";
        return r;
      }
      if (a == "--window")
        o.windowWidth = w, o.windowHeight = h;
      else
        o.screenshotWidth = w, o.screenshotHeight = h;
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  // Checked after the walk so that --headless and --script may come in either order. A request for
  // help skips both checks. When both fail, the second message replaces the first.
  if (!o.help && o.headless && o.script.empty()) r.error = "--headless needs --script FILE";
  if (!o.help && o.headless && !o.frameLog.empty()) r.error = "--frame-log is for the window, not --headless";
  return r;
}

}  // namespace oneline
