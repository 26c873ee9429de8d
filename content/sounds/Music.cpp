// The music loops: two for the race, one for the menu. Each is a block of bars (a chord
// progression with a melody over it) over a drum pattern and a bass line, played one or
// more times round the loop; later passes add an arpeggio. Everything is placed on a bus
// the length of the loop, so notes that ring past the end continue at the start.
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/sounds/Families.h"
#include "content/sounds/Instruments.h"
#include "content/sounds/Score.h"
#include "content/sounds/Synth.h"

namespace content::sounds {
namespace {

namespace in = instruments;
using score::kStepsPerBar;

struct Song {
    const char* name;
    float bpm;
    float swing;  // share of a step by which the off-beat sixteenths come late
    int passes;   // times the block plays in the loop; passes after the first add the arpeggio
    std::vector<std::string_view> chords;  // one per bar
    std::vector<std::string_view> melody;  // one line per bar
    std::string_view bass;                 // one bar in chord degrees, every bar
    std::string_view kick, snare, fill, closedHat, openHat;  // one bar each; the fill ends each block
    std::string_view keys;  // electric-piano chord rhythm; empty: a held pad instead
    float leadGain;
};

// Voices that repeat (the same note, held as long) are made once and placed many times.
class VoiceBank {
public:
    enum Kind { Bass, PadLow, PadHigh, Keys, Lead, Pluck };
    template <class Make>
    const dsp::Samples& get(Kind kind, float midi, int frames, Make make) {
        const auto key = std::make_tuple(static_cast<int>(kind), static_cast<int>(std::lround(midi * 100.0f)), frames);
        auto it = made_.find(key);
        if (it == made_.end()) it = made_.emplace(key, make()).first;
        return it->second;
    }

private:
    std::map<std::tuple<int, int, int>, dsp::Samples> made_;
};

// Frames of a step from the loop's start, swing included.
struct Grid {
    double framesPerStep;
    float swing;
    int frame(int step) const {
        const double late = (step % 2 == 1) ? swing * framesPerStep : 0.0;
        return static_cast<int>(std::llround(step * framesPerStep + late));
    }
    int length(int steps) const { return static_cast<int>(std::llround(steps * framesPerStep)); }
};

// The chord tones kept between E3 and G4 so the voicing moves little from bar to bar.
std::vector<float> voicing(const score::Chord& chord) {
    std::vector<float> notes;
    for (float t : chord.tones) {
        float n = chord.root + t - 12.0f;
        while (n < 52.0f) n += 12.0f;
        while (n > 67.0f) n -= 12.0f;
        notes.push_back(n);
    }
    return notes;
}

constexpr float kDrums = 0.9f;  // the drum kit's level in the mix

struct Kit {
    dsp::Samples kick = instruments::kick();
    dsp::Samples snares[2] = {instruments::snare(7), instruments::snare(8)};
    dsp::Samples closedHats[2] = {instruments::hat(9, false), instruments::hat(10, false)};
    dsp::Samples openHat = instruments::hat(11, true);
};

void drums(const Song& song, const Grid& grid, int bar, bool lastOfBlock, const Kit& kit, in::Bus& bus,
           std::vector<int>& kicks) {
    const int first = bar * kStepsPerBar;
    for (const auto& h : score::hits(song.kick, first)) {
        bus.add(kit.kick, grid.frame(h.step), kDrums * h.velocity);
        kicks.push_back(grid.frame(h.step));
    }
    for (const auto& h : score::hits(lastOfBlock ? song.fill : song.snare, first))
        bus.add(kit.snares[h.step % 2], grid.frame(h.step), kDrums * h.velocity, -0.1f);
    for (const auto& h : score::hits(song.closedHat, first))
        bus.add(kit.closedHats[h.step % 2], grid.frame(h.step), 0.8f * kDrums * h.velocity, 0.35f);
    for (const auto& h : score::hits(song.openHat, first)) bus.add(kit.openHat, grid.frame(h.step), 0.6f * kDrums * h.velocity, 0.35f);
}

engine::ClipPtr render(const Song& song) {
    const int blockBars = static_cast<int>(song.chords.size());
    const int bars = blockBars * song.passes;
    const int loopFrames = dsp::frames(static_cast<float>(bars) * 4.0f * 60.0f / song.bpm);
    const Grid grid{static_cast<double>(loopFrames) / (bars * kStepsPerBar), song.swing};

    // The drums go straight to the master bus; the others are processed first.
    in::Bus master(loopFrames), bassBus(loopFrames), chordBus(loopFrames), leadBus(loopFrames), arpBus(loopFrames);
    const Kit kit;
    VoiceBank bank;
    std::vector<int> kicks;
    for (int bar = 0; bar < bars; ++bar) {
        const int blockBar = bar % blockBars, first = bar * kStepsPerBar;
        const score::Chord chord = score::chord(song.chords[static_cast<size_t>(blockBar)]);
        drums(song, grid, bar, blockBar == blockBars - 1, kit, master, kicks);
        for (const auto& n : score::degrees(song.bass, chord, chord.root - 24.0f, first)) {
            const int held = grid.length(n.length) - dsp::frames(0.01f);
            bassBus.add(bank.get(VoiceBank::Bass, n.midi, held, [&] { return in::bass(held, n.midi); }),
                        grid.frame(n.step), 1.0f);
        }
        const std::vector<float> chordNotes = voicing(chord);
        if (song.keys.empty()) {
            const int held = grid.length(kStepsPerBar);
            for (float note : chordNotes) {
                chordBus.add(bank.get(VoiceBank::PadLow, note, held, [&] { return in::pad(held, note, -8.0f); }),
                             grid.frame(first), 1.0f, -1.0f);
                chordBus.add(bank.get(VoiceBank::PadHigh, note, held, [&] { return in::pad(held, note, 8.0f); }),
                             grid.frame(first), 1.0f, 1.0f);
            }
        } else {
            for (const auto& n : score::notes(song.keys, first)) {
                const int held = grid.length(n.length);
                for (float note : chordNotes)
                    chordBus.add(bank.get(VoiceBank::Keys, note, held, [&] { return in::electricPiano(held, note); }),
                                 grid.frame(n.step), 1.0f, note > 60.0f ? 0.25f : -0.25f);
            }
        }
        for (const auto& n : score::notes(song.melody[static_cast<size_t>(blockBar)], first)) {
            const int held = grid.length(n.length);
            leadBus.add(bank.get(VoiceBank::Lead, n.midi, held, [&] { return in::lead(held, n.midi); }),
                        grid.frame(n.step), 1.0f);
        }
        if (bar >= blockBars) {  // the arpeggio: chord tones climbing over two octaves
            for (int step = 0; step < kStepsPerBar; ++step) {
                const size_t k = static_cast<size_t>(step) % (chordNotes.size() + 1);
                const float note = k < chordNotes.size() ? chordNotes[k] + 12.0f : chordNotes[0] + 24.0f;
                arpBus.add(bank.get(VoiceBank::Pluck, note, 0, [&] { return in::pluck(note); }),
                           grid.frame(first + step), step % 4 == 0 ? 1.0f : 0.7f, step % 2 ? 0.5f : -0.5f);
            }
        }
    }
    in::echo(leadBus, grid.length(3), 0.35f, 0.3f);
    in::echo(arpBus, grid.length(3), 0.3f, 0.25f);
    in::duck(chordBus, kicks, 0.5f, 0.12f);
    in::duck(bassBus, kicks, 0.3f, 0.06f);

    master.mix(bassBus, 0.5f);
    master.mix(chordBus, song.keys.empty() ? 0.12f : 0.2f);
    master.mix(leadBus, song.leadGain);
    master.mix(arpBus, 0.12f);
    // A soft limiter (a rational tanh) rounds off the kick's peaks so the mix can sit louder.
    const float scale = 1.5f / std::max({dsp::peak(master.left), dsp::peak(master.right), 1e-6f});
    auto limit = [scale](float x) {
        x *= scale;
        return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
    };
    dsp::Samples stereo(static_cast<size_t>(loopFrames) * 2);
    for (size_t i = 0; i < static_cast<size_t>(loopFrames); ++i) {
        stereo[2 * i] = limit(master.left[i]);
        stereo[2 * i + 1] = limit(master.right[i]);
    }
    return loopClip(song.name, std::move(stereo), kFullLevel, 2);
}

// A minor, i-VI-III-VII, four on the floor with an off-beat bass.
Song raceOne() {
    return {"Music_Race_1", 128.0f, 0.0f, 2,
            {"Am", "F", "C", "G", "Am", "F", "C", "G"},
            {"E5 - - - A4 - C5 - E5 - D5 - C5 - - -",
             "F5 - - - E5 - C5 - A4 - - - C5 - - -",
             "G5 - - - E5 - C5 - E5 - G5 - C6 - - -",
             "B5 - - - A5 - G5 - D5 - - - . . . .",
             "E5 - - - A4 - C5 - E5 - D5 - C5 - - -",
             "A5 - - - G5 - F5 - E5 - C5 - A4 - - -",
             "G4 - C5 - E5 - G5 - F5 - E5 - D5 - C5 -",
             "D5 - - - B4 - - - G4 - - - . . . ."},
            ". . R - . . R - . . R - . . 8 -",
            "x . . . x . . . x . . . x . . .",
            ". . . . x . . . . . . . x . . .",
            ". . . . x . . . x . . o x o x x",
            "x o . o x o . o x o . o x o . o",
            ". . x . . . x . . . x . . . x .",
            "",
            0.3f};
}

// D minor, i-VI-III-VII, a broken beat with a syncopated bass.
Song raceTwo() {
    return {"Music_Race_2", 140.0f, 0.0f, 2,
            {"Dm", "Bb", "F", "C", "Dm", "Bb", "F", "C"},
            {"D5 - . D5 F5 - A5 - . . G5 - F5 - E5 -",
             "D5 - . D5 F5 - Bb5 - . . A5 - F5 - D5 -",
             "C5 - . C5 F5 - A5 - . . G5 - F5 - C5 -",
             "E5 - - - G5 - - - C6 - - - Bb5 - A5 -",
             "A5 - - - G5 - F5 - E5 - F5 - D5 - - -",
             "F5 - - - D5 - Bb4 - D5 - F5 - Bb5 - - -",
             "A5 - - - C6 - A5 - G5 - F5 - C5 - - -",
             "E5 - - - G5 - E5 - C5 - D5 - E5 - - -"},
            "R - . R . . R - . R . . 5 - R .",
            "x . . . . . x . . . x . . . . .",
            ". . . . x . . . . . . . x . . o",
            ". . . . x . . . . . x . x o x x",
            "x o x o x o x o x o x o x o x o",
            "",
            "",
            0.28f};
}

// C major, a gentle swung groove under electric piano.
Song menuOne() {
    return {"Music_Menu_1", 96.0f, 0.25f, 1,
            {"Cmaj7", "Am7", "Fmaj7", "G", "Cmaj7", "Am7", "Fmaj7", "G"},
            {"E5 - - - G5 - - - B5 - - - G5 - - -",
             "C6 - - - B5 - A5 - - - - - E5 - - -",
             "A5 - - - G5 - F5 - E5 - - - C5 - - -",
             "D5 - - - - - - - . . . . B4 - D5 -",
             "E5 - - - G5 - C6 - B5 - - - G5 - - -",
             "A5 - - - G5 - E5 - - - - - C5 - D5 -",
             "E5 - - - F5 - A5 - G5 - - - F5 - E5 -",
             "D5 - - - - - - - - - - - . . . ."},
            "R - - - - - - - 5 - - - R - 8 .",
            "x . . . . . . . x . . x . . . .",
            ". . . . o . . . . . . . o . . .",
            ". . . . o . . . . . . . o . o o",
            "o . o . o . o . o . o . o . o o",
            "",
            "C4 - - . . . C4 - . . C4 - - - . .",
            0.22f};
}

}  // namespace

Clips musicLoops() { return {render(raceOne()), render(raceTwo()), render(menuOne())}; }

}  // namespace content::sounds
