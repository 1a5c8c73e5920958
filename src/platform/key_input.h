#pragma once
// Where keys come from, one whole key at a time.

#include "platform/key.h"

namespace varnethil {

class KeyInput {
 public:
  virtual ~KeyInput() = default;

  // The next key, waiting for it if none is there.
  virtual Key read_key() = 0;
  // True when a key can be read without waiting for the user.
  virtual bool key_waiting() = 0;
  // Drops every key typed ahead, including one still arriving.
  virtual void discard_waiting_keys() = 0;
};

}  // namespace varnethil
