#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <string>
#include <vector>

namespace testing_support
{

/** Follows what a synth behind the plug-in hears, block after block, and
    keeps every fault it sees: a note-on for a note already sounding on its
    channel, a note-off for one that is not, and events out of time order. */
struct NoteLedger
{
    std::array<std::array<bool, 128>, 16> sounding {};
    std::vector<std::string> faults;
    int block = 0;

    void follow (const juce::MidiBuffer& midi)
    {
        int last = 0;
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            const auto where = "block " + std::to_string (block) + " @" + std::to_string (meta.samplePosition)
                               + " ch" + std::to_string (m.getChannel()) + " note " + std::to_string (m.getNoteNumber());
            if (meta.samplePosition < last)
                faults.push_back ("out of time order: " + where);
            last = meta.samplePosition;
            if (! m.isNoteOnOrOff())
                continue;
            auto& on = sounding[(size_t) m.getChannel() - 1][(size_t) m.getNoteNumber()];
            if (m.isNoteOn() && on)
                faults.push_back ("a second note-on: " + where);
            if (m.isNoteOff() && ! on)
                faults.push_back ("a note-off without a note-on: " + where);
            on = m.isNoteOn();
        }
        ++block;
    }

    /** The notes still sounding, as "chN:P" texts. */
    std::vector<std::string> stillSounding() const
    {
        std::vector<std::string> out;
        for (size_t c = 0; c < 16; ++c)
            for (size_t p = 0; p < 128; ++p)
                if (sounding[c][p])
                    out.push_back ("ch" + std::to_string (c + 1) + ":" + std::to_string (p));
        return out;
    }
};

} // namespace testing_support
