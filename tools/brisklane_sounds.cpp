// Writes every clip the content registers to <dir>/<name>.wav (16-bit PCM) and reports how
// long the synthesis took, so the sounds can be listened to, measured and drawn.
//   brisklane-sounds [dir]     (default: ./sounds)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/Content.h"
#include "engine/assets/Registry.h"

namespace {

// Appends the low bytes of v, lowest first, as WAV needs whatever the machine's byte order: 0x1234
// in two bytes becomes 0x34, 0x12. At most four bytes may be asked for, since a larger shift is
// undefined for 32 bits.
void put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool writeWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::string wav = "RIFF";
    // This size leaves out the first eight bytes of the file. With 100 samples the data takes 200
    // bytes, the field holds 236 and the file is 244 long.
    put(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);
    put(wav, 1, 2);  // PCM
    put(wav, channels, 2);
    put(wav, rate, 4);
    put(wav, rate * channels * 2, 4);
    put(wav, channels * 2, 2);
    put(wav, 16, 2);
    wav += "data";
    put(wav, dataBytes, 4);
    for (float x : clip.samples) {
        // Without the clamp, 1.5 would scale to 49151, which does not fit in 16 bits and would
        // flip to a negative sample.
        const float clamped = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
        put(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))), 2);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "sounds";
    std::error_code error;
    // The error code overload does not throw; if the directory can't be made, the writes below
    // fail and are counted.
    std::filesystem::create_directories(dir, error);

    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    content::registerContent();
    // Both times are taken before any file is written, so disk speed does not affect them.
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

    const auto& clips = engine::ClipRegistry::instance();
    double seconds = 0.0;
    int failed = 0;
    for (const std::string& name : clips.names()) {
        const auto clip = clips.find(name);
        seconds += clip->length();
        // A failed write does not stop the loop; the remaining clips are still tried and the exit
        // code becomes 1.
        if (!writeWav(dir / (name + ".wav"), *clip)) {
            std::fprintf(stderr, "cannot write %s\n", (dir / (name + ".wav")).c_str());
            ++failed;
        }
    }
    std::printf("%zu clips, %.1f s of sound, made in %.0f ms of CPU (%.0f ms wall, content included); written to %s\n",
                clips.size(), seconds, cpuMs, wallMs, dir.c_str());
    return failed == 0 ? 0 : 1;
}
