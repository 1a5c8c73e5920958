#pragma once
// Where the screen model is shown.

namespace varnethil {

class ScreenModel;

class Display {
 public:
  virtual ~Display() = default;

  // The program is about to block (a key read, a tone): bring the display up
  // to date with the model. Never called per write.
  virtual void present(const ScreenModel& model) = 0;
};

}  // namespace varnethil
