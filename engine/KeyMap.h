#pragma once

#include <string>

namespace cb
{

/** How incoming keys play chords: not at all, the fourteen pads, or the
    strip's slots in order. The values are the `keys` parameter's indices. */
enum class KeysMode : int
{
    Off = 0,
    Pads = 1,
    Strip = 2
};

/** The lowest mapped key: C3, where middle C (60) is C4. */
inline constexpr int firstMappedKey = 48;

/** The pad or strip slot a MIDI note plays, or -1 when the note is not
    mapped (Off, a black key, below C3, or past the pads or the strip's
    slots) and passes through. White keys from C3 up count 0, 1, 2 …; in
    Pads C3–B3 are pads 0–6 (the diatonic row) and C4–B4 pads 7–13. */
int keyTarget (KeysMode mode, int note, int slotCount) noexcept;

/** The key that plays a pad or slot, as a name such as "C3" or "D5". */
std::string keyName (int target);

} // namespace cb
