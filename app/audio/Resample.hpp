#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace app {

// The samples played `step` input samples per output sample (2 plays an octave up in half the time),
// by linear interpolation, which is plenty for a few semitones on short effects and for the music's
// rate. A loop interpolates its last samples towards its first, so the join sounds as smooth as the
// rest; anything else ends on its own last sample.
std::vector<std::int16_t> resampled(std::span<const std::int16_t> samples, double step, bool loops);

// The whole semitones nearest to a pitch ratio, within `range` either way; a pitch that is no pitch
// (zero, negative or not finite) is none.
int semitonesOf(float pitch, int range);

} // namespace app
