#pragma once
// The few entry points of the sound server's client library that the pulse
// output uses, looked up at run time so the program neither needs the
// library installed nor loads it unless a server answers. Types are opaque
// handles; the signatures follow the library's documented C interface.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace varnethil::pulse {

struct Mainloop;
struct MainloopApi;
struct Context;
struct Stream;
struct Operation;

// Plain C layouts as the library defines them.
struct SampleSpec {
  int format;  // enum: kSampleS16LE
  std::uint32_t rate;
  std::uint8_t channels;
};
struct BufferAttr {
  std::uint32_t maxlength;
  std::uint32_t tlength;
  std::uint32_t prebuf;
  std::uint32_t minreq;
  std::uint32_t fragsize;
};

constexpr int kSampleS16LE = 3;
constexpr int kContextNoAutospawn = 0x0001;
constexpr int kStreamAdjustLatency = 0x2000;
constexpr int kSeekRelative = 0;

// Context states.
constexpr int kContextReady = 4;
constexpr int kContextFailed = 5;
constexpr int kContextTerminated = 6;
// Stream states.
constexpr int kStreamReady = 2;
constexpr int kStreamFailed = 3;
constexpr int kStreamTerminated = 4;

using StreamSuccessCallback = void (*)(Stream*, int success, void* userdata);
using FreeCallback = void (*)(void*);

struct Library {
  Mainloop* (*mainloop_new)();
  void (*mainloop_free)(Mainloop*);
  MainloopApi* (*mainloop_get_api)(Mainloop*);
  int (*mainloop_prepare)(Mainloop*, int timeout_usec);
  int (*mainloop_poll)(Mainloop*);
  int (*mainloop_dispatch)(Mainloop*);
  int (*mainloop_iterate)(Mainloop*, int block, int* retval);

  Context* (*context_new)(MainloopApi*, const char* name);
  int (*context_connect)(Context*, const char* server, int flags, const void* spawn_api);
  int (*context_get_state)(const Context*);
  int (*context_is_pending)(const Context*);
  void (*context_disconnect)(Context*);
  void (*context_unref)(Context*);

  Stream* (*stream_new)(Context*, const char* name, const SampleSpec*, const void* channel_map);
  int (*stream_connect_playback)(Stream*, const char* device, const BufferAttr*, int flags, const void* volume,
                                 Stream* sync_with);
  int (*stream_get_state)(const Stream*);
  int (*stream_write)(Stream*, const void* data, std::size_t bytes, FreeCallback free_cb, std::int64_t offset,
                      int seek);
  Operation* (*stream_flush)(Stream*, StreamSuccessCallback cb, void* userdata);
  int (*stream_disconnect)(Stream*);
  void (*stream_unref)(Stream*);
  void (*operation_unref)(Operation*);
};

// Loads libpulse.so.0 and resolves every entry point; nullptr when the
// library or any entry point is missing. The library stays loaded for the
// rest of the program (it is not safe to unload under its own threads).
const Library* load_library();

}  // namespace varnethil::pulse
