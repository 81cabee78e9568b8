/*
 * Encodes float sample buffers as sound files. Both writers assemble the complete file in a byte
 * vector and pass it to writeBytes at the end, so a refused encoder setting leaves an existing
 * file alone. The WAV path lays out its header by hand with the put helpers, while the Ogg path
 * feeds libvorbis in chunks and collects the finished pages.
 */
#include "AudioFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace snd
{

namespace
{
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    // Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 becomes 34 12.
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::fprintf(stderr, "assetgen-sound: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so the file is closed even after a failed write. It also flushes
    // buffered data, so a full disk may only show up here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "assetgen-sound: short write to %s\n", path.c_str());
    return ok;
}

void appendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

bool writeWav(const std::string& path, const Mono& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 100
    // samples, dataBytes is 200 and this is 236.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples)
    {
        // Scaling by 32767 keeps both ends inside int16_t: -1 becomes -32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xffff);
    }
    return writeBytes(path, out);
}

bool writeOgg(const std::string& path, const Stereo& samples, float quality, const std::string& title)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0)
    {
        std::fprintf(stderr, "assetgen-sound: the Vorbis encoder refused quality %.2f\n", quality);
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "Tarvolin");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x54617276); // fixed serial: same file every run

    std::vector<uint8_t> out;
    ogg_page page;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flush, unlike pageout, emits pages that are not full. Vorbis needs the audio to start on a
    // fresh page after the headers.
    while (ogg_stream_flush(&os, &page) != 0)
        appendPage(out, page);

    // Moves every block the encoder has ready through to finished pages. Must run after each
    // vorbis_analysis_wrote; partly filled pages stay in the stream until later.
    auto drain = [&]
    {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0)
            {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0)
                    appendPage(out, page);
            }
        }
    };

    const size_t n = samples.left.size();
    const size_t chunk = 4096;
    for (size_t at = 0; at < n; at += chunk)
    {
        // The last chunk is shorter: 10000 samples go in as 4096, 4096 and 1808. The right channel
        // must be at least as long as the left.
        size_t count = std::min(chunk, n - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
        {
            buffer[0][i] = samples.left[at + i];
            buffer[1][i] = samples.right[at + i];
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(count));
        drain();
    }
    // Zero samples marks the end of the stream, so the encoder releases its remaining blocks to
    // the drain that follows.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0)
        appendPage(out, page);

    // Torn down in reverse order of setup, because the encoder state still refers to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return writeBytes(path, out);
}

} // namespace snd
