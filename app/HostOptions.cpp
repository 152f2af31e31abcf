/*
 * Turns the command line into checked settings for the host, stopping at the first refusal with
 * one line of text in `error`. `parse` sets the plain switches itself and passes the rest to
 * `readValued`, which takes the following argument and hands it to the reader for that option; a
 * reader stores into the fields only once its text has passed. Screenshot times are held against
 * the run's length after the loop, so the arguments may come in any order. `runSeconds` and
 * `checkFrameSize` are for later, once the caller knows whether a window opens and how large a
 * frame the GL takes.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/renderer/Image.h"

namespace {

// A side of up to this many digits cannot overflow an int; longer ones are refused as too large.
constexpr size_t kMostSideDigits = 9;

// %g drops trailing zeros, so that 16.0 reads "16" and 2.5 reads "2.5" in a refusal.
std::string formatSeconds(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// A whole number of pixels written with digits only ("768"; not "7.68e2", "+768" or "0x300").
// False for anything else; `tooLong` tells a side with too many digits to hold.
bool readSide(const std::string& text, int& side, bool& tooLong) {
  tooLong = false;
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // Leading zeros do not count towards the limit: "0000000768" has ten digits but only three from
  // the first nonzero one, and is read as 768. A text of zeros alone finds no such digit and is
  // read as 0, which readSize then refuses.
  const size_t first = text.find_first_not_of('0');
  if (first != std::string::npos && text.size() - first > kMostSideDigits) {
    tooLong = true;
    return false;
  }
  side = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
  return true;
}

// A finite decimal number making up the whole text; strtod alone would take "nan", "inf",
// "0x1p3" and a number followed by anything.
bool readNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!allowed) return false;
  }
  // strtod sets errno on a range error but does not clear it, so a value left by an earlier call
  // would refuse a good number.
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // `end` short of the text's end refuses what the character check lets through: "1.5.2" stops at
  // the second dot, and "-" converts nothing. "1e999" is read to its end but is out of range.
  return end == text.c_str() + text.size() && errno == 0 && std::isfinite(value);
}

}  // namespace

bool HostOptions::parse(int argc, const char* const* argv, std::string& error) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--window") {
      window = true;
    } else if (arg == "--debug-menu") {
      debugMenu = true;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (!readValued(arg, argc, argv, i, error)) {
      return false;
    }
  }
  // With help asked for there is no run to hold the times against. The loop has still read all the
  // arguments, so a bad one before or after --help is refused first.
  if (help) return true;
  return checkScreenshotsInRun(error);
}

bool HostOptions::readValued(const std::string& arg, int argc, const char* const* argv, int& i, std::string& error) {
  const auto value = [&](const char* what, std::string& out) {
    if (i + 1 >= argc) {
      error = arg + ": needs a value (" + what + ")";
      return false;
    }
    // Whatever comes next is taken as the value, even another option: "--size --window" tries
    // "--window" as a size and is refused there.
    out = argv[++i];
    return true;
  };
  std::string text;
  // In each of these lines && keeps the reader from running without a value, so the "needs a
  // value" error is not overwritten.
  if (arg == "--resources") return value("a folder", text) && readResources(text, error);
  if (arg == "--size") return value("WxH", text) && readSize(text, error);
  if (arg == "--seconds") return value("a number of seconds", text) && readSeconds(text, error);
  if (arg == "--screenshot") return value("S:FILE", text) && readScreenshot(text, error);
  if (arg == "--back-key") return value("a number of seconds", text) && readBackKey(text, error);
  error = arg + ": unknown argument";
  return false;
}

bool HostOptions::readResources(const std::string& text, std::string& error) {
  std::error_code ignored;
  // The overload with an error code does not throw; a folder that cannot be examined counts as not
  // there.
  if (text.empty() || !std::filesystem::is_directory(text, ignored)) {
    error = "--resources " + text + ": no such folder";
    return false;
  }
  resources = text;
  return true;
}

bool HostOptions::readSize(const std::string& text, std::string& error) {
  const std::string named = "--size " + text + ": ";
  // Split at the first 'x': "1363x768" gives "1363" and "768". In "10x20x30" the second part is
  // "20x30", which readSide refuses for its 'x'; in "1363x" it is empty and refused too.
  const size_t x = text.find('x');
  int w = 0, h = 0;
  bool wideTooLong = false, highTooLong = false;
  const bool wideRead = x != std::string::npos && readSide(text.substr(0, x), w, wideTooLong);
  const bool highRead = x != std::string::npos && readSide(text.substr(x + 1), h, highTooLong);
  // Asked before the general refusal, because readSide returns false for a side that is too long
  // as well and the message would otherwise call it malformed.
  if (wideTooLong || highTooLong) {
    error = named + "far larger than any frame the GL takes";
    return false;
  }
  if (!wideRead || !highRead) {
    error = named + "not a frame size: two whole numbers of pixels, WxH (1363x768)";
    return false;
  }
  if (w < 1 || h < 1) {
    error = named + "a side is at least 1 pixel";
    return false;
  }
  // Stored only now that both sides have passed, so a refused size leaves the earlier one whole.
  // With --size given twice, the last one holds.
  width = w;
  height = h;
  sizeArgument = text;
  return true;
}

bool HostOptions::readSeconds(const std::string& text, std::string& error) {
  double s = 0.0;
  if (!readNumber(text, s) || s <= 0.0) {
    error = "--seconds " + text + ": not a positive number of seconds";
    return false;
  }
  seconds = s;
  secondsGiven = true;
  return true;
}

bool HostOptions::readScreenshot(const std::string& text, std::string& error) {
  const std::string named = "--screenshot " + text + ": ";
  // The first colon ends the time, so the path may hold colons of its own: "2.5:out/a:b.png" is
  // the file "out/a:b.png" at 2.5 s.
  const size_t colon = text.find(':');
  double at = 0.0;
  if (colon == std::string::npos || colon + 1 >= text.size()) {
    error = named + "not a time and a file, S:FILE";
    return false;
  }
  if (!readNumber(text.substr(0, colon), at) || at < 0.0) {
    error = named + "the time is not a number of seconds from 0";
    return false;
  }
  const std::string path = text.substr(colon + 1);
  if (!engine::Image::canSaveAs(path)) {
    error = named + "the file does not end in .png, .jpg or .jpeg";
    return false;
  }
  // Added to the list rather than replacing an earlier one, so the option may be repeated. `done`
  // starts false; the frame loop sets it when the time comes.
  screenshots.push_back({at, path, text, false});
  return true;
}

bool HostOptions::readBackKey(const std::string& text, std::string& error) {
  double at = 0.0;
  if (!readNumber(text, at) || at < 0.0) {
    error = "--back-key " + text + ": not a number of seconds from 0";
    return false;
  }
  backKeys.push_back({at, false});
  return true;
}

bool HostOptions::checkScreenshotsInRun(std::string& error) const {
  // Known before the run starts: a frame after its end can never be saved. A window without
  // --seconds has no end to be after; should it fall back to off-screen frames, a frame after
  // their end is named as not saved when the run ends.
  if (window && !secondsGiven) return true;
  for (const HostScreenshot& shot : screenshots) {
    // A time equal to the end is allowed: the frame loop saves after it has moved the elapsed time
    // on, so the frame that reaches 16 s can still serve "16:a.png" in a 16 s run.
    if (shot.atSeconds > seconds) {
      error = "--screenshot " + shot.argument + ": " + formatSeconds(shot.atSeconds) + " s is after the run's end at " +
              formatSeconds(seconds) + " s (--seconds)";
      return false;
    }
  }
  return true;
}

double HostOptions::runSeconds(bool windowOpen) const {
  // `windowOpen` is whether a window is really used, not whether --window was given: without a
  // display the run falls back to the default length. Infinity keeps the loop's `elapsed <
  // seconds` true until something else ends it.
  if (secondsGiven || !windowOpen) return seconds;
  return std::numeric_limits<double>::infinity();
}

bool HostOptions::checkFrameSize(int largestSide, std::string& error) const {
  if (width <= largestSide && height <= largestSide) return true;
  // The default size has no argument text to quote, so its name is put together from the numbers.
  error = "--size " + (sizeArgument.empty() ? std::to_string(width) + "x" + std::to_string(height) : sizeArgument) +
          ": larger than the largest frame the GL takes, " + std::to_string(largestSide) + " pixels a side";
  return false;
}

std::string HostOptions::usage(const char* program) {
  return std::string("usage: ") + program +
         " [--resources DIR] [--size WxH] [--seconds S] [--screenshot S:FILE]... [--back-key S]... [--window]"
         " [--debug-menu] [--verbose]\n"
         "  --resources DIR     a resource folder ahead of the placeholder pack\n"
         "  --size WxH          the frame size in whole pixels (1363x768 by default)\n"
         "  --seconds S         how long to run, in game seconds (16 by default; a window\n"
         "                      without it stays until it is closed or the game ends)\n"
         "  --screenshot S:FILE saves the frame shown at S seconds (.png, .jpg or .jpeg)\n"
         "  --back-key S        presses the back key (Escape) at S seconds\n"
         "  --window            a window instead of off-screen frames, when a display exists;\n"
         "                      the mouse is a finger, Escape the back key\n"
         "  --debug-menu        the game's debug buttons: \"Show Menu\" in every scene opens\n"
         "                      the test menu, which reaches every scene\n"
         "  --verbose           logs every request to the platform and every repeated line\n";
}
