/*
 * Loads the PulseAudio client library at run time and fills a table of its functions, so this code
 * needs no link to it. load_library opens the shared object and resolve_all looks up the symbols;
 * callers get either a complete table or null, which they must check for.
 */
#include "platform/sound/pulse_library.h"

#include <dlfcn.h>

namespace varnethil::pulse {

namespace {

// The slot's own type sets the function type of the cast; a missing symbol leaves the slot
// untouched.
template <typename Function>
bool resolve(void* handle, const char* symbol, Function& slot) {
  void* address = dlsym(handle, symbol);
  if (address == nullptr) return false;
  slot = reinterpret_cast<Function>(address);
  return true;
}

bool resolve_all(void* h, Library& l) {
  return resolve(h, "pa_mainloop_new", l.mainloop_new) && resolve(h, "pa_mainloop_free", l.mainloop_free) &&
         resolve(h, "pa_mainloop_get_api", l.mainloop_get_api) &&
         resolve(h, "pa_mainloop_prepare", l.mainloop_prepare) && resolve(h, "pa_mainloop_poll", l.mainloop_poll) &&
         resolve(h, "pa_mainloop_dispatch", l.mainloop_dispatch) &&
         resolve(h, "pa_mainloop_iterate", l.mainloop_iterate) && resolve(h, "pa_context_new", l.context_new) &&
         resolve(h, "pa_context_connect", l.context_connect) &&
         resolve(h, "pa_context_get_state", l.context_get_state) &&
         resolve(h, "pa_context_is_pending", l.context_is_pending) &&
         resolve(h, "pa_context_disconnect", l.context_disconnect) && resolve(h, "pa_context_unref", l.context_unref) &&
         resolve(h, "pa_stream_new", l.stream_new) &&
         resolve(h, "pa_stream_connect_playback", l.stream_connect_playback) &&
         resolve(h, "pa_stream_get_state", l.stream_get_state) && resolve(h, "pa_stream_write", l.stream_write) &&
         resolve(h, "pa_stream_flush", l.stream_flush) && resolve(h, "pa_stream_disconnect", l.stream_disconnect) &&
         resolve(h, "pa_stream_unref", l.stream_unref) && resolve(h, "pa_operation_unref", l.operation_unref);
}

}  // namespace

const Library* load_library() {
  // Loaded once; a failed load is remembered too.
  static const Library* const loaded = []() -> const Library* {
    void* handle = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static Library library{};
    // One missing symbol ends the chain and fails the whole load, so a partly filled table is not
    // handed out.
    if (!resolve_all(handle, library)) {
      dlclose(handle);
      return nullptr;
    }
    // The handle stays open on success, because the function pointers hold only while the library
    // is loaded.
    return &library;
  }();
  return loaded;
}

}  // namespace varnethil::pulse
