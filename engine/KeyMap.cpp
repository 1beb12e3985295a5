#include "engine/KeyMap.h"

#include "engine/Palette.h"

#include <array>

namespace cb
{

namespace
{
// The white key index of each semitone above C; -1 for a black key.
constexpr std::array<int, 12> whiteIndexOfSemitone { 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 };
constexpr std::array<const char*, 7> whiteNames { "C", "D", "E", "F", "G", "A", "B" };

/** White keys counted from C3, or -1 for a black key or a note below C3. */
int whiteIndex (int note) noexcept
{
    if (note < firstMappedKey || note > 127)
        return -1;
    const auto above = note - firstMappedKey;
    const auto inOctave = whiteIndexOfSemitone[(size_t) (above % 12)];
    return inOctave < 0 ? -1 : (above / 12) * 7 + inOctave;
}
} // namespace

int keyTarget (KeysMode mode, int note, int slotCount) noexcept
{
    const auto index = whiteIndex (note);
    if (index < 0)
        return -1;

    switch (mode)
    {
        case KeysMode::Pads: return index < paletteSize ? index : -1;
        case KeysMode::Strip: return index < slotCount ? index : -1;
        case KeysMode::Off: break;
    }
    return -1;
}

std::string keyName (int target)
{
    if (target < 0)
        return {};
    const auto octave = 3 + target / 7;
    return whiteNames[(size_t) (target % 7)] + std::to_string (octave);
}

} // namespace cb
