/*
 * Pins the plug-in's parameters in two stages: how they are declared to the host, and how
 * paramValues() turns their raw values into a snapshot. The layout test walks the processor's
 * parameter list beside one constant table, index by index, so ids, ranges, defaults and order are
 * checked together. The snapshot tests store raw floats directly, without the host's 0 to 1 path,
 * and read the struct back. gtest builds a new fixture, and so a new processor, for each test.
 */
#include "plugin/VantorChordsProcessor.h"

#include <gtest/gtest.h>

namespace
{
enum class Kind { Choice, Int, Float, Bool };

// Limits and default are in the parameter's own units, not the host's 0 to 1. A choice row runs
// from 0 to one less than its number of names: 12 roots give 0 to 11. An interval of 0 means a
// continuous range.
struct ParamRow
{
    const char* id;
    const char* name;
    Kind kind;
    float min, max, interval;
    float defaultValue;
    std::vector<std::string> choices; // Choice only
};

// Row i is compared with host parameter i, so a row's place matters as much as its content; a new
// parameter needs its row at the same index.
const std::vector<ParamRow>& table()
{
    static const std::vector<ParamRow> rows {
        { "root", "Root", Kind::Choice, 0, 11, 1, 9, { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" } },
        { "scale", "Scale", Kind::Choice, 0, 7, 1, 1, { "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Harmonic Minor", "Melodic Minor" } },
        { "inversion", "Voicing", Kind::Int, 0, 3, 1, 0, {} },
        { "spread", "Spread", Kind::Float, 0, 1, 0.25f, 0, {} },
        { "octave", "Octave", Kind::Int, -2, 2, 1, 0, {} },
        { "complexity", "Complexity", Kind::Int, 0, 3, 1, 1, {} },
        { "mode", "Mode", Kind::Choice, 0, 2, 1, 0, { "Chords", "Rhythm", "Arp" } },
        { "rhythm", "Rhythm", Kind::Choice, 0, 4, 1, 0, { "Stabs", "Offbeat", "Pulse 8ths", "Charleston", "Push" } },
        { "arp", "Arp", Kind::Choice, 0, 6, 1, 0, { "Cascade", "Pendulum", "Broken Thirds", "Octave Leap", "Gallop", "Syncopated 16ths", "Strum" } },
        { "rate", "Rate", Kind::Choice, 0, 4, 1, 3, { "1/4", "1/8", "1/8T", "1/16", "1/16T" } },
        { "gate", "Gate", Kind::Float, 0.1f, 1, 0, 0.8f, {} },
        { "swing", "Swing", Kind::Float, 0, 0.6f, 0, 0, {} },
        { "arpOctaves", "Arp Octaves", Kind::Int, 1, 3, 1, 1, {} },
        { "humanize", "Humanize", Kind::Float, 0, 1, 0, 0, {} },
        { "topline", "Top Line", Kind::Bool, 0, 1, 1, 1, {} },
        { "keys", "Keys", Kind::Choice, 0, 2, 1, 0, { "Off", "Pads", "Strip" } },
        { "follow", "Follow host", Kind::Bool, 0, 1, 1, 0, {} },
        { "voiceLeading", "Voice leading", Kind::Bool, 0, 1, 1, 0, {} },
        { "keysPlay", "Keys play", Kind::Choice, 0, 1, 1, 0, { "Chord", "Style" } },
        { "bassChannel", "Bass channel", Kind::Choice, 0, 16, 1, 0,
          { "Off", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16" } },
        { "scaleLock", "Scale lock", Kind::Bool, 0, 1, 1, 0, {} },
    };
    return rows;
}

class ParametersTest : public ::testing::Test
{
protected:
    VantorChordsProcessor processor;

    // Stores straight into the atomic behind the parameter, with no snapping or clamping, so a
    // test can put 14 in root although its range ends at 11. The id must exist, since JUCE returns
    // null for an unknown one.
    void setRaw (const char* id, float value) { processor.apvts.getRawParameterValue (id)->store (value); }
};

bool hasKind (juce::AudioProcessorParameter* p, Kind kind)
{
    switch (kind)
    {
        case Kind::Choice: return dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr;
        case Kind::Int: return dynamic_cast<juce::AudioParameterInt*> (p) != nullptr;
        case Kind::Float: return dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr;
        case Kind::Bool: return dynamic_cast<juce::AudioParameterBool*> (p) != nullptr;
    }
    return false;
}
} // namespace

TEST_F (ParametersTest, LayoutMatchesTheParameterTableInHostOrder)
{
    const auto& params = processor.getParameters();
    // Fatal on a mismatch, because the loop below indexes the host's list by table row.
    ASSERT_EQ (params.size(), (int) table().size());

    for (size_t i = 0; i < table().size(); ++i)
    {
        const auto& row = table()[i];
        SCOPED_TRACE (row.id);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_EQ (ranged->getLabel(), "");
        EXPECT_TRUE (hasKind (ranged, row.kind));
        EXPECT_EQ (ranged->getVersionHint(), 1);

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.min);
        EXPECT_FLOAT_EQ (range.end, row.max);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        // The default comes back normalised, so it is converted before comparing: root 9 of 0 to
        // 11 is held as about 0.818. The tolerance absorbs the float round trip.
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue, 1e-6);

        if (row.kind == Kind::Choice)
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
            ASSERT_EQ (choice->choices.size(), (int) row.choices.size());
            for (size_t c = 0; c < row.choices.size(); ++c)
            {
                EXPECT_EQ (choice->choices[(int) c].toStdString(), row.choices[c]);
                // Goes through the 0 to 1 value as a host does: Dorian, index 2 of 0 to 7, is
                // asked for as about 0.286.
                EXPECT_EQ (ranged->getText (ranged->convertTo0to1 ((float) c), 100).toStdString(), row.choices[c]);
            }
        }
    }
}

TEST_F (ParametersTest, IntegerAndBoolValueTexts)
{
    auto* octave = processor.apvts.getParameter ("octave");
    EXPECT_EQ (octave->getText (octave->convertTo0to1 (-2.0f), 100), "-2");
    EXPECT_EQ (octave->getText (octave->convertTo0to1 (2.0f), 100), "2");
    auto* topline = processor.apvts.getParameter ("topline");
    EXPECT_EQ (topline->getText (1.0f, 100), "On");
    EXPECT_EQ (topline->getText (0.0f, 100), "Off");
}

TEST_F (ParametersTest, SpreadTextNamesTheSpreadLevel)
{
    // 0.125 lies halfway between Close and Bass and goes up; 0.6 is nearer 0.5 than 0.75, so it
    // stays Open. Values outside 0 to 1 take the name of the nearer end.
    const std::vector<std::pair<float, const char*>> cases {
        { 0.0f, "Close" }, { 0.25f, "Bass" }, { 0.5f, "Open" }, { 0.75f, "Deep" }, { 1.0f, "Wide" },
        { 0.6f, "Open" }, { 0.1f, "Close" }, { 0.125f, "Bass" }, { -0.3f, "Close" }, { 1.7f, "Wide" },
    };
    auto* spread = processor.apvts.getParameter ("spread");
    for (const auto& [value, text] : cases)
    {
        SCOPED_TRACE (value);
        EXPECT_EQ (VantorChordsProcessor::spreadValueText (value), text);
        // The parameter's own conversion expects values inside its range, so -0.3 and 1.7 are
        // tried on the static function alone.
        if (value >= 0.0f && value <= 1.0f)
        {
            EXPECT_EQ (spread->getText (spread->convertTo0to1 (value), 100), text);
        }
    }
}

TEST_F (ParametersTest, FreshProcessorYieldsTheDefaultSnapshot)
{
    const auto v = processor.paramValues();
    // A struct built without a processor; the last three checks tie its own defaults to the
    // processor's for root, rate and gate.
    const cb::ParamValues expected;
    EXPECT_EQ (v.root, 9);
    EXPECT_EQ (v.scale, 1);
    EXPECT_EQ (v.inversion, 0);
    EXPECT_FLOAT_EQ (v.spread, 0.0f);
    EXPECT_EQ (v.octave, 0);
    EXPECT_EQ (v.complexity, 1);
    EXPECT_EQ (v.mode, 0);
    EXPECT_EQ (v.rhythm, 0);
    EXPECT_EQ (v.arp, 0);
    EXPECT_EQ (v.rate, 3);
    EXPECT_FLOAT_EQ (v.gate, 0.8f);
    EXPECT_FLOAT_EQ (v.swing, 0.0f);
    EXPECT_EQ (v.arpOctaves, 1);
    EXPECT_FLOAT_EQ (v.humanize, 0.0f);
    EXPECT_EQ (v.seed, 1u);
    EXPECT_TRUE (v.topline);
    EXPECT_EQ (v.root, expected.root);
    EXPECT_EQ (v.rate, expected.rate);
    EXPECT_FLOAT_EQ (v.gate, expected.gate);
}

TEST_F (ParametersTest, SnapshotRoundsHalvesAwayFromZeroAndClamps)
{
    struct Case
    {
        const char* id;
        float raw;
        int cb::ParamValues::*field;
        int expected;
    };
    // The halves tell rounding rules apart: -0.5 must give -1 and arpOctaves 2.5 must give 3,
    // where rounding to even would give 0 and 2. For rhythm, 4.5 rounds up to 5 and is then held
    // at the top, 4.
    const std::vector<Case> cases {
        { "mode", 1.4f, &cb::ParamValues::mode, 1 },
        { "mode", 1.5f, &cb::ParamValues::mode, 2 },
        { "octave", -0.5f, &cb::ParamValues::octave, -1 },
        { "octave", -7.0f, &cb::ParamValues::octave, -2 },
        { "octave", 2.6f, &cb::ParamValues::octave, 2 },
        { "root", 14.0f, &cb::ParamValues::root, 11 },
        { "root", -3.0f, &cb::ParamValues::root, 0 },
        { "scale", 9.0f, &cb::ParamValues::scale, 7 },
        { "inversion", 3.49f, &cb::ParamValues::inversion, 3 },
        { "complexity", 5.0f, &cb::ParamValues::complexity, 3 },
        { "rhythm", 4.5f, &cb::ParamValues::rhythm, 4 },
        { "arp", 6.7f, &cb::ParamValues::arp, 6 },
        { "rate", -1.0f, &cb::ParamValues::rate, 0 },
        { "arpOctaves", 0.0f, &cb::ParamValues::arpOctaves, 1 },
        { "arpOctaves", 2.5f, &cb::ParamValues::arpOctaves, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " = " + std::to_string (c.raw));
        // Restored after the check, so each row starts with the other parameters at their
        // defaults.
        const auto saved = processor.apvts.getRawParameterValue (c.id)->load();
        setRaw (c.id, c.raw);
        EXPECT_EQ (processor.paramValues().*c.field, c.expected);
        setRaw (c.id, saved);
    }
}

TEST_F (ParametersTest, SnapshotCopiesFloatsAndSeedAndThresholdsTopLine)
{
    // 0.6 is off the spread's 0.25 steps and swing 0.61 is above its 0.6 limit; both must arrive
    // unchanged, as the snapshot neither snaps nor clamps these floats.
    setRaw ("spread", 0.6f);
    setRaw ("gate", 0.33f);
    setRaw ("swing", 0.61f);
    setRaw ("humanize", 0.2f);
    processor.seed = 4000000000u;
    auto v = processor.paramValues();
    EXPECT_FLOAT_EQ (v.spread, 0.6f);
    EXPECT_FLOAT_EQ (v.gate, 0.33f);
    EXPECT_FLOAT_EQ (v.swing, 0.61f);
    EXPECT_FLOAT_EQ (v.humanize, 0.2f);
    EXPECT_EQ (v.seed, 4000000000u);

    // The threshold itself counts as on: 0.5 gives true, 0.49 false.
    for (const auto& [raw, expected] : std::vector<std::pair<float, bool>> { { 0.49f, false }, { 0.5f, true }, { 0.0f, false }, { 1.0f, true } })
    {
        setRaw ("topline", raw);
        EXPECT_EQ (processor.paramValues().topline, expected) << raw;
    }
}

TEST_F (ParametersTest, FixedAnswersToTheHost)
{
    EXPECT_EQ (processor.getName(), "Vantor Chords");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_TRUE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getBusCount (true), 0);
    EXPECT_EQ (processor.getBusCount (false), 0);
    EXPECT_EQ (processor.apvts.state.getType().toString(), "PARAMS");
}
