#pragma once
// Reads a production script: configuration, timeline, parameter namespaces,
// beats, trigger lists, events, texture/mesh/material/render-target records,
// poems and songs, handing each block's record to the registry that owns it.
// Every problem becomes one "!! parse error on line(N) : ..." log line and
// parsing goes on; the loader never stops the program. Use a fresh loader for
// every run.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace democore {

class DemoContext;

// One kept line of the script: its physical line number (from 1, counting
// every line of the file) and its text after comment and character removal.
struct ScriptLine {
    int number = 0;
    std::string text;
};

class ScriptLoader {
public:
    // The whole load of a file: "loading script <path>", read, clear the
    // synchronisation records and every namespace's parameters, interpret the
    // blocks, read the files of tracks named for the first time (from the
    // script's folder), "Parsing done!". A file that cannot be opened clears
    // nothing.
    // Returns true in every case.
    bool parseScript(const std::string& path, DemoContext& context);

    // The same load from script text in memory (no "loading script" line).
    void parseText(const std::string& text, DemoContext& context);

    // Fills the line list from a file; false (with a log line) when it cannot
    // be opened.
    bool readFile(const std::string& path);
    // Fills the line list from text: drops /* */ comment lines and lines
    // starting with ';' or '#', removes every ';' and tab, keeps non-empty lines.
    void readText(const std::string& text);

    // The next line with at least one token (optionally A-Z lowercased in the
    // kept copy), split at blanks; false at the end of the lines.
    bool nextLine(std::vector<std::string>& tokens, bool lowercase);
    // Reads lowercased lines until one starting with "}" has been consumed.
    void skipBlock();
    // Logs "!! parse error on line(<last line handed out>) : <message>".
    void reportParseError(const std::string& message);

    const std::vector<ScriptLine>& getLines() const { return m_lines; }
    // Every parse error reported so far, as "parse error on line(N) : message".
    const std::vector<std::string>& getParseErrors() const { return m_errors; }
    // True when the lines ran out inside a block ("{" without its "}"): the
    // block was ended there, as a complete script never needs, so a file
    // caught half-written shows this.
    bool endedInsideBlock() const { return m_endedInsideBlock; }

private:
    enum class BlockEnd { Closed, Abandoned };

    void interpret(DemoContext& context);
    bool openBlock(const char* startMessage);
    template <typename Handler>
    BlockEnd readKeyBlock(const char* startMessage, Handler handler);

    void readNamespace(const std::vector<std::string>& header);
    void readNamespaceLine(const std::vector<std::string>& tokens);
    void readDemoConfig(DemoContext& context);
    void readTimeline(DemoContext& context);
    void readTexture(const std::string& name);
    void readMesh(const std::string& name);
    void readMaterial(const std::string& name);
    void readRenderTarget(const std::string& name);
    void readBeat(const std::string& name);
    void readTriggers(const std::string& name);
    void readEvent(const std::string& name);
    void readTracks();
    void readPoem(DemoContext& context);
    void readSongInfo(DemoContext& context);

    // Formatted stream input of the token's leading characters; on failure the
    // value is left as it was.
    bool readFloat(const std::string& token, float& value);
    bool readInt(const std::string& token, int& value);

    std::vector<ScriptLine> m_lines;
    size_t m_cursor = 0;
    int m_lastLineNumber = 0;
    bool m_insideBlock = false;
    bool m_endedInsideBlock = false;
    std::vector<std::string> m_errors;
    std::string m_namespace;
    // Pixels of the render targets accepted so far in this run.
    std::int64_t m_renderTargetPixels = 0;
    std::vector<std::string> m_tokens;
    std::istringstream m_number;
};

// Runs a fresh ScriptLoader over the file.
bool parseScript(const std::string& path, DemoContext& context);

}  // namespace democore
