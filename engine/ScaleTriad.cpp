/*
 * Stacks every second scale note on a degree and names the resulting triad.
 */
#include "engine/ScaleTriad.h"

#include "engine/PitchClass.h"

namespace cb
{

ScaleTriad scaleTriad (Scale scale, std::size_t degree)
{
    const auto& s = scaleIntervals (scale);
    const int root = s[degree % 7];
    // mod12 corrects notes that wrap past the octave: on Major's seventh degree, 2 - 11 = -9
    // becomes 3.
    const int third = mod12 (s[(degree + 2) % 7] - root);
    const int fifth = mod12 (s[(degree + 4) % 7] - root);

    auto quality = Quality::Major;
    if (third == 3)
        quality = fifth == 6 ? Quality::Diminished : Quality::Minor;
    else if (fifth == 8)
        quality = Quality::Augmented;
    return { root, quality };
}

} // namespace cb
