/*
 * Turns the text notation into steps, MIDI notes and chord tones. The three line parsers share one
 * tokenizer that counts tokens from zero, and add firstStep so that a bar lands at its place in
 * the loop. A chord symbol is parsed first, and its tones then give the intervals for the bass
 * degrees. Nothing is kept between calls, so a hold at the start of a line can't lengthen a note
 * from the line before.
 */
#include "content/sounds/Score.h"

#include <cctype>
#include <string>

namespace content::sounds::score {
namespace {

// Calls fn(token, step) for every space-separated token of a line.
template <class Fn>
void eachToken(std::string_view line, Fn fn) {
    // Counts tokens, not characters, so extra spaces between tokens don't shift the rhythm.
    int step = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t end = i;
        while (end < line.size() && line[end] != ' ') ++end;
        if (end > i) fn(line.substr(i, end - i), step++);
        i = end;
    }
}

// Semitones of the natural note letters above C.
int letterSemitone(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        default: return 11;  // B
    }
}

// The pitch class and the rest of a name: "Bb3" gives 10 and "3".
std::pair<int, std::string_view> pitchClass(std::string_view name) {
    int pc = letterSemitone(name.empty() ? 'C' : name[0]);
    name.remove_prefix(name.empty() ? 0 : 1);
    if (!name.empty() && (name[0] == '#' || name[0] == 'b')) {
        // May leave 0 to 11: "Cb4" gives -1 and so MIDI 59, just below C4.
        pc += name[0] == '#' ? 1 : -1;
        name.remove_prefix(1);
    }
    return {pc, name};
}

}  // namespace

float noteNumber(std::string_view name) {
    const auto [pc, rest] = pitchClass(name);
    // Without an octave the note falls in octave 4; text that doesn't start with a number makes
    // std::stoi throw.
    const int octave = rest.empty() ? 4 : std::stoi(std::string(rest));
    return static_cast<float>(12 * (octave + 1) + pc);
}

std::vector<Note> notes(std::string_view line, int firstStep) {
    std::vector<Note> out;
    bool holding = false;
    eachToken(line, [&](std::string_view token, int step) {
        if (token == "-") {
            // Holding implies that out has a note, so back() is valid; a "-" after a rest is just
            // another silent step.
            if (holding) ++out.back().length;
        } else if (token == ".") {
            holding = false;
        } else {
            out.push_back({firstStep + step, 1, noteNumber(token)});
            holding = true;
        }
    });
    return out;
}

std::vector<Hit> hits(std::string_view line, int firstStep) {
    std::vector<Hit> out;
    eachToken(line, [&](std::string_view token, int step) {
        // Other tokens add no hit but still use up a step.
        if (token == "x") out.push_back({firstStep + step, 1.0f});
        else if (token == "o") out.push_back({firstStep + step, 0.45f});
    });
    return out;
}

Chord chord(std::string_view symbol) {
    const auto [pc, quality] = pitchClass(symbol);
    Chord c;
    c.root = static_cast<float>(60 + pc);
    if (quality == "m") c.tones = {0, 3, 7};
    else if (quality == "m7") c.tones = {0, 3, 7, 10};
    else if (quality == "maj7") c.tones = {0, 4, 7, 11};
    else if (quality == "7") c.tones = {0, 4, 7, 10};
    else if (quality == "sus4") c.tones = {0, 5, 7};
    else c.tones = {0, 4, 7};
    return c;
}

std::vector<Note> degrees(std::string_view line, const Chord& chord, float rootNote, int firstStep) {
    auto tone = [&](size_t index) { return index < chord.tones.size() ? chord.tones[index] : chord.tones.back(); };
    std::vector<Note> out;
    bool holding = false;
    eachToken(line, [&](std::string_view token, int step) {
        if (token == "-") {
            if (holding) ++out.back().length;
            return;
        }
        holding = token != ".";
        if (!holding) return;
        // "R" keeps 0, as does any token not matched below. With rootNote 45 and a minor chord,
        // "5" gives 45 + 7 = 52.
        float interval = 0.0f;
        if (token == "3") interval = tone(1);
        else if (token == "5") interval = tone(2);
        else if (token == "7") interval = chord.tones.size() > 3 ? chord.tones[3] : 10.0f;
        else if (token == "8") interval = 12.0f;
        out.push_back({firstStep + step, 1, rootNote + interval});
    });
    return out;
}

}  // namespace content::sounds::score
