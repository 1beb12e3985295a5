/*
 * Turns a parameter snapshot and a strip into one ordered note list. The snapshot is first cut
 * down to the settings each stage takes, then the strip is voiced, the voiced chords are rendered
 * with the seed, and the melody is merged in last.
 */
#include "engine/EventAssembly.h"

#include "engine/PatternGenerator.h"
#include "engine/Scale.h"
#include "library/StripVoicing.h"

#include <algorithm>

namespace cb
{

StyleParams styleFor (const ParamValues& values, uint32_t seed)
{
    StyleParams style;
    style.mode = values.mode;
    style.rhythm = values.rhythm;
    style.arp = values.arp;
    style.rate = values.rate;
    style.gate = values.gate;
    style.swing = values.swing;
    style.arpOctaves = values.arpOctaves;
    style.humanize = values.humanize;
    style.seed = seed;
    return style;
}

VoicingParams voicingFor (const ParamValues& values)
{
    // Values are matched by position, so this order has to follow VoicingParams.
    return { values.inversion, values.spread, values.octave, values.voiceLeading };
}

NoteList eventsFor (const ParamValues& values, const Strip& strip, uint32_t seed)
{
    const auto voiced = voiceStrip (strip, values.root, static_cast<Scale> (values.scale),
                                    values.complexity, voicingFor (values));
    auto events = generateEvents (voiced, styleFor (values, seed));

    // The melody gets only root and octave; the style settings, such as swing and gate, are not
    // passed to it.
    if (values.topline)
        appendSorted (events, melodyEvents (strip, values.root, values.octave));

    return events;
}

void appendSorted (NoteList& destination, const NoteList& source)
{
    destination.insert (destination.end(), source.begin(), source.end());
    std::stable_sort (destination.begin(), destination.end(),
                      [] (const NoteEvent& a, const NoteEvent& b)
                      {
                          // Starts are compared exactly, so pitch decides only between identical
                          // starts.
                          if (a.start != b.start)
                              return a.start < b.start;
                          return a.pitch < b.pitch;
                      });
}

} // namespace cb
