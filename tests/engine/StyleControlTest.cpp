#include "engine/EventAssembly.h"
#include "engine/PatternGenerator.h"
#include "engine/StyleControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// controlHasEffect checked against the generator itself: in every mode,
// pattern, rate and humanize setting, a control reported inert renders the
// same notes at every value it can take, and one reported live renders
// different notes at some value.
namespace
{
using cb::ParamValues;
using cb::StyleControl;

struct ControlValues
{
    StyleControl control;
    const char* name;
    void (*apply) (ParamValues&, int valueIndex);
    int count;
};

const ControlValues controls[] {
    { StyleControl::Rhythm, "Rhythm", [] (ParamValues& v, int i) { v.rhythm = i; }, 5 },
    { StyleControl::Arp, "Arp", [] (ParamValues& v, int i) { v.arp = i; }, 7 },
    { StyleControl::Rate, "Rate", [] (ParamValues& v, int i) { v.rate = i; }, 5 },
    { StyleControl::Gate, "Gate", [] (ParamValues& v, int i) { v.gate = 0.1f + 0.3f * (float) i; }, 4 },
    { StyleControl::Swing, "Swing", [] (ParamValues& v, int i) { v.swing = 0.2f * (float) i; }, 4 },
    { StyleControl::Octaves, "Octaves", [] (ParamValues& v, int i) { v.arpOctaves = 1 + i; }, 3 },
    { StyleControl::Humanize, "Humanize", [] (ParamValues& v, int i) { v.humanize = 0.5f * (float) i; }, 3 },
    { StyleControl::Seed, "Seed", [] (ParamValues& v, int i) { v.seed = 1u + 7919u * (uint32_t) i; }, 3 },
};

cb::NoteList render (const ParamValues& v)
{
    // Two different chords of two bars each, so that Push's anticipation,
    // bar-long patterns and every octave of the pool are heard.
    static const std::vector<cb::VoicedSlot> slots { { { 57, 60, 64 }, 8.0 }, { { 53, 57, 60, 64 }, 8.0 } };
    return cb::generateEvents (slots, cb::styleFor (v, v.seed));
}

/** Every combination of mode, its pattern, rate and humanize on or off. */
std::vector<ParamValues> settings()
{
    std::vector<ParamValues> out;
    for (int mode = 0; mode < 3; ++mode)
    {
        const auto patterns = mode == 1 ? 5 : mode == 2 ? 7 : 1;
        for (int pattern = 0; pattern < patterns; ++pattern)
            for (int rate = 0; rate < 5; ++rate)
                for (const auto humanize : { 0.0f, 0.4f })
                {
                    ParamValues v;
                    v.mode = mode;
                    v.rhythm = mode == 1 ? pattern : 0;
                    v.arp = mode == 2 ? pattern : 0;
                    v.rate = rate;
                    v.humanize = humanize;
                    v.swing = 0.3f;
                    v.gate = 0.8f;
                    v.arpOctaves = 2;
                    out.push_back (v);
                }
    }
    return out;
}

std::string describe (const ParamValues& v, const char* control)
{
    return std::string (control) + " in mode " + std::to_string (v.mode) + ", rhythm " + std::to_string (v.rhythm)
         + ", arp " + std::to_string (v.arp) + ", rate " + std::to_string (v.rate)
         + ", humanize " + std::to_string (v.humanize);
}
} // namespace

TEST (StyleControl, InertControlsRenderTheSameNotesAndLiveOnesDoNot)
{
    for (const auto& base : settings())
    {
        const auto reference = render (base);
        ASSERT_FALSE (reference.empty()) << describe (base, "");

        for (const auto& c : controls)
        {
            auto changes = false;
            for (int i = 0; i < c.count && ! changes; ++i)
            {
                auto other = base;
                c.apply (other, i);
                changes = render (other) != reference;
            }
            EXPECT_EQ (cb::controlHasEffect (base, c.control), changes) << describe (base, c.name);
        }
    }
}

TEST (StyleControl, NoControlMattersInAModeThatPlaysNothing)
{
    ParamValues v;
    v.mode = 2;
    v.arp = 7;
    v.humanize = 0.5f;
    ASSERT_TRUE (render (v).empty());
    for (const auto& c : controls)
        EXPECT_EQ (cb::controlHasEffect (v, c.control), c.control == StyleControl::Arp) << c.name;
}
