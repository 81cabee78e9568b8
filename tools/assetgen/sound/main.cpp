// assetgen-sound: synthesises every sound effect (WAV) and music track (OGG Vorbis)
// the game plays, into <out>/sounds/. Same bytes on every run.
#include "AudioFile.h"
#include "Effects.h"
#include "Music.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// Vorbis quality for the music: about 80 kbit/s stereo, plenty at the game's music volume.
constexpr float kMusicQuality = 0.2f;

float decibels(float peak)
{
    return peak > 0 ? 20.0f * std::log10(peak) : -999.0f;
}

bool wanted(const std::string& name, const std::string& only)
{
    return only.empty() || name.find(only) != std::string::npos;
}
} // namespace

int main(int argc, char** argv)
{
    std::string out, only;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        // Other options belong to the picture generator, which shares the command line.
    }
    if (out.empty())
    {
        std::fprintf(stderr, "usage: assetgen-sound --out <assets dir> [--only <name part>]\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(out) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
    {
        std::fprintf(stderr, "assetgen-sound: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    bool ok = true;
    for (const auto& effect : snd::soundEffects())
    {
        if (!wanted(effect.name, only)) continue;
        snd::Mono m = effect.render();
        std::string path = (dir / (effect.name + ".wav")).string();
        ok = snd::writeWav(path, m) && ok;
        std::printf("%-28s %6.3f s  peak %6.1f dBFS%s\n", (effect.name + ".wav").c_str(),
                    static_cast<double>(m.size()) / snd::kRate, static_cast<double>(decibels(snd::peakOf(m))),
                    effect.loop ? "  loop" : "");
    }
    for (const auto& track : snd::musicTracks())
    {
        if (!wanted(track.name, only)) continue;
        snd::Stereo s = track.render();
        std::string path = (dir / (track.name + ".ogg")).string();
        ok = snd::writeOgg(path, s, kMusicQuality, track.name) && ok;
        float peak = std::max(snd::peakOf(s.left), snd::peakOf(s.right));
        std::printf("%-28s %6.3f s  peak %6.1f dBFS  loop\n", (track.name + ".ogg").c_str(),
                    static_cast<double>(s.left.size()) / snd::kRate, static_cast<double>(decibels(peak)));
    }
    return ok ? 0 : 1;
}
