// The options and keys table and its two renderings: plain text wrapped for
// a terminal (--help) and troff for the manual page. Nothing here depends on
// the rest of the program, so the build's manual page writer links it alone.

#include "core/HelpText.h"

#include <cstddef>

#include "core/EncoderCommand.h"

namespace democore {

namespace {

// Builds one table of sections and walks it twice. terminalHelp() sets each entry in two columns
// with blanks and word wrapping, while manualPage() writes the same entry as troff macros and
// leaves the line filling to troff. Both return a finished string and print nothing; the helpers
// append to the string under construction, so each piece has to end its own line for the next to
// start cleanly. The table is the only state kept between calls: it is built on first use, when
// the encoder presets are also read, and is constant from then on.
const char* const kSummary =
    "Plays vella, a real-time audiovisual production. Without --no-dialog a configuration window "
    "first chooses the display mode, multisampling, fullscreen, sound and the glow.";

// The last column a wrapped line may fill. With the text starting after 23 characters, an entry's
// description has 79 - 23 = 56 characters a line.
constexpr std::size_t kWidth = 79;
// Width of the term column, its two leading blanks and at least one separating blank included.
constexpr std::size_t kTextColumn = 23;

// Appends the words of the text, broken before the line would pass kWidth;
// every line but the first starts with `indent` blanks.
void appendWrapped(std::string& out, const std::string& text, std::size_t column, std::size_t indent)
{
    // `column` is the number of characters the caller has already put on the current line, and
    // must match what was really written or the first line breaks in the wrong place. Widths are
    // counted in bytes, which equals columns for plain ASCII text.
    std::size_t start = 0;
    bool firstWord = true;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // Steps over the blank as well. After the last word this is one past the size, which ends
        // the loop.
        start = end + 1;
        // Two blanks in a row give an empty word. Skipping it collapses a run of blanks into one
        // and ignores blanks at either end.
        if (word.empty())
            continue;
        // The 1 is the blank before the word: at column 70 an 8-letter word reaches 70 + 1 + 8 =
        // 79 and stays, a 9-letter word reaches 80 and moves down. The first word is exempt,
        // because the caller has already placed the cursor for it. Words are not split, so one
        // longer than the line runs past the edge.
        if (!firstWord && column + 1 + word.size() > kWidth) {
            out += '\n' + std::string(indent, ' ');
            // The new line already holds the indent, so counting restarts there and not at 0.
            column = indent;
        } else if (!firstWord) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        firstWord = false;
    }
    // Written even for an empty text, so the caller can rely on starting at a new line.
    out += '\n';
}

// troff: a backslash is written \e, every hyphen as a minus sign (option
// names must be copyable), and a line may not start with a control character.
std::string troffEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Each input character is looked at once and the result goes to a separate string, so the
        // backslashes added here are not escaped a second time. "--fps" becomes "\-\-fps".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Only the first character is guarded, so the text must be a single line without line feeds.
    // The prefix \& prints nothing but keeps troff from taking a leading dot or apostrophe as a
    // request: ".part" becomes "\&.part".
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

// Takes a copy and changes only the letters a to z, whatever the locale; digits, blanks and other
// bytes pass through.
std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Must be called with `out` at the start of a line, since troff knows a macro by the dot in the
// first column; it leaves `out` at a line start again. The paragraph is escaped but the title is
// not, so titles have to be plain words.
void appendManualSection(std::string& out, const std::string& title, const std::string& paragraph)
{
    out += ".SH " + upper(title) + "\n" + troffEscaped(paragraph) + "\n";
}

// The --quality entry's text: every preset, what it is for and what it writes.
std::string qualityHelp()
{
    std::string text = "the encoder preset of --render:";
    for (const QualityPreset& preset : qualityPresets())
        text += std::string(" ") + preset.name + " (" + preset.purpose + "): " + preset.settings + ";";
    // Turns the semicolon after the last preset into a full stop. The text is never empty here
    // because of its opening phrase.
    text.back() = '.';
    return text;
}

}  // namespace

const std::vector<HelpSection>& helpSections()
{
    // Initialised on the first call, which C++ guarantees to happen once even with several
    // threads, and returned by reference until the program ends. The order written here is the
    // order in both renderings. Texts are plain: escaping and wrapping belong to the renderers, so
    // a new entry must contain no troff codes or line breaks.
    static const std::vector<HelpSection> sections = {
        {"Options",
         {
             {"--help", "", "show this text and exit"},
             {"--version", "", "print the version and the source commit, then exit"},
             {"--no-dialog", "", "accept the preselected settings, show no configuration window"},
             {"--windowed", "", "play in a window"},
             {"--fullscreen", "", "play fullscreen"},
             {"--mode", "WxH[@HZ]", "display mode, e.g. 1280x720 or 1920x1080@60"},
             {"--samples", "N", "multisampling: 0, 2, 4, 8 or 16 samples"},
             {"--no-sound", "", "play the music silently (the demo time still follows it)"},
             {"--neon", "", "switch the glow effect (\"Neon lights\") on"},
             {"--poetry", "", "run the poetry disk (data/poetry.txt) instead of the demo"},
             {"--developer", "", "developer mode (live keys, Tab GUI), whatever the script's democonfig says"},
             {"--watch", "", "reload data/ files as they are saved (the default in developer mode)"},
             {"--no-watch", "", "do not watch data/ (the default outside developer mode)"},
             {"--sync", "[HOST:]PORT",
              "in developer mode, take keyframe tracks from a tracker editor at that address (default "
              "localhost:1338), reconnecting about every second while it is away"},
             {"--data", "DIR",
              "directory that holds data/ (default: the current directory if it has data/script.txt, "
              "else the executable's directory, its parent or ../share/vella beside it)"},
             {"--capture", "DIR",
              "render without music and write DIR/frame_T.png at each time T of --at, then exit; the "
              "demo is simulated to each time without drawing the way there; drawn offscreen at the --mode "
              "size like --render"},
             {"--at", "T1,T2,...", "the capture times in ms, in the order given (an earlier time seeks back)"},
             {"--play-through", "",
              "with --capture: draw every frame of the --fps clock on the way to each time (the same "
              "pictures, slower; a check of the seek)"},
             {"--onscreen", "",
              "with --capture: draw in the window as playing does, not offscreen (the window must fit the screen)"},
             {"--render", "FILE",
              "render to a video through ffmpeg (e.g. demo.mp4; see --quality), 1280x720 unless --mode; every "
              "frame is drawn offscreen, so the size need not fit the screen: any width and height up to the "
              "graphics driver's largest framebuffer (GL_MAX_RENDERBUFFER_SIZE and GL_MAX_TEXTURE_SIZE, 16384 with "
              "Mesa; a larger size is a one-line error), --samples up to its GL_MAX_SAMPLES; Ctrl+C stops and keeps a "
              "playable file"},
             {"--frames", "DIR", "render to PNG frames DIR/frame_000000.png, ..."},
             {"--fps", "N",
              "frames per second of --render, --frames and --capture --play-through (1 to 240, default 60)"},
             {"--from", "MS", "first time rendered (default 0)"},
             {"--to", "MS", "end of the render (default: the script's end time)"},
             {"--quality", "PRESET", qualityHelp()},
             {"--blur", "N",
              "motion blur for --render, --frames and --capture: N moments (2 to 64, whole milliseconds) over a "
              "shutter open half of each frame's interval from the frame's time on, averaged in linear light; "
              "the same video twice is the same file"},
             {"--convert", "WHERE",
              "where --render converts frames to Y'CbCr planes: auto (the default: cpu when the graphics driver "
              "draws on the processor), gpu (a shader) or cpu"},
             {"--no-pbo", "", "read every frame back on the frame loop (no reading thread, no pixel buffer objects)"},
             {"--jobs", "N|auto",
              "with --render: render the span in pieces by N vella processes at once and join them without "
              "re-encoding, the music added once (auto: one process for every 3 cores this process may use; "
              "default 1, this process alone). Ctrl+C or Escape stops every process; the frames finished "
              "from the span's start on, without a gap, are joined into a playable file, or nothing is left "
              "when there are none"},
             {"--pieces", "N",
              "with --jobs or --render-plan: cut the span into N pieces of whole half-second groups "
              "(default: 3 a job, none under 5 s)"},
             {"--render-plan", "PLAN",
              "with --render: write the pieces and the command that renders one to the file PLAN, for "
              "tools/render_parallel.sh, tools/render_slurm.sh or another job runner, instead of rendering"},
             {"--piece", "", "render one piece of a plan: the video alone, renamed from FILE.part when complete"},
             {"--join", "PLAN", "join the rendered pieces of PLAN into its video with the music, then exit"},
             {"--loops", "N",
              "play the whole production N times in one run (a soak test; default 1); log.txt gets the "
              "resident memory after each pass"},
         }},
        {"Keys",
         {
             {"Escape", "", "end the production (the poetry disk: back to the index, from there quit)"},
         }},
        {"Keys in developer mode",
         {
             {"Left / Right", "", "seek 1 s back / forward per frame held (2 ms with Shift)"},
             {"Space", "", "pause and resume music and scenes"},
             {"S", "", "mute / unmute the music"},
             {"F1", "", "reload the script and the shaders and start every scene afresh (every frame the key is held)"},
             {"F2", "", "as F1"},
             {"F3", "", "reload the script and the shaders once, keeping every scene's running state"},
             {"J", "", "jump to the script's jumptime, reload and re-initialise"},
             {"Enter", "", "time mark: press and release writes \"start duration\" (ms) to log.txt"},
             {"F6 / F7", "",
              "loop start / loop end at the current time; at the loop end music and scenes go back to the loop start"},
             {"F8", "", "clear the loop"},
             {"F5", "", "save the parameter namespaces and texture settings to script_saved.txt"},
             {"Tab", "", "show or hide the developer GUI"},
             {"Ctrl+1 / 2 / 3", "", "GUI view: timeline, spline editor, only the small panels"},
         }},
        {"Keys of the poetry disk",
         {
             {"1 ... 9, 0", "", "on the index: read poem 1 ... 9, 0 is poem 10"},
             {"C", "", "on the index: credits"},
             {"Up / Down, wheel", "", "scroll the poem"},
             {"Page Down / Up", "", "scroll the poem by a page (also Space / Backspace)"},
             {"A ... Z", "", "play song 1 ... 26 of the jukebox"},
             {"F1", "", "read data/poetry.txt and the poems again"},
         }},
    };
    return sections;
}

std::string terminalHelp()
{
    std::string out = "usage: vella [options]\n\n";
    appendWrapped(out, kSummary, 0, 0);
    for (const HelpSection& section : helpSections()) {
        out += "\n" + section.title + ":\n";
        for (const HelpEntry& entry : section.entries) {
            // Built apart from `out` because its length decides the padding below. "  --fps N" is
            // 9 characters, so 14 blanks follow.
            std::string term = "  " + entry.term;
            if (!entry.argument.empty())
                term += " " + entry.argument;
            out += term;
            // The 1 keeps at least one blank between term and text: a term of 22 characters still
            // shares the line, one of 23 gets a line to itself. The check also protects the
            // unsigned subtraction below, which would wrap to a huge count for a term longer than
            // the column.
            if (term.size() + 1 > kTextColumn) {
                out += '\n';
                // The term has already been written; emptying it makes the padding below the full
                // 23 blanks of a fresh line.
                term.clear();
            }
            out += std::string(kTextColumn - term.size(), ' ');
            // The first 23 is the position already reached on this line, the second the indent of
            // the lines that follow.
            appendWrapped(out, entry.text, kTextColumn, kTextColumn);
        }
    }
    out += "\nBad values print one line on stderr and exit with code 2.\n";
    return out;
}

std::string manualPage(const std::string& version)
{
    // The empty argument is the date field of .TH. Leaving it blank makes the page depend on the
    // version and the table alone, not on the day it was built.
    std::string out = ".TH VELLA 6 \"\" \"vella " + troffEscaped(version) + "\" \"Games\"\n";
    out += ".SH NAME\nvella \\- a real\\-time audiovisual production (a demo)\n";
    out += ".SH SYNOPSIS\n.B vella\n[\\fIoptions\\fR]\n";
    appendManualSection(out, "Description", kSummary);
    // appendManualSection() takes one paragraph and has ended its line, so .PP can open a second
    // one under the same heading.
    out += ".PP\n" +
           troffEscaped("The production script data/script.txt and every resource are read from the data "
                        "directory; in developer mode the script, the shaders and the splines can be "
                        "edited while the production plays.") +
           "\n";
    for (const HelpSection& section : helpSections()) {
        out += ".SH " + upper(section.title) + "\n";
        for (const HelpEntry& entry : section.entries) {
            // .TP takes the next line as the tag and what follows as the indented description.
            // Since the tag line starts with the font change \fB, a term beginning with a dot
            // could not be read as a request.
            out += ".TP\n\\fB" + troffEscaped(entry.term) + "\\fR";
            // The blank belongs to the argument, so a term without one ends directly at its font
            // reset.
            if (!entry.argument.empty())
                out += " \\fI" + troffEscaped(entry.argument) + "\\fR";
            // The line feed ends the tag; without it the description would become part of the tag.
            out += "\n" + troffEscaped(entry.text) + "\n";
        }
    }
    appendManualSection(out, "Files",
                        "log.txt is written to the current directory when it is writable, else to "
                        "$XDG_STATE_HOME/vella/ (default ~/.local/state/vella/). What developer mode saves "
                        "(script_saved.txt, splines/) goes into the data directory when it is writable, "
                        "else to $XDG_DATA_HOME/vella/ (default ~/.local/share/vella/), where spline files "
                        "are also looked for first. The installed data is in /usr/share/vella/data/.");
    appendManualSection(out, "Exit status",
                        "0 when the production ends normally, 1 when no window can be opened or a capture "
                        "or render fails, 2 for a bad option value, 130 when Ctrl+C stops a render.");
    out += ".SH SEE ALSO\n.BR ffmpeg (1)\n";
    return out;
}

}  // namespace democore
