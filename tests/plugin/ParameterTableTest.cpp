/*
 * Checks the host parameter table in two ways: its defaults, written through each row's fill, must
 * reproduce a default-constructed ParamValues, and no two rows may share a name or a field. Both
 * tests walk cb::hostParameters(), so a new row is covered by the name and field checks without
 * any change here.
 */
#include "plugin/Parameters.h"

#include <gtest/gtest.h>

#include <set>

// The table's defaults are the engine's own: a fresh plug-in and the engine's
// default snapshot must describe the same sound.
TEST (ParameterTable, DefaultsFillTheEnginesDefaultSnapshot)
{
    cb::ParamValues filled;
    // Marks every number with a value no default uses, so a field that no row fills keeps -99 and
    // fails below.
    filled.root = filled.scale = filled.inversion = filled.octave = filled.complexity = -99;
    filled.mode = filled.rhythm = filled.arp = filled.rate = filled.arpOctaves = -99;
    filled.spread = filled.gate = filled.swing = filled.humanize = -99.0f;
    // A bool has no spare value to serve as a mark, so it starts as the opposite of its default
    // and stays wrong unless a row sets it.
    filled.topline = ! filled.topline;
    filled.voiceLeading = ! filled.voiceLeading;
    for (const auto& parameter : cb::hostParameters())
        parameter.fill (filled, parameter.defaultValue);

    const cb::ParamValues engine;
    EXPECT_EQ (filled.root, engine.root);
    EXPECT_EQ (filled.scale, engine.scale);
    EXPECT_EQ (filled.inversion, engine.inversion);
    EXPECT_FLOAT_EQ (filled.spread, engine.spread);
    EXPECT_EQ (filled.octave, engine.octave);
    EXPECT_EQ (filled.complexity, engine.complexity);
    EXPECT_EQ (filled.mode, engine.mode);
    EXPECT_EQ (filled.rhythm, engine.rhythm);
    EXPECT_EQ (filled.arp, engine.arp);
    EXPECT_EQ (filled.rate, engine.rate);
    EXPECT_FLOAT_EQ (filled.gate, engine.gate);
    EXPECT_FLOAT_EQ (filled.swing, engine.swing);
    EXPECT_EQ (filled.arpOctaves, engine.arpOctaves);
    EXPECT_FLOAT_EQ (filled.humanize, engine.humanize);
    EXPECT_EQ (filled.topline, engine.topline);
    EXPECT_EQ (filled.voiceLeading, engine.voiceLeading);
}

// Two rows filling one field, or one id or option named twice, would make
// one parameter silently shadow another.
TEST (ParameterTable, IdsOptionsAndFieldsAreEachStatedOnce)
{
    // Ids and option names share one set, so an option named like another parameter's id fails
    // too.
    std::set<juce::String> names;
    std::vector<cb::HostParameter::Field> fields;
    for (const auto& parameter : cb::hostParameters())
    {
        SCOPED_TRACE (parameter.id);
        EXPECT_TRUE (names.insert (parameter.id).second);
        // An option equal to its own id is already in the set and would be reported as a
        // duplicate.
        if (parameter.optionName() != parameter.id)
        {
            EXPECT_TRUE (names.insert (parameter.optionName()).second);
        }

        // Rows without a field may occur more than once, as they cannot overwrite each other.
        if (std::holds_alternative<std::monostate> (parameter.field))
            continue;
        for (const auto& other : fields)
        {
            EXPECT_FALSE (other == parameter.field);
        }
        fields.push_back (parameter.field);
    }
}
