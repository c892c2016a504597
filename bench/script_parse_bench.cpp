// Parsing speed of the script loader over a generated 10,000-line script with
// namespaces of every parameter type, trigger lists, events, beats, texture
// and mesh blocks and a timeline. Reports lines per second.

#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "base/Log.h"
#include "script/InertContext.h"
#include "script/ScriptLoader.h"

namespace {

// Measures script parsing on text generated in memory, so no disk access enters the figure. One
// builder produces the text and its exact line count; the benchmark parses it once with the log
// captured to look for error lines, then parses it repeatedly with the log sent to a buffer that
// discards everything. The context and loader are created afresh for each parse, so nothing they
// hold carries over, and their construction and destruction are part of the measured time.
class NullBuffer : public std::streambuf {
protected:
    // No put area is set, so single characters arrive here; returning the character reports
    // success and keeps the stream good. Log text is still formatted, only its output costs
    // nothing.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class BenchContext : public democore::InertContext {
public:
    void addTimelineEntry(const std::string&, int, int, int) override { ++entries; }
    int entries = 0;
};

// About `target` lines of script text; returns the exact line count.
int buildScript(int target, std::string& text)
{
    std::ostringstream out;
    int lines = 0;
    // Every line must go through this helper, because the returned count is what the rate is
    // computed from.
    auto line = [&](const std::string& s) {
        out << s << '\n';
        ++lines;
    };
    line("# generated benchmark script");
    line("timeline");
    line("{");
    for (int i = 0; i < 40; ++i) {
        // The third column is always 5000 above the second and entries start 1000 apart, so
        // neighbouring ranges overlap.
        line("\tscene" + std::to_string(i) + " " + std::to_string(i * 1000) + " " + std::to_string(i * 1000 + 5000) +
             " " + std::to_string(i % 4));
    }
    line("}");
    int block = 0;
    // The margin of 12 leaves room to open and close a namespace or trigger block. The fixed group
    // in the last branch writes 18 lines unchecked, so starting at target - 13 it can end 5 lines
    // over the target.
    while (lines < target - 12) {
        const int kind = block % 5;
        const std::string n = std::to_string(block);
        if (kind <= 2) {
            line("namespace Scene" + n);
            line("{");
            // Stopping at target - 2 keeps a line for the closing brace. For 10000 lines, block
            // 242 opens at 9980, gets 16 parameters instead of 45 and closes at 9999, leaving one
            // padding line.
            for (int i = 0; i < 45 && lines < target - 2; ++i) {
                const std::string p = std::to_string(i);
                switch (i % 9) {
                case 0:
                    line("\tfloat speed" + p + " = " + std::to_string(i * 0.125));
                    break;
                case 1:
                    line("\tint count" + p + " = " + std::to_string(i * 7));
                    break;
                case 2:
                    line("\tbool flag" + p + " = true");
                    break;
                case 3:
                    line("\tblendmode blend" + p + " = gl_one_minus_src_alpha");
                    break;
                case 4:
                    line("\tvector3 pos" + p + " = 1.5 -2.25 " + p);
                    break;
                case 5:
                    line("\trange span" + p + " = 0.1 0.9");
                    break;
                case 6:
                    line("\tcolor3 tint" + p + " = 0.2 0.4 0.6");
                    break;
                case 7:
                    line("\tcolor4 glow" + p + " = 1 0.5 0.25 0.75");
                    break;
                default:
                    line("\tstring text" + p + " = some words here");
                    break;
                }
            }
            line("}");
        } else if (kind == 3) {
            line("trigger hits" + n);
            line("{");
            for (int i = 0; i < 40 && lines < target - 2; ++i) {
                line("\t" + std::to_string(i * 250) + " 200" + (i % 3 == 0 ? " 0.5" : ""));
            }
            line("}");
        } else {
            line("texture picture" + n + ".png");
            line("{");
            line("\tmipmap = true");
            line("\tfilter = nearest");
            line("}");
            line("mesh mesh" + n);
            line("{");
            line("\tusevbo = false");
            line("}");
            line("event fade" + n);
            line("{");
            line("\ttime = " + std::to_string(block * 100));
            line("\tlength = 2000");
            line("}");
            line("bpm beat" + n);
            line("{");
            line("\tbpm = 130");
            line("}");
        }
        ++block;
    }
    while (lines < target) {
        line("; padding comment");
    }
    text = out.str();
    return lines;
}

void BM_ParseScript10000Lines(benchmark::State& state)
{
    std::string text;
    const int lines = buildScript(10000, text);
    {
        // The generated script must be clean, or the figure measures error paths.
        std::ostringstream log;
        democore::redirectLog(&log);
        BenchContext context;
        democore::ScriptLoader loader;
        loader.parseText(text, context);
        // Detach the log before the local stream it points to goes out of scope, also on the early
        // return below.
        democore::redirectLog(nullptr);
        if (log.str().find("!! parse error") != std::string::npos) {
            state.SkipWithError("the generated script has parse errors");
            return;
        }
    }
    NullBuffer buffer;
    std::ostream sink(&buffer);
    democore::redirectLog(&sink);
    for (auto _ : state) {
        BenchContext context;
        democore::ScriptLoader loader;
        loader.parseText(text, context);
        benchmark::DoNotOptimize(context.entries);
    }
    democore::redirectLog(nullptr);
    // Counting lines as items makes the reported items per second equal lines per second.
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines"] = lines;
}
BENCHMARK(BM_ParseScript10000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
