// Measures the tones in a recording: raw signed 16-bit little-endian mono
// samples on stdin. Prints one line per tone, "HZ MS START_MS", where a tone
// is a stretch of sound of one pitch; tones that follow each other without
// a pause are told apart by the change of pitch.
//
//   tone_measure [sample_rate]   (default 48000)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSilence = 500;         // below this the signal counts as silence
constexpr double kPauseMs = 2.0;      // a longer silence ends a tone
constexpr double kPitchChange = 0.4;  // a half period this much off the tone's own is a new tone
constexpr int kConfirm = 4;           // ... when this many in a row are off the same way
constexpr double kShortestToneMs = 5.0;

struct Tone {
  double hz;
  double ms;
  double start_ms;
};

std::vector<std::int16_t> read_samples() {
  std::vector<std::int16_t> samples;
  std::int16_t buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, sizeof buffer[0], 4096, stdin)) > 0) samples.insert(samples.end(), buffer, buffer + n);
  return samples;
}

// One stretch of sound, [begin, end) in samples, with the sign changes in it.
void measure_stretch(std::size_t begin, std::size_t end, const std::vector<std::size_t>& edges, int rate,
                     std::vector<Tone>& tones) {
  auto emit = [&](std::size_t from, std::size_t to, std::size_t first_edge, std::size_t last_edge) {
    const double ms = 1000.0 * static_cast<double>(to - from) / rate;
    if (ms < kShortestToneMs || last_edge <= first_edge) return;
    const double half_periods = static_cast<double>(last_edge - first_edge);
    const double span = static_cast<double>(edges[last_edge] - edges[first_edge]) / rate;
    tones.push_back({half_periods / (2.0 * span), ms, 1000.0 * static_cast<double>(from) / rate});
  };
  if (edges.size() < 2) return;
  std::size_t piece_begin = begin;
  std::size_t piece_first_edge = 0;
  double mean = 0;
  int count = 0;
  for (std::size_t k = 1; k < edges.size(); ++k) {
    const double half = static_cast<double>(edges[k] - edges[k - 1]);
    if (count >= 8 && std::fabs(half - mean) > kPitchChange * mean) {
      // Off pitch: a new tone if the next few agree.
      bool confirmed = k + kConfirm < edges.size();
      for (int j = 1; confirmed && j <= kConfirm; ++j) {
        const double next = static_cast<double>(edges[k + j] - edges[k + j - 1]);
        confirmed = std::fabs(next - mean) > kPitchChange * mean && (next > mean) == (half > mean);
      }
      if (confirmed) {
        emit(piece_begin, edges[k - 1], piece_first_edge, k - 1);
        piece_begin = edges[k - 1];
        piece_first_edge = k - 1;
        mean = half;
        count = 1;
        continue;
      }
    }
    // The tone's own half period, over its recent ones.
    const int window = count < 16 ? count + 1 : 16;
    mean += (half - mean) / window;
    ++count;
  }
  emit(piece_begin, end, piece_first_edge, edges.size() - 1);
}

}  // namespace

int main(int argc, char** argv) {
  const int rate = argc > 1 ? std::atoi(argv[1]) : 48000;
  const std::vector<std::int16_t> samples = read_samples();
  const auto pause = static_cast<std::size_t>(kPauseMs * rate / 1000);

  std::vector<Tone> tones;
  std::size_t i = 0;
  while (i < samples.size()) {
    while (i < samples.size() && std::abs(samples[i]) < kSilence) ++i;
    if (i == samples.size()) break;
    const std::size_t begin = i;
    std::size_t last_sound = i;
    int sign = samples[i] > 0 ? 1 : -1;
    std::vector<std::size_t> edges{i};
    for (; i < samples.size() && i - last_sound <= pause; ++i) {
      if (std::abs(samples[i]) < kSilence) continue;
      last_sound = i;
      const int now = samples[i] > 0 ? 1 : -1;
      if (now != sign) {
        edges.push_back(i);
        sign = now;
      }
    }
    measure_stretch(begin, last_sound + 1, edges, rate, tones);
    i = last_sound + 1;
  }
  for (const Tone& t : tones) std::printf("%.1f %.1f %.1f\n", t.hz, t.ms, t.start_ms);
  return 0;
}
