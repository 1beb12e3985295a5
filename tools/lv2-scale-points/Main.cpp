// Gives the labels of the LV2 description the values they stand for.
//
//   vantor-lv2-scale-points DSP_TTL
//
// JUCE's LV2 helper publishes each parameter's range and default as plain
// values, but the values of its scale points (the labels of a choice or
// toggle) normalised to 0..1. A host sends a picked label's value back as a
// plain value, so "C#" (1/11) would select "C". This rewrites the scale
// points of every parameter that the description publishes with labels,
// from the processor's own parameters: the same labels, each with the plain
// value of its choice. It changes nothing else, may run any number of times,
// and fails when the description and the processor disagree on which
// parameters have labels or on the labels themselves.

#include "plugin/VantorChordsProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <vector>

namespace
{
struct ScalePoint
{
    juce::String label;
    float value = 0.0f;
};

// JUCE's helper gives labels to discrete parameters with 2 to 999 steps.
constexpr int maxLabelledSteps = 1000;

bool hasLabels (const juce::AudioProcessorParameter& parameter)
{
    const auto steps = parameter.getNumSteps();
    return parameter.isDiscrete() && steps >= 2 && steps < maxLabelledSteps;
}

std::vector<ScalePoint> scalePointsOf (const juce::RangedAudioParameter& parameter)
{
    std::vector<ScalePoint> points;
    const auto lastStep = parameter.getNumSteps() - 1;
    for (int step = 0; step <= lastStep; ++step)
    {
        const auto normalised = (float) step / (float) lastStep;
        points.push_back ({ parameter.getText (normalised, 1024), parameter.convertFrom0to1 (normalised) });
    }
    return points;
}

juce::String turtleString (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

juce::String turtleNumber (float value)
{
    if (value == std::round (value))
        return juce::String ((int) std::lround (value));
    auto text = juce::String (value, 6);
    while (text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);
    return text;
}

/** The scale point list in JUCE's layout, ending the parameter's block. */
juce::String scalePointText (const std::vector<ScalePoint>& points)
{
    juce::String text = "\tlv2:scalePoint ";
    for (size_t i = 0; i < points.size(); ++i)
    {
        text << (i != 0 ? ", " : "") << "[\n"
             << "\t\trdfs:label " << turtleString (points[i].label) << " ;\n"
             << "\t\trdf:value " << turtleNumber (points[i].value) << " ;\n"
             << "\t]";
    }
    return text;
}

/** The labels of a scale point list, as written (still escaped). */
juce::StringArray labelsIn (const juce::String& scalePoints)
{
    juce::StringArray labels;
    const juce::String key = "rdfs:label \"";
    for (auto at = scalePoints.indexOf (key); at >= 0; at = scalePoints.indexOf (at + 1, key))
    {
        const auto start = at + key.length();
        auto end = start;
        while (end < scalePoints.length() && scalePoints[end] != '"')
            end += scalePoints[end] == '\\' ? 2 : 1;
        labels.add (scalePoints.substring (start, end));
    }
    return labels;
}

struct Failure
{
    juce::String why;
};

/** The description with the scale points of one parameter rewritten. */
juce::String rewriteParameter (const juce::String& description, const juce::RangedAudioParameter& parameter)
{
    const auto id = parameter.getParameterID();
    if (! id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"))
        throw Failure { "the parameter id " + id + " is not published under its own name" };

    const auto start = description.indexOf ("\nplug:" + id + "\n");
    if (start < 0)
        throw Failure { "the description has no parameter " + id };
    const juce::String blockEnd = " .\n";
    const auto end = description.indexOf (start, blockEnd);
    if (end < 0)
        throw Failure { "the description of " + id + " does not end" };

    const auto pointsStart = description.substring (start, end).indexOf ("\tlv2:scalePoint ");
    if (! hasLabels (parameter))
    {
        if (pointsStart >= 0)
            throw Failure { "the description gives labels to " + id + ", which has none" };
        return description;
    }
    if (pointsStart < 0)
        throw Failure { "the description gives no labels to " + id };

    const auto points = scalePointsOf (parameter);
    juce::StringArray expected;
    for (const auto& point : points)
        expected.add (turtleString (point.label).substring (1).dropLastCharacters (1));

    const auto published = labelsIn (description.substring (start + pointsStart, end));
    if (published != expected)
        throw Failure { "the description labels " + id + " " + published.joinIntoString ("|")
                        + ", the processor " + expected.joinIntoString ("|") };

    return description.substring (0, start + pointsStart) + scalePointText (points) + description.substring (end);
}

int fail (const juce::String& why)
{
    std::cerr << "vantor-lv2-scale-points: " << why << "\n";
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
        return fail ("usage: vantor-lv2-scale-points DSP_TTL");

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    auto description = file.loadFileAsString();
    if (description.isEmpty())
        return fail ("cannot read " + file.getFullPathName());

    VantorChordsProcessor processor;
    try
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
            if (ranged == nullptr)
                return fail ("a parameter without an id cannot be matched to the description");
            description = rewriteParameter (description, *ranged);
        }
    }
    catch (const Failure& failure)
    {
        return fail (failure.why + " (" + file.getFullPathName() + ")");
    }

    const auto utf8 = description.toRawUTF8();
    if (! file.replaceWithData (utf8, std::strlen (utf8)))
        return fail ("cannot write " + file.getFullPathName());
    return 0;
}
