// Reads a track description: one statement per line, '#' starts a comment.
// Statements: title, tempo, key, seed, tail, peak, swing, voice, pattern (with ':'
// continuation lines), section and, inside a section, chords, play, sweep,
// fadein and fadeout. README.md beside this file documents the format.
#include "Track.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace musicgen {

namespace {

// Splits on whitespace, which includes the '\r' of a CRLF file, so a blank line gives an empty
// list in either format. No word returned is empty, which is what lets parseTrack read w[0][0]
// once it has checked the list itself.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// Succeeds only when the whole text is one finite number, so "12px", "nan" and "inf" are refused.
// `value` is written on success alone; a caller's default survives a failure.
bool parseFloat(const std::string& text, float& value)
{
    // strtod on "" stops at the terminator without reading anything, which would pass the test on
    // `end` below and turn a missing value into 0.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed)) {
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

bool parseInt(const std::string& text, int& value)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // Text too large for a long comes back as LONG_MAX or LONG_MIN, so this range test catches it
    // as well. The range also keeps the cast to int exact. Callers narrow it further, but only
    // after `value` has been written.
    if (*end != '\0' || parsed < -1000000 || parsed > 1000000) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

float clampf(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// Pitch class of a note name such as "A", "f#" or "Bb"; -1 when it is not one.
int pitchClass(const std::string& name)
{
    // Semitones above C, indexed by letter - 'A', which is why the row starts with A = 9 and wraps
    // to 0 at C.
    static const int natural[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name.size() > 2) {
        return -1;
    }
    // The cast matters where char is signed: toupper is undefined for negative values other than
    // EOF, and a UTF-8 byte would be one.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') {
        return -1;
    }
    int pc = natural[letter - 'A'];
    if (name.size() == 2) {
        if (name[1] == '#') {
            pc += 1;
        } else if (name[1] == 'b') {
            // A flat adds 11 instead of subtracting 1, so the remainder below is never taken of a
            // negative number. "Bb" gives 11 + 11 = 22, then 22 % 12 = 10; "Cb" gives 0 + 11 = 11.
            pc += 11;
        } else {
            return -1;
        }
    }
    return pc % 12;
}

// These characters decide how parseToken reads a whole token, so adding one that also occurs in
// numbers or scale degrees would change the meaning of existing tokens.
bool isDrumChar(char c)
{
    return c == 'x' || c == 'X' || c == 'g' || c == '.' || c == '-' || c == '*' || c == '|';
}

// Turns one pattern token into steps. Tokens made only of drum characters are
// read one character per step, so "x...x..." is eight steps.
bool parseToken(const std::string& token, std::vector<Step>& steps)
{
    // One character outside the drum set sends the whole token to the second form: "-" is a hold,
    // but "-1" is a chord tone because of its digit. An empty token would stay compact and add
    // nothing, so the code after this block can call back() on a string with at least one
    // character.
    bool compact = true;
    for (char c : token) {
        compact = compact && isDrumChar(c);
    }
    if (compact) {
        for (char c : token) {
            Step step;
            switch (c) {
            case 'x':
                step.kind = Step::Hit;
                step.velocity = 0.8f;
                break;
            case 'X':
                step.kind = Step::Hit;
                step.velocity = 1.0f;
                break;
            case 'g':
                step.kind = Step::Hit;
                step.velocity = 0.45f;
                break;
            case '-':
                step.kind = Step::Hold;
                break;
            case '*':
                step.kind = Step::Chord;
                break;
            case '|':
                // Continues the for loop, not just the switch, so a bar line skips the push_back
                // and takes no time: "x...|x..." is eight steps, not nine.
                continue;
            // Only '.' gets here; the fresh Step is already a Rest.
            default:
                break;
            }
            steps.push_back(step);
        }
        return true;
    }

    std::string body = token;
    Step step;
    // The accent is stripped before the rest is read, so it works with each form below: "3!" is
    // chord tone 3 at velocity 1.0, "s4?" scale degree 4 at 0.5. Without a suffix the step keeps
    // its default of 0.8.
    if (body.back() == '!') {
        step.velocity = 1.0f;
        body.pop_back();
    } else if (body.back() == '?') {
        step.velocity = 0.5f;
        body.pop_back();
    }
    // A bare "*" was handled as a drum character above; this branch is for the accented "*!" and
    // "*?".
    if (body == "*") {
        step.kind = Step::Chord;
    } else if (!body.empty() && body[0] == 's') {
        step.kind = Step::ScaleDegree;
        if (!parseInt(body.substr(1), step.value) || step.value < -60 || step.value > 60) {
            return false;
        }
    } else {
        // A token that was only "!" or "?" has an empty body by now. It lands here and parseInt
        // refuses it.
        step.kind = Step::ChordTone;
        if (!parseInt(body, step.value) || step.value < -30 || step.value > 30) {
            return false;
        }
    }
    // Reached only by a valid token, so a refused one leaves `steps` as it was.
    steps.push_back(step);
    return true;
}

// Applies "name=value" settings to a voice; unknown names and bad values are errors.
bool setVoiceOption(Voice& voice, const std::string& option, std::string& error)
{
    const size_t eq = option.find('=');
    if (eq == std::string::npos) {
        error = "expected name=value, got '" + option + "'";
        return false;
    }
    const std::string key = option.substr(0, eq);
    const std::string text = option.substr(eq + 1);
    // Handled apart from the table because it is an int and the table points at float members. It
    // is also stricter: an octave out of range is an error, while the knobs are clamped.
    if (key == "octave") {
        int octave = 0;
        if (!parseInt(text, octave) || octave < 0 || octave > 7) {
            error = "octave must be 0..7";
            return false;
        }
        voice.octave = octave;
        return true;
    }
    // Ties a setting's name to the Voice member it writes and to its limits. The name in the
    // description need not match the member: "env" sets envAmount. A new float setting needs just
    // one more row.
    struct Knob {
        const char* name;
        float Voice::*field;
        float low;
        float high;
    };
    static const Knob knobs[] = {
        {"gain", &Voice::gain, 0.0f, 4.0f},          {"pan", &Voice::pan, -1.0f, 1.0f},
        {"cutoff", &Voice::cutoff, 20.0f, 18000.0f}, {"resonance", &Voice::resonance, 0.0f, 0.95f},
        {"env", &Voice::envAmount, 0.0f, 16.0f},     {"attack", &Voice::attack, 0.0005f, 10.0f},
        {"decay", &Voice::decay, 0.001f, 10.0f},     {"sustain", &Voice::sustain, 0.0f, 1.0f},
        {"release", &Voice::release, 0.001f, 10.0f}, {"detune", &Voice::detune, 0.0f, 100.0f},
        {"width", &Voice::width, 0.0f, 1.0f},        {"reverb", &Voice::reverb, 0.0f, 2.0f},
        {"delay", &Voice::delay, 0.0f, 2.0f},        {"duck", &Voice::duck, 0.0f, 1.0f},
        {"tone", &Voice::tone, 0.0f, 16.0f},
    };
    for (const Knob& knob : knobs) {
        if (key == knob.name) {
            float value = 0.0f;
            if (!parseFloat(text, value)) {
                error = "bad number for " + key + ": '" + text + "'";
                return false;
            }
            // A number outside the limits is pulled to the nearest one without an error: "gain=9"
            // stores 4.
            voice.*knob.field = clampf(value, knob.low, knob.high);
            return true;
        }
    }
    error = "unknown voice setting '" + key + "'";
    return false;
}

// The comparison is exact, including case, so "Kick" is not a known type.
bool knownVoiceType(const std::string& type)
{
    static const char* types[] = {"kick", "snare", "clap", "hat",   "openhat", "crash", "riser",
                                  "bass", "pad",   "lead", "pluck", "keys",    "bell"};
    for (const char* known : types) {
        if (type == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns a reference into a static map, so each scale has one fixed address for the life of the
// program. parseTrack relies on this to recognise the fallback: an unknown name yields the very
// same object as "minor".
const std::vector<int>& scaleSteps(const std::string& name)
{
    static const std::map<std::string, std::vector<int>> scales = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},         {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},        {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
        {"lydian", {0, 2, 4, 6, 7, 9, 11}},        {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"harmonicminor", {0, 2, 3, 5, 7, 8, 11}},
    };
    const auto found = scales.find(name);
    return found != scales.end() ? found->second : scales.at("minor");
}

// Works in three passes: read the statements in order, cut the track to its maximum length, then
// check names against each other. A rejected statement leaves the earlier or default value in
// place and parsing goes on, so one call can report many errors. Callers must look at `errors`,
// since a Track comes back either way.
Track parseTrack(const std::string& text, std::vector<std::string>& errors)
{
    Track track;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Points into track.patterns. Map entries do not move when others are inserted, and the
    // pointer is cleared before another statement is handled.
    Pattern* openPattern = nullptr;  // the pattern that ':' lines continue
    int openPatternLine = 0;
    auto fail = [&errors](int number, const std::string& message) {
        errors.push_back("line " + std::to_string(number) + ": " + message);
    };

    // A pattern is checked once its last continuation line has been read.
    auto closePattern = [&]() {
        if (openPattern == nullptr) {
            return;
        }
        // `bars` is at least 1 here, so the remainder is defined. 32 steps over bars=2 pass with
        // 16 per bar; 30 steps over bars=4 leave 2 and the pattern is dropped.
        const size_t count = openPattern->steps.size();
        if (count == 0 || count % static_cast<size_t>(openPattern->bars) != 0) {
            fail(openPatternLine, "pattern " + openPattern->name + " has " + std::to_string(count) +
                                      " steps, not a multiple of its " + std::to_string(openPattern->bars) + " bars");
            // Destroys the Pattern behind openPattern, so the message has to be built first and
            // the pointer cleared afterwards.
            track.patterns.erase(openPattern->name);
        }
        openPattern = nullptr;
    };

    while (std::getline(in, line)) {
        ++lineNumber;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::vector<std::string> w = words(line);
        // Skipped before closePattern is called, so blank and comment lines may stand between the
        // ':' lines of a pattern.
        if (w.empty()) {
            continue;
        }
        // With no pattern open, a ':' line falls through to the statements below and is reported
        // there as unknown.
        if (w[0][0] == ':' && openPattern != nullptr) {
            // Cut from the raw line instead of using `w`, because the colon may touch the first
            // token, as in ":x...".
            const std::string rest = line.substr(line.find(':') + 1);
            for (const std::string& token : words(rest)) {
                if (!parseToken(token, openPattern->steps)) {
                    fail(lineNumber, "bad step '" + token + "'");
                }
            }
            continue;
        }
        // Any other statement ends the pattern. This has to come before the statement is handled,
        // because a second pattern of the same name would overwrite the one still waiting for its
        // check.
        closePattern();

        const std::string& keyword = w[0];
        // Section statements apply to the section added last. The pointer is fetched again for
        // each line since push_back may move the sections.
        Section* section = track.sections.empty() ? nullptr : &track.sections.back();

        if (keyword == "title") {
            // Taken from the raw line so that spacing inside the title survives; 5 is the length
            // of "title". A title without text becomes empty.
            const size_t start = line.find_first_not_of(" \t", line.find("title") + 5);
            const size_t end = line.find_last_not_of(" \t\r");
            track.title = start == std::string::npos ? "" : line.substr(start, end - start + 1);
        } else if (keyword == "tempo") {
            float tempo = 0.0f;
            // The lower bound also keeps the division by tempo in the length check away from zero.
            if (w.size() != 2 || !parseFloat(w[1], tempo) || tempo < 20.0f || tempo > 400.0f) {
                fail(lineNumber, "tempo must be one number between 20 and 400");
            } else {
                track.tempo = tempo;
            }
        } else if (keyword == "key") {
            const int pc = w.size() >= 2 ? pitchClass(w[1]) : -1;
            if (pc < 0) {
                fail(lineNumber, "key needs a note name such as A, F# or Bb");
            } else {
                track.tonic = pc;
                if (w.size() >= 3) {
                    track.scale = w[2];
                    // Compares addresses, not contents: sharing minor's object without being
                    // called "minor" means the name was not found. The tonic has been stored by
                    // then and stays.
                    if (&scaleSteps(w[2]) == &scaleSteps("minor") && w[2] != "minor") {
                        fail(lineNumber, "unknown scale '" + w[2] + "', using minor");
                        track.scale = "minor";
                    }
                }
            }
        } else if (keyword == "seed") {
            int seed = 0;
            // The sign is tested before the cast, which would turn -1 into a huge unsigned seed.
            if (w.size() != 2 || !parseInt(w[1], seed) || seed < 0) {
                fail(lineNumber, "seed must be a whole number from 0");
            } else {
                track.seed = static_cast<unsigned int>(seed);
            }
        } else if (keyword == "tail") {
            float tail = 0.0f;
            if (w.size() != 2 || !parseFloat(w[1], tail) || tail < 0.0f || tail > 30.0f) {
                fail(lineNumber, "tail must be 0..30 seconds");
            } else {
                track.tailSeconds = tail;
            }
        } else if (keyword == "peak") {
            float peak = 0.0f;
            if (w.size() != 2 || !parseFloat(w[1], peak) || peak < -40.0f || peak > -0.1f) {
                fail(lineNumber, "peak must be between -40 and -0.1 dBFS");
            } else {
                track.peakDb = peak;
            }
        } else if (keyword == "swing") {
            float swing = 0.0f;
            if (w.size() != 2 || !parseFloat(w[1], swing) || swing < 0.0f || swing > 0.5f) {
                fail(lineNumber, "swing must be 0..0.5");
            } else {
                track.swing = swing;
            }
        } else if (keyword == "voice") {
            if (w.size() < 3 || !knownVoiceType(w[2])) {
                fail(lineNumber, "voice needs a name and a known type");
                continue;
            }
            Voice voice;
            voice.name = w[1];
            voice.type = w[2];
            for (size_t i = 3; i < w.size(); ++i) {
                std::string error;
                // A bad setting is reported but the voice is still stored, so patterns that use it
                // do not add "unknown voice" errors of their own.
                if (!setVoiceOption(voice, w[i], error)) {
                    fail(lineNumber, error);
                }
            }
            // A repeated name replaces the whole voice; settings from the earlier line are not
            // merged in.
            track.voices[voice.name] = voice;
        } else if (keyword == "pattern") {
            const size_t colon = line.find(':');
            // Without a colon this takes the whole line, so the test for a missing one can wait
            // until the next statement.
            std::vector<std::string> head = words(line.substr(0, colon));
            if (colon == std::string::npos || head.size() < 3) {
                fail(lineNumber, "pattern needs: pattern NAME VOICE [bars=N] : steps");
                continue;
            }
            Pattern pattern;
            pattern.name = head[1];
            pattern.voice = head[2];
            bool ok = true;
            for (size_t i = 3; i < head.size(); ++i) {
                // rfind with position 0 is a prefix test. parseInt stores its number before the
                // range is checked, so pattern.bars may hold a refused value such as 99; `ok`
                // keeps such a pattern from being stored.
                if (head[i].rfind("bars=", 0) == 0 && parseInt(head[i].substr(5), pattern.bars) && pattern.bars >= 1 &&
                    pattern.bars <= 64) {
                    continue;
                }
                fail(lineNumber, "bad pattern option '" + head[i] + "'");
                ok = false;
            }
            for (const std::string& token : words(line.substr(colon + 1))) {
                if (!parseToken(token, pattern.steps)) {
                    fail(lineNumber, "bad step '" + token + "'");
                }
            }
            // The pattern is not opened either, so each ':' line that follows is reported too.
            if (!ok) {
                continue;
            }
            track.patterns[pattern.name] = pattern;
            // Must point at the stored copy: the local one ends with this branch, and ':' lines
            // append to what the map holds.
            openPattern = &track.patterns[pattern.name];
            openPatternLine = lineNumber;
        } else if (keyword == "section") {
            Section added;
            if (w.size() != 3 || !parseInt(w[2], added.bars) || added.bars < 1 || added.bars > 1000) {
                fail(lineNumber, "section needs a name and a bar count of 1..1000");
                continue;
            }
            added.name = w[1];
            track.sections.push_back(added);
        } else if (section == nullptr) {
            // Before the first section, a misspelt keyword and a misplaced section statement look
            // the same here, hence the wording.
            fail(lineNumber, "'" + keyword + "' outside a section or unknown");
        } else if (keyword == "chords") {
            // A second chords line replaces the first instead of extending it.
            section->chords.clear();
            for (size_t i = 1; i < w.size(); ++i) {
                ChordSymbol chord;
                // Works on a copy so the error can quote the symbol as written. "5+" becomes
                // degree 5 with a seventh.
                std::string symbol = w[i];
                if (!symbol.empty() && symbol.back() == '+') {
                    chord.seventh = true;
                    symbol.pop_back();
                }
                if (!parseInt(symbol, chord.degree) || chord.degree < 1 || chord.degree > 7) {
                    fail(lineNumber, "chord '" + w[i] + "' is not a degree 1..7 (optionally with +)");
                    continue;
                }
                section->chords.push_back(chord);
            }
        } else if (keyword == "play") {
            if (w.size() < 2) {
                fail(lineNumber, "play needs a pattern name");
                continue;
            }
            Play play;
            play.pattern = w[1];
            for (size_t i = 2; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                const std::string key = w[i].substr(0, eq);
                // An option without '=' gets an empty value, which both number parsers refuse, so
                // a bare "from" is reported like an unknown key.
                const std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
                bool good = false;
                if (key == "gain") {
                    good = parseFloat(value, play.gain) && play.gain >= 0.0f && play.gain <= 4.0f;
                } else if (key == "from") {
                    good = parseInt(value, play.fromBar) && play.fromBar >= 1;
                } else if (key == "to") {
                    // "to=0" is refused; 0 is left to the default, which means until the section's
                    // end.
                    good = parseInt(value, play.toBar) && play.toBar >= 1;
                }
                if (!good) {
                    fail(lineNumber, "bad play option '" + w[i] + "'");
                }
            }
            section->plays.push_back(play);
        } else if (keyword == "sweep") {
            Sweep sweep;
            if (w.size() != 4 || !parseFloat(w[2], sweep.from) || !parseFloat(w[3], sweep.to) || sweep.from <= 0.0f ||
                sweep.to <= 0.0f || sweep.from > 16.0f || sweep.to > 16.0f) {
                fail(lineNumber, "sweep needs: sweep VOICE FROM TO (factors above 0, at most 16)");
                continue;
            }
            sweep.voice = w[1];
            section->sweeps.push_back(sweep);
        } else if (keyword == "fadein" || keyword == "fadeout") {
            int bars = 0;
            // The limit is the length of the current section, so the fade has to follow its
            // section line. 0 is accepted and removes an earlier fade.
            if (w.size() != 2 || !parseInt(w[1], bars) || bars < 0 || bars > section->bars) {
                fail(lineNumber, keyword + " needs a bar count within the section");
                continue;
            }
            (keyword == "fadein" ? section->fadeInBars : section->fadeOutBars) = bars;
        } else {
            fail(lineNumber, "unknown statement '" + keyword + "'");
        }
    }
    // The last pattern of the file has no later statement to close it.
    closePattern();

    // A track is kept under 20 minutes: absurd bar counts or tempos would otherwise
    // ask for gigabytes of mix buffers. Sections past the limit are dropped.
    double seconds = track.tailSeconds;
    for (size_t i = 0; i < track.sections.size(); ++i) {
        // A bar is four quarter notes, 4 * 60 / tempo seconds. At tempo 120 that is 2 s, so with
        // the default 3 s tail 598 bars fit (1199 s) and 599 do not (1201 s).
        seconds += track.sections[i].bars * 240.0 / track.tempo;
        if (seconds > 1200.0) {
            errors.push_back("track longer than 20 minutes; dropping section " + track.sections[i].name +
                             " and those after it");
            track.sections.resize(i);
            break;
        }
    }

    // References are checked once everything is read, so order in the file is free.
    for (auto it = track.patterns.begin(); it != track.patterns.end();) {
        // Done before the sections are checked, so a play of a pattern removed here is reported as
        // well.
        if (track.voices.count(it->second.voice) == 0) {
            errors.push_back("pattern " + it->first + " uses unknown voice " + it->second.voice);
            // erase returns the next entry; the old iterator is no longer valid, so it must not be
            // incremented.
            it = track.patterns.erase(it);
        } else {
            ++it;
        }
    }
    for (Section& section : track.sections) {
        // The default symbol is the plain triad on degree 1. It guarantees at least one chord per
        // section, so cycling through them has a length other than zero.
        if (section.chords.empty()) {
            section.chords.push_back(ChordSymbol());
        }
        std::vector<Play> kept;
        for (const Play& play : section.plays) {
            if (track.patterns.count(play.pattern) == 0) {
                errors.push_back("section " + section.name + " plays unknown pattern " + play.pattern);
            } else {
                kept.push_back(play);
            }
        }
        section.plays = kept;
    }
    // From here on, each pattern has a known voice and a step count that is a non-zero multiple of
    // its bars, and each play names a pattern that exists.
    return track;
}

}  // namespace musicgen
