#pragma once
// A compact text notation for the music loops. A bar is 16 steps (sixteenth notes) of
// space-separated tokens:
//   melody and bass lines: a note name with octave ("A4", "C#5", "Bb3") starts a note,
//   "-" holds the previous one for another step, "." is a step of rest;
//   drum lines: "x" a full hit, "o" a soft one, "." nothing;
//   chords: a root and a quality ("Am", "F", "Cmaj7", "Am7", "G7", "Gsus4", "Bb").
#include <string_view>
#include <vector>

namespace content::sounds::score {

constexpr int kStepsPerBar = 16;

struct Note {
    int step = 0;    // from the start of the loop
    int length = 1;  // steps
    float midi = 60.0f;
};

struct Hit {
    int step = 0;
    float velocity = 1.0f;
};

struct Chord {
    float root = 60.0f;         // MIDI note of the root in the octave from C4
    std::vector<float> tones;   // semitones above the root, root included
};

// MIDI number of a note name such as "C4" (60), "A4" (69), "Bb3" (58).
float noteNumber(std::string_view name);
// The notes of one line that starts at `firstStep`.
std::vector<Note> notes(std::string_view line, int firstStep);
// The hits of one drum line that starts at `firstStep`.
std::vector<Hit> hits(std::string_view line, int firstStep);
Chord chord(std::string_view symbol);
// A bass line written in chord degrees ("R" root, "3" third, "5" fifth, "7" seventh, "8"
// octave; "-" and "." as for notes), played on `chord` with its root at MIDI `rootNote`.
std::vector<Note> degrees(std::string_view line, const Chord& chord, float rootNote, int firstStep);

}  // namespace content::sounds::score
