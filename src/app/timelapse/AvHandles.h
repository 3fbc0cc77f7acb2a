#pragma once
// Owning handles for the FFmpeg objects the time-lapse codes and decodes with, freed on every path out.

#include <memory>

#include "app/timelapse/AvLibrary.h"

namespace timelapse {

struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

}  // namespace timelapse
