// oneline-levels: checks, solves, generates and measures level figures and catalogues.
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "Commands.hpp"
#include "app/platform/DesktopServices.hpp"

namespace {

// Every subcommand, in the order --help lists them. A new command is one more row here.
constexpr std::array kCommands = {
    Command{"validate", "validate FILE...",
            "Checks level files and catalogues (a catalogue is a file with a top-level \"levels\" array; every\n"
            "level it lists is checked too, and the catalogue needs more than 14 levels with an ordinary one at\n"
            "position 14 or later). Level checks: field types and ranges, edge ends on their corners, one-stroke\n"
            "traceability (connected, 0 or 2 odd corners, no corner without edges), corners at least 1.2 apart,\n"
            "no corner within 0.6 of an edge it does not belong to, edges leaving a corner at least 20 degrees\n"
            "apart, no crossing edges unless \"crossings\" is true, every point inside the play area (x in\n"
            "[-4.5, 4.5], y in [-6, 6] at cameraSize 10, scaled with it), and a hint, when there is one, whose\n"
            "played route traces every edge once and whose speed is above 0, and curved edges that turn at most\n"
            "8 degrees between neighbouring segments. Legibility: edges that share no corner stay two level\n"
            "line widths apart (centre to centre) except where straight edges cross in a level that allows it,\n"
            "curved edges never cross, and the figure's larger extent fills at least 55% of the free board at\n"
            "9:16 (the full width, or the height between the top bar and the bottom buttons) by its cameraSize.\n"
            "Prints one line per problem;\n"
            "exit 0 when none, 1 otherwise.",
            RunValidate},
    Command{"solve", "solve FILE [--hint]",
            "Prints one one-stroke route of a level: the start corner, the corners visited and the edges taken.\n"
            "With --hint, writes the route's world points as the level's hint route (under \"spline\" when the\n"
            "figure or hint uses splines, else under \"points\"), keeping the hint's speed and wait time or\n"
            "setting speed 3 and wait time 1 when the level has no hint. Exit 1 when no route exists.",
            RunSolve},
    Command{"generate",
            "generate --seed N --count K --out DIR [--start-difficulty D] [--end-difficulty D] [--prefix NAME]",
            "Writes K figures DIR/NAME-000.json ... (NAME defaults to \"gen\"), each with its hint, each passing\n"
            "validate. Grades run evenly from --start-difficulty to --end-difficulty (0 to 1; defaults 0.1 and 1):\n"
            "higher grades have more corners and edges, more often exactly two odd corners (so only two valid\n"
            "starts) and more often curved spline edges. The same seed and arguments give the same files.",
            RunGenerate},
    Command{"stats", "stats FILE...",
            "For each level (each level listed by a catalogue, with its position and hard flag): edges, corners,\n"
            "odd corners, valid start corners, and difficulty, the share of 4000 random legal strokes that get\n"
            "stuck before tracing every edge, and grade, the difficulty as a player meets it (as order uses it).",
            RunStats},
    Command{"render",
            "render FILE --out PNG [--size WxH] [--hint] | render CATALOGUE [--out DIR] [--sheet PNG] [--size WxH] "
            "[--hint]",
            "Draws level figures as PNG pictures: the edges in the level line colours, the corners as dots and,\n"
            "with --hint, the hint route dashed with an arrow at its start. For a level file, --out names the\n"
            "picture. For a catalogue, --out DIR writes one picture per level (DIR/001.png in catalogue order)\n"
            "and --sheet PNG a contact sheet of every level in rows of ten, with its position and a HARD mark on\n"
            "hard levels.\n"
            "--size sets the size of each picture (default 600x600). Exit 1 when a level cannot be read.",
            RunRender},
    Command{"smooth", "smooth FILE...",
            "Adds points to every curved edge that turns more than 8 degrees between neighbouring segments, on\n"
            "a smooth curve through its points, so the figure keeps its shape; a level with a hint gets its hint\n"
            "traced again over the new points. Rewrites the level files (a catalogue: every level it lists).\n"
            "Exit 1 when a file cannot be read or written.",
            RunSmooth},
    Command{"order", "order CATALOGUE",
            "Orders the catalogue's figures by the grade a player meets (edges, corners with three or more\n"
            "edges, two valid starts only, wrong choices that show late), easiest first. Each position keeps\n"
            "its hard flag, colour and time; a hard position takes the figure four places further on, so it is\n"
            "harder than its neighbours. Rewrites the catalogue. Exit 1 when a file cannot be read or written.",
            RunOrder},
    Command{"course", "course CATALOGUE",
            "Checks the catalogue as a course: at least 150 levels, at least 100 of them designed figures with a\n"
            "\"name\" (generated \"gen\" figures only in the last third, mirror-symmetric and without dangling\n"
            "tails); levels 1-3 may be\n"
            "plain loops, from level 4 on at least 5 of every 10 levels in a row have exactly two odd corners, at\n"
            "most 4 plain loops among the first 27; the first curves, crossing figure, hard level and figure that\n"
            "passes a corner twice each arrive between levels 4 and 30, at least 3 levels apart; no dip in size,\n"
            "difficulty rising from the first quarter to the last; every hard level has exactly two odd corners,\n"
            "a difficulty in the top quarter of the 5 levels on each side and a grade above the levels since the\n"
            "hard level before; no two figures with the same corner degrees and layout (mirror images included).\n"
            "Prints one line per problem; exit 0 when none, 1 otherwise.",
            RunCourse},
};

// The caller picks the stream: main passes stderr when no command was given, as that is a usage
// error, and stdout when help was asked for. The list comes from kCommands, so a new row shows up
// here without a change.
void PrintHelp(std::ostream& out) {
  out << "usage: oneline-levels COMMAND [ARGS]\n\n"
         "Level tool of the one-stroke drawing game.\n\nCommands:\n";
  // The leading newline sets each command off with a blank line, and the closing one is added here
  // because the descriptions end without it. A synopsis starts at the command name; where it holds
  // two forms, as render's does, only the first gets the program name in front.
  for (const auto& c : kCommands) out << "\n  oneline-levels " << c.synopsis << "\n" << c.description << "\n";
  // These numbers are typed by hand while the code returns kExitOk, kExitProblems and kExitUsage,
  // so the text and the constants must change together.
  out << "\nExit status: 0 success, 1 problems found, 2 usage error.\n"
         "'oneline-levels COMMAND --help' describes one command.\n";
}

// Returns a pointer into kCommands, which lasts as long as the program, so the caller neither owns
// nor frees it. An unknown name gives nullptr, which main tests before use. If two rows shared a
// name, the first would win.
const Command* FindCommand(std::string_view name) {
  // Comparing with a string_view compares the text, not addresses, and the whole name must match:
  // neither "val" nor "Validate" finds "validate".
  for (const auto& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

// Settles general help, then the command name, then help for that command, and only then runs it.
// The services object is made before anything else and lives until main returns, so it is there
// for the whole run of a command.
int main(int argc, char** argv) {
  // Level and catalogue files are read and written as the game does.
  oneline::platform::DesktopServices services;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Must come before the first use of args[0], which does not exist when the program is started
  // without arguments.
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  // Only the first word counts here, and anything after it is ignored: "help solve" prints the
  // general help, while "solve --help" goes on to the search below.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(std::cout);
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  // An unknown name is refused before the search for --help, so "foo --help" ends as a usage error
  // and not as a request for help.
  if (!command) {
    std::cerr << "oneline-levels: unknown command '" << args[0] << "'; try 'oneline-levels --help'\n";
    return kExitUsage;
  }
  // A command sees only what follows its name: "solve a.json --hint" hands RunSolve the two
  // strings "a.json" and "--hint".
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // Looks at every position before the command runs, so no command can receive --help or -h, not
  // even as the value of an option: "generate --out -h" prints the help of generate and writes no
  // figures.
  for (const auto& a : rest)
    if (a == "--help" || a == "-h") {
      std::cout << "usage: oneline-levels " << command->synopsis << "\n\n" << command->description << "\n";
      return kExitOk;
    }
  // The command's return value becomes the exit status of the program. Streams cannot be copied,
  // so ToolIo only refers to these two, and a command that writes results to out and messages to
  // err lets a shell separate them.
  return command->run(rest, ToolIo{std::cout, std::cerr});
}
